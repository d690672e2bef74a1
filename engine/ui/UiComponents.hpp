#pragma once
// Registers the UI components with the component registry, so object templates can name "Canvas",
// "RectTransform", "Image", "Text", "Button", "Toggle", "ScrollView", "CanvasGroup" and
// "RectMask". Call once at start-up (and in tests) before loading templates. Field formats are in
// engine/ui/README.md.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
