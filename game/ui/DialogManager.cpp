/*
 * Keeps the open dialogs as a stack on the canvas, with one shared overlay drawn just below the
 * top one. Popup pushes a dialog and raises overlay and dialog; Close removes and destroys it,
 * then moves the overlay down or takes it away with the last dialog. The stack holds handles,
 * since a dialog can be destroyed without Close, and DropDeadDialogs clears such entries before
 * the stack is relied on. Update lets Escape press a button of the top dialog.
 */
#include "game/ui/DialogManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/TTEventDispatcher.hpp"
#include "game/util/Utils.hpp"

#include <algorithm>
#include <string_view>

namespace brevo {
namespace {

bool Has(const std::optional<DialogManager::Params>& param, const char* key) {
  return param && param->find(key) != param->end();
}

// A live object that is not on its way out.
engine::GameObject* Live(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* go = h.Get();
  return go && !go->isBeingDestroyed() ? go : nullptr;
}

void Dispatch(const std::string& eventType) {
  TTEventDispatcher::Instance()->DispatchEvent(eventType);
}

}  // namespace

void DialogManager::Popup(engine::GameObject* dlg, const std::optional<Params>& param) {
  if (dlg == nullptr) {
    engine::Log::Error("DialogManager Popup without a dialog");
    return;
  }
  DropDeadDialogs();
  if (!Live(overLay_)) CreateOverlay();
  // The order matters: the overlay goes last and then the dialog after it, so the dialog is drawn
  // over the overlay and the overlay over the rest.
  overLay_->transform()->SetAsLastSibling();
  dlg->transform()->SetAsLastSibling();
  dialogStack_.emplace_back(dlg);
  if (AttachScene(dlg)) KeepToPortrait(dlg);

  // The first matching key wins: no animation before dark, dark before blue. A colour key also
  // skips the bounce, and an empty map acts like no parameters.
  if (!param) {
    ShowDialogAnim(dlg);
  } else if (Has(param, WITHOUT_ANIM)) {
    // shown as it is, the overlay keeps its colour
  } else if (Has(param, DARK_COLOR)) {
    SetOverlayColor(layerDarkColor);
  } else if (Has(param, BLUE_COLOR)) {
    SetOverlayColor(layerBlueColor);
  } else {
    ShowDialogAnim(dlg);
  }
  Dispatch(AppConstant::DialogPoped);
}

void DialogManager::Close(engine::GameObject* dlg) {
  if (dlg == nullptr) return;
  // From the top down: the first entry that is this dialog.
  auto it = std::find_if(dialogStack_.rbegin(), dialogStack_.rend(),
                         [dlg](const engine::Handle<engine::GameObject>& h) { return h.Get() == dlg; });
  // A dialog that is not on the stack is left alone, so closing twice does no harm.
  if (it == dialogStack_.rend()) return;
  // A reverse iterator's base is one element further on: for B in [A, B, C], it.base() is C and
  // std::next(it).base() is B, the entry to erase.
  dialogStack_.erase(std::next(it).base());
  engine::DestroyImmediate(dlg);
  // Sent after the entry is gone and before the overlay is placed, so if a listener opens or
  // closes dialogs, the steps below still work from the resulting stack.
  Dispatch(AppConstant::DialogClosed);
  DropDeadDialogs();
  if (dialogStack_.empty()) {
    DestroyOverlay();
  } else {
    RaiseOverlayUnderTop();
  }
}

void DialogManager::CloseAll() {
  DropDeadDialogs();
  while (!dialogStack_.empty()) {
    engine::GameObject* top = dialogStack_.back().Get();
    // Dropping a dead entry here keeps the loop moving, as Close ignores a null dialog.
    if (top == nullptr) {
      dialogStack_.pop_back();
      continue;
    }
    Close(top);
  }
  DestroyOverlay();
}

bool DialogManager::HasDialog() {
  DropDeadDialogs();
  return !dialogStack_.empty();
}

bool DialogManager::IsTopestDialog(const engine::GameObject* dlg) {
  DropDeadDialogs();
  return dlg != nullptr && !dialogStack_.empty() && dialogStack_.back().Get() == dlg;
}

std::vector<engine::GameObject*> DialogManager::dialogs() {
  DropDeadDialogs();
  std::vector<engine::GameObject*> out;
  out.reserve(dialogStack_.size());
  for (const auto& h : dialogStack_) out.push_back(h.Get());
  return out;
}

bool DialogManager::AttachScene(engine::GameObject* obj) {
  if (obj == nullptr) return false;
  engine::GameObject* canvas = engine::GameObject::Find(CANVAS_NAME);
  if (canvas == nullptr) {
    engine::Log::Error("DialogManager no Canvas to attach: {}", obj->name());
    return false;
  }
  // Position and scale are set after the move to the canvas, so the values the object came with do
  // not matter.
  obj->transform()->SetParent(canvas->transform(), false);
  engine::RectTransform::Of(obj)->SetAnchoredPosition3D(glm::vec3(0.0f));
  obj->transform()->SetLocalScale(glm::vec3(1.0f));
  return true;
}

// Searches depth first, an object before its children, and skips inactive branches. A matching
// button that cannot be pressed is passed over and the search goes on.
engine::Button* DialogManager::WayOut(engine::GameObject* dlg) const {
  if (dlg == nullptr || !dlg->activeInHierarchy()) return nullptr;
  for (const char* ending : WAY_OUT_ENDINGS) {
    const std::string_view end(ending);
    const std::string& name = dlg->name();
    // The length test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the ending.
    if (name.size() >= end.size() && std::string_view(name).substr(name.size() - end.size()) == end) {
      engine::Button* b = dlg->GetComponent<engine::Button>();
      if (b && b->isInteractable()) return b;
    }
  }
  for (const auto& child : dlg->children()) {
    if (engine::Button* b = WayOut(child.get())) return b;
  }
  return nullptr;
}

void DialogManager::Update() {
  engine::Input& input = engine::Input::Get();
  if (!input.GetKeyDown(engine::Key::Escape)) return;
  DropDeadDialogs();
  if (dialogStack_.empty()) return;
  // Taken even if the dialog offers no way out, so Escape does not reach the game behind it. With
  // no dialog open the key is left alone.
  input.TakeKeyDown(engine::Key::Escape);
  engine::GameObject* top = dialogStack_.back().Get();
  if (engine::Button* way = WayOut(top)) {
    // Logged before the click, which may destroy both the button and the dialog.
    engine::Log::Info("DialogManager: Escape presses {} on {}", way->gameObject()->name(), top->name());
    way->Click();
  }
}

void DialogManager::CreateOverlay() {
  engine::GameObject* overlay = engine::GameObject::Create(OVERLAY_NAME);
  auto* image = overlay->AddComponent<engine::Image>();
  image->SetSprite(Utils::GetSpriteFrame(OVERLAY_ATLAS, OVERLAY_SPRITE));
  image->type = engine::ImageType::Sliced;
  image->color = layerNormalColor;
  overLay_ = overlay;
  if (!AttachScene(overlay)) return;
  // Stretched over the whole canvas, whatever the window's shape, with the reference margin
  // around it: 1100 x 1865 on the 720 x 1280 reference.
  engine::RectTransform* rect = engine::RectTransform::Of(overlay);
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // With stretched anchors this is added to the canvas size: 1100 - 720 = 380 and 1865 - 1280 =
  // 585, so a 720 x 1560 canvas gets 1100 x 2145.
  rect->SetSizeDelta(OVERLAY_SIZE - ReferenceSize(overlay));
  rect->SetAnchoredPosition({0.0f, 0.0f});
}

glm::vec2 DialogManager::ReferenceSize(const engine::GameObject* attached) {
  const engine::Canvas* canvas = engine::Canvas::Of(attached);
  return canvas ? canvas->referenceResolution : glm::vec2(engine::Canvas::REFERENCE_WIDTH, engine::Canvas::REFERENCE_HEIGHT);
}

void DialogManager::KeepToPortrait(engine::GameObject* dlg) {
  // Dialogs are laid out for the portrait reference: on a wide window a stretched dialog keeps to
  // its width in the middle, so its corners (counters, close buttons) stay by its panel.
  engine::RectTransform* rect = engine::RectTransform::Of(dlg);
  glm::vec2 limit = rect->maxSize();
  // A width of zero or less counts as no limit. With a reference width of 720, limits of 0 and 900
  // become 720, while 600 stays; the height limit is kept.
  limit.x = limit.x > 0.0f ? std::min(limit.x, ReferenceSize(dlg).x) : ReferenceSize(dlg).x;
  rect->SetMaxSize(limit);
}

void DialogManager::ShowDialogAnim(engine::GameObject* dlg) {
  engine::Transform* t = dlg->transform();
  t->SetLocalScale({BOUNCE_START_SCALE, BOUNCE_START_SCALE, 1.0f});
  engine::SequencePtr bounce = engine::Tweens::NewSequence();
  for (const BounceStep& step : BOUNCE_STEPS) {
    bounce->Append(
        engine::Tweens::Scale(t, {step.scale, step.scale, 1.0f}, step.seconds)->SetEase(engine::Ease::OutElastic));
  }
  // On the frame clock: a dialog that stops the game's time (pause) still opens in full.
  bounce->SetUpdate(true);
}

void DialogManager::SetOverlayColor(const glm::vec4& color) {
  engine::GameObject* overlay = overLay_.Get();
  if (overlay == nullptr) return;
  if (auto* image = overlay->GetComponent<engine::Image>()) image->color = color;
}

// With A and B left on the stack, the drawing order becomes A, overlay, B.
void DialogManager::RaiseOverlayUnderTop() {
  if (engine::GameObject* overlay = Live(overLay_)) overlay->transform()->SetAsLastSibling();
  if (!dialogStack_.empty()) {
    if (engine::GameObject* top = dialogStack_.back().Get()) top->transform()->SetAsLastSibling();
  }
}

void DialogManager::DropDeadDialogs() {
  const std::size_t before = dialogStack_.size();
  std::erase_if(dialogStack_, [](const engine::Handle<engine::GameObject>& h) { return !h.IsAlive(); });
  // With nothing dropped, the sibling order is left untouched. Dialogs dropped here send no
  // DialogClosed event.
  if (dialogStack_.size() == before) return;
  if (dialogStack_.empty()) {
    DestroyOverlay();
  } else {
    RaiseOverlayUnderTop();
  }
}

void DialogManager::DestroyOverlay() {
  engine::GameObject* overlay = Live(overLay_);
  // Reset before the destroy, so a Popup in the same frame builds a new overlay instead of reusing
  // one on its way out.
  overLay_.Reset();
  if (overlay == nullptr) return;
  engine::Destroy(overlay);
}

}  // namespace brevo
