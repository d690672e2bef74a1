#pragma once
// Building blocks of the scenes made in code (the home view, the game selection): a rectangle on
// one anchor point, a label, a sprite image and a control that runs a handler when tapped.
#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brevo::scene_ui {

// A child of parent whose rectangle sits at `at` from the anchor point of the parent.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size);
// A rectangle that fills its parent.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent);
// The part of a canvas that scenes lay their controls out in: as tall as the canvas and at most
// the reference width, in the middle. On a landscape window the scene around it (the road, a
// background filling the canvas itself) shows at the sides and no control drifts to the edges.
constexpr const char* PORTRAIT_NAME = "Portrait";
engine::GameObject* Portrait(engine::GameObject* canvas);
// A label filling its parent (bold, with the game's dark outline when outlined).
engine::Text* Label(engine::GameObject* parent, const std::string& text, int fontSize, bool outlined = true);
// The same label showing a term of the localization tables, following the language.
engine::Text* TermLabel(engine::GameObject* parent, const std::string& term, int fontSize, bool outlined = true);
// The object shows a sprite of the running game's atlas (or the root atlas with ignoreProject).
engine::Image* Sprite(engine::GameObject* go, const std::string& atlas, const std::string& sprite,
                      bool ignoreProject = false);
// A tap on the object runs the handler on target while target lives.
template <class T>
void OnTap(engine::GameObject* go, T* target, void (T::*handler)());
void OnTap(engine::GameObject* go, std::function<void()> action);

template <class T>
void OnTap(engine::GameObject* go, T* target, void (T::*handler)()) {
  engine::Handle<T> live(target);
  OnTap(go, [live, handler] {
    if (T* t = live.Get()) (t->*handler)();
  });
}

}  // namespace brevo::scene_ui
