#include "game/boot/DialogPreview.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/render/Material.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/ui/BrevoBoxComponent.hpp"
#include "game/ui/BrevoDailyBonusComponent.hpp"
#include "game/ui/BrevoDebugComponent.hpp"
#include "game/ui/BrevoGetSkinComponent.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/BrevoWheelComponent.hpp"
#include "game/ui/FailComponent.hpp"
#include "game/ui/GetItem3DComponent.hpp"
#include "game/ui/GetItemComponent.hpp"
#include "game/ui/HelpComponent.hpp"
#include "game/ui/LackDiamondsComponent.hpp"
#include "game/ui/LuckySpinComponent.hpp"
#include "game/ui/NewbieComponent.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "game/ui/PauseComponent.hpp"
#include "game/ui/ReviveComponent.hpp"
#include "game/ui/SettingComponent.hpp"
#include "game/ui/TipsComponent.hpp"
#include "game/util/Utils.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <functional>
#include <utility>

namespace brevo {
namespace {

std::string Term(const char* key) { return engine::Localization::Get().Translate(key); }

const std::vector<std::pair<std::string, std::function<void()>>>& Previews() {
  static const std::vector<std::pair<std::string, std::function<void()>>> previews = {
      {"ResultView", [] { BrevoResultComponent::CreateAndPop(true, PlayerMan::Instance()->GetLevel(), 24, 2.0f, nullptr); }},
      {"ResultViewFail",
       [] { BrevoResultComponent::CreateAndPop(false, PlayerMan::Instance()->GetLevel(), 9, 1.0f, nullptr); }},
      {"SettingView", [] { SettingComponent::CreateAndPop(); }},
      {"SkinView", [] { BrevoStoreComponent::CreateAndPop(); }},
      {"SkinUnlock", [] { BrevoGetSkinComponent::CreateAndPop(nullptr); }},
      {"ChestRoom", [] { BrevoBoxComponent::CreateAndPop(); }},
      {"WheelView", [] { BrevoWheelComponent::CreateAndPop(nullptr, nullptr); }},
      {"DailyRewardView", [] { BrevoDailyBonusComponent::CreateAndPop(); }},
      {"DebugView",
       [] {
         AppState::Instance()->debug = true;  // the level select opens only for developers
         BrevoDebugComponent::CreateAndPop();
       }},
      {"GetItemView", [] { GetItemComponent::CreateAndPop(Utils::GetSpriteFrame("UI", "diamond_2"), "x100", nullptr); }},
      {"BoxView",
       [] {
         GetItemComponent::CreateAndPopWatchAds(Utils::GetSpriteFrame("UI", "box_2"), "", Term("open_title"), 1.5f,
                                                "open_box", nullptr, "open_chest");
       }},
      {"LackDiamondsView", [] { LackDiamondsComponent::CreateAndPop(nullptr); }},
      {"NoticeView", [] { NoticeComponent::CreateAndPopYes(Term("all_completed"), nullptr); }},
      {"NoticeViewQuestion",
       [] { NoticeComponent::CreateAndPopYesNo(Term("all_completed"), Term("ok_title"), Term("cancel_title"), nullptr, nullptr); }},
      {"GetItem3DView",
       [] { GetItem3DComponent::CreateAndPop(engine::Material::Load(AppState::Instance()->GamePrefix + "3DModels/Gold"), 7, nullptr); }},
      {"SlotView", [] { LuckySpinComponent::CreateAndPop(3, {2, 3, 4, 5}, nullptr); }},
      {"TipsView", [] { TipsComponent::CreateAndPop(Term("all_completed")); }},
      {"PauseView", [] { PauseComponent::CreateAndPop(nullptr, nullptr); }},
      {"FailView", [] { FailComponent::CreateAndPop(nullptr); }},
      {"ReviveView", [] { ReviveComponent::CreateAndPop(nullptr); }},
      {"HelpView", [] { HelpComponent::CreateAndPop(); }},
      {"NewbieView", [] { NewbieComponent::CreateAndPop(); }},
  };
  return previews;
}

// Waits for the game view to stand ready before its first run, then opens the dialog once.
class PreviewWhenReady : public engine::Component {
 public:
  std::string dialog;
  int readyFrames = 0;

  void Update() override {
    engine::Scene& scene = engine::Engine::Get().scenes().activeScene();
    if (scene.name() != GAME_SCENE || BrevoGameView::InScene(&scene) == nullptr) return;
    // A few frames in, as a player would meet it: the view has laid itself out.
    if (++readyFrames < READY_FRAMES) return;
    DialogPreview::Open(dialog);
    engine::Destroy(gameObject());
  }
  static constexpr int READY_FRAMES = 10;
};

}  // namespace

std::vector<std::string> DialogPreview::Names() {
  std::vector<std::string> names;
  for (const auto& [name, open] : Previews()) names.push_back(name);
  return names;
}

std::vector<std::string> DialogPreview::OfTemplate(const std::string& templateName) {
  std::vector<std::string> names;
  for (const auto& [name, open] : Previews()) {
    // "ResultView" has "ResultViewFail" too; a name only extends a view's name.
    const bool extends = templateName.ends_with("View") && name.starts_with(templateName);
    if (name == templateName || extends) names.push_back(name);
  }
  return names;
}

bool DialogPreview::Known(const std::string& name) {
  for (const auto& [known, open] : Previews()) {
    if (known == name) return true;
  }
  return false;
}

bool DialogPreview::Open(const std::string& name) {
  for (const auto& [known, open] : Previews()) {
    if (known != name) continue;
    engine::Log::Info("preview of the dialog {}", name);
    open();
    return true;
  }
  engine::Log::Error("no preview of a dialog named {}; known: {}", name, fmt::join(Names(), ", "));
  return false;
}

void DialogPreview::OpenWhenGameIsReady(const std::string& name) {
  engine::GameObject* holder = engine::GameObject::Create("[DialogPreview]");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<PreviewWhenReady>()->dialog = name;
}

}  // namespace brevo
