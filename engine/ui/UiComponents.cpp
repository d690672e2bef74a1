#include "engine/ui/UiComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiTrailRenderer.hpp"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Setters of RectTransform keep the anchored position, so the order of the fields does not matter.
template <class V>
auto Setter(void (RectTransform::*set)(V)) {
  return [set](RectTransform& rt, const Json& v, FieldContext& ctx) {
    std::remove_cvref_t<V> value{};
    if (!ReadField(v, value, ctx)) return false;
    (rt.*set)(value);
    return true;
  };
}

// "sprite": "Brevo/UI:btn_green". A missing sprite is a warning, not a broken template: the image
// then shows its plain colour and the dialog still opens.
bool ReadSprite(Image& img, const Json& v, FieldContext& ctx) {
  if (v.is_null()) {
    img.sprite = nullptr;
    return true;
  }
  std::string name;
  if (!ReadField(v, name, ctx)) return false;
  img.sprite = SpriteAtlas::Find(name);
  return true;
}

bool ReadBinding(const Json& v, HandlerBinding& out, FieldContext& ctx) {
  if (v.is_string()) {
    out.handler = v.get<std::string>();
  } else if (v.is_object() && v.contains("handler") && v["handler"].is_string()) {
    out.handler = v["handler"].get<std::string>();
    if (v.contains("target")) {
      GameObject* target = nullptr;
      if (!ReadField(v["target"], target, ctx)) return false;
      out.target = Handle<GameObject>(target);
    }
  } else {
    ctx.Error("expected a handler name or { \"handler\": name, \"target\": \"@Path\" }, got " + v.dump());
    return false;
  }
  if (!ButtonHandlers::Has(out.handler)) {
    ctx.Error("no button handler named " + out.handler);
    return false;
  }
  return true;
}

// "onClick": "Type.Method", a list of those, or objects naming a target to search from.
bool ReadBindings(Selectable& s, const Json& v, FieldContext& ctx) {
  std::vector<HandlerBinding> bindings;
  const Json list = v.is_array() ? v : Json::array({v});
  for (std::size_t i = 0; i < list.size(); ++i) {
    FieldContext::IndexScope at(ctx, i);
    HandlerBinding b;
    if (!ReadBinding(list[i], b, ctx)) return false;
    bindings.push_back(std::move(b));
  }
  s.handlers = std::move(bindings);
  return true;
}

void RegisterLayout() {
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .Field("anchorMin", Setter(&RectTransform::SetAnchorMin))
      .Field("anchorMax", Setter(&RectTransform::SetAnchorMax))
      .Field("pivot", Setter(&RectTransform::SetPivot))
      .Field("sizeDelta", Setter(&RectTransform::SetSizeDelta))
      .Field("maxSize", Setter(&RectTransform::SetMaxSize))
      .Field("anchoredPosition", Setter(&RectTransform::SetAnchoredPosition));
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("interactable", &CanvasGroup::interactable);
  ComponentRegistry::Register<RectMask>("RectMask");
}

void RegisterGraphics() {
  ComponentRegistry::Register<Image>("Image")
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sprite", ReadSprite)
      .Field("imageType", &Image::type)  // "type" names the component itself
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Apply(
          [](Image& img, const Json& entry, FieldContext& ctx) {
            const auto it = entry.find("nativeSize");
            if (it == entry.end()) return true;
            bool on = false;
            if (!ReadField(*it, on, ctx)) return false;
            if (on) img.SetNativeSize();
            return true;
          },
          {"nativeSize"});
  ComponentRegistry::Register<UiTrailRenderer>("UiTrailRenderer")
      .Field("time", &UiTrailRenderer::time)
      .Field("width", &UiTrailRenderer::width)
      .Field("endWidth", &UiTrailRenderer::endWidth)
      .Field("widthMultiplier", &UiTrailRenderer::widthMultiplier)
      .Field("minVertexDistance", &UiTrailRenderer::minVertexDistance)
      .Field("startColor", &UiTrailRenderer::startColor)
      .Field("endColor", &UiTrailRenderer::endColor)
      .Field("emitting", &UiTrailRenderer::emitting);
  ComponentRegistry::Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("bold", &Text::bold)
      .Field("outline", &Text::outline)
      .Field("outlineColor", &Text::outlineColor)
      .Field("shadow", &Text::shadow)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset)
      // "term" names the words by their key in the localization tables; it wins over "text".
      // "termArgs" fill its placeholders.
      .Apply(
          [](Text& label, const Json& entry, FieldContext& ctx) {
            const auto it = entry.find("term");
            if (it == entry.end()) return true;
            std::string term;
            ctx.SetField("Text", "term");
            if (!ReadField(*it, term, ctx)) return false;
            std::vector<std::string> args;
            ctx.SetField("Text", "termArgs");
            if (const auto a = entry.find("termArgs"); a != entry.end() && !ReadField(*a, args, ctx)) return false;
            ctx.ClearField();
            label.SetTerm(std::move(term), std::move(args));
            return true;
          },
          {"term", "termArgs"});
}

void RegisterControls() {
  ComponentRegistry::Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("pressedScale", &Button::pressedScale)
      .Field("onClick", ReadBindings);
  ComponentRegistry::Register<Toggle>("Toggle")
      .Field("interactable", &Toggle::interactable)
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("targetGraphic", &Toggle::targetGraphic)
      .Field("normalColor", &Toggle::normalColor)
      .Field("pressedColor", &Toggle::pressedColor)
      .Field("disabledColor", &Toggle::disabledColor)
      .Field("pressedScale", &Toggle::pressedScale)
      .Field("onValueChanged", ReadBindings);
  ComponentRegistry::Register<ScrollView>("ScrollView")
      .Field("content", &ScrollView::content)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("movementType", &ScrollView::movementType)
      .Field("elasticity", &ScrollView::elasticity)
      .Field("clipContent", &ScrollView::clipContent);
}

}  // namespace

void RegisterUiComponents() {
  RegisterLayout();
  RegisterGraphics();
  RegisterControls();
}

}  // namespace engine
