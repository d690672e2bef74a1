// BrevoGameView: building the level, the progress display and the scene's controls.
#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/BrevoGameView.hpp"
#include "game/play/BrevoLevelComponent.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/play/LevelMeshesAhead.hpp"
#include "game/play/LevelStep.hpp"
#include "game/play/PlayMarkers.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/BrevoDebugComponent.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/PauseComponent.hpp"
#include "game/ui/SettingComponent.hpp"

#include <optional>
#include <string>

namespace brevo {
namespace {

// The level to build: the configured one, or the last one past the end of the table.
std::int32_t PlayableLevel(std::int32_t id) {
  const std::int32_t maxLevel = ConfigMan::Instance()->GetMaxLevel();
  return maxLevel > 0 && id > maxLevel ? maxLevel : id;
}

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

}  // namespace

void BrevoGameView::InitGrids() {
  const std::int32_t id = PlayableLevel(config_.id);
  const std::string path = LevelCheck::TemplatePath(id);
  // Start-up checked every level, but the file may have changed since: what is built here is
  // checked again, so that a broken copy never puts non-finite positions into the physics.
  const auto doc = engine::TemplateCache::Get(path);
  const auto problem =
      doc ? LevelCheck::Problem(*doc, path, LevelCheck::Rules::Safe) : std::optional<std::string>("it could not be loaded");
  if (problem) {
    engine::Log::Error("BrevoGameView: level {} is not built, its template {} is unusable: {}", id, path, *problem);
    progress_.MeasureWithoutFinish();
    return;
  }
  engine::GameObject* level = engine::Resources::Instantiate(path);
  if (!level) {
    engine::Log::Error("BrevoGameView: level {} could not be built from {}", id, path);
    progress_.MeasureWithoutFinish();
    return;
  }
  // The level a win leads to has its new meshes made while this one is played.
  const std::int32_t nextId =
      PlayableLevel(ConfigMan::Instance()->GetLevelConfig(PlayerMan::Instance()->GetLevel() + 1).id);
  if (nextId != id) level->AddComponent<LevelMeshesAhead>()->Prepare(LevelCheck::TemplatePath(nextId));
  engine::Transform* t = level->transform();
  t->SetPosition(glm::vec3(0.0f));
  t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (engine::GameObject* parent = ndLevel.Get()) t->SetParent(parent->transform(), true);
  t->SetLocalScale(glm::vec3(1.0f));
  // A level's key is there to be taken once: replaying the level must not hand out keys again.
  if (PlayerMan::Instance()->IsKeyColledted(config_.id)) {
    for (BrevoKey* key : level->GetComponentsInChildren<BrevoKey>(true)) engine::DestroyImmediate(key->gameObject());
  }

  levelComp_ = level->GetComponent<BrevoLevelComponent>();
  BrevoLevelComponent* comp = levelComp_.Get();
  if (comp) {
    comp->Init();
  } else {
    engine::Log::Error("BrevoGameView: level template {} has no BrevoLevelComponent on its root", path);
  }

  engine::GameObject* finish = comp ? comp->success.Get() : nullptr;
  engine::GameObject* blade = player.Get();
  if (!finish || !blade) {
    progress_.MeasureWithoutFinish();
    return;
  }
  progress_.Measure(blade->transform()->position(), finish->transform()->position(), comp->curve.Get() != nullptr);
}

void BrevoGameView::InitView() {
  UpdateLevelProgress();
  if (engine::Text* label = startLevelText.Get()) label->SetText(std::to_string(PlayableLevel(config_.id)));
  if (engine::GameObject* f = fps.Get()) f->SetActive(false);
  std::int32_t level = LevelProgress::RowStart(config_.id);
  for (const auto& step : ndLevelSteps) {
    if (LevelStep* s = step.Get()) s->Init(level);
    ++level;
  }
  if (engine::GameObject* g = ndLevelProgress.Get()) g->SetActive(false);
  if (engine::GameObject* g = ndLevelStep.Get()) g->SetActive(true);
}

void BrevoGameView::UpdateLevelProgress() {
  if (engine::Image* bar = levelProgress.Get()) bar->SetFillAmount(GetLevelProgress());
}

// --- controls ---

void BrevoGameView::OnSettingClicked() {
  PlayButton();
  SettingComponent::CreateAndPop();
}

void BrevoGameView::OnBackClicked() {
  PlayButton();
  engine::Engine::Get().scenes().LoadScene(MENU_SCENE);
}

void BrevoGameView::OnClearClicked() {
  // Wiping the store is a developers' tool: without --debug the control does not exist, and a
  // call from anywhere else must not lose a player's profile either.
  if (!AppState::Instance()->debug) {
    engine::Log::Warn("BrevoGameView: clear is a developers' tool, the store is kept without --debug");
    return;
  }
  PlayButton();
  engine::KeyValueStore::Get().DeleteAll();
  BrevoDebugComponent::CreateAndPop();
}

void BrevoGameView::OnSkinClicked() {
  PlayButton();
  if (engine::GameObject* r = skinReminder.Get()) r->SetActive(false);
  PlayerMan::Instance()->SetClickedSkin();
  BrevoStoreComponent::CreateAndPop();
}

void BrevoGameView::OnPauseClicked() {
  PlayButton();
  // One pause at a time, and none over a dialog or a skip video that already holds the run.
  if (stopped_ || DialogManager::Instance()->HasDialog()) return;
  PauseGame();
  engine::Handle<BrevoGameView> self(this);
  PauseComponent::CreateAndPop(
      [self] {
        if (BrevoGameView* view = self.Get()) view->ResumeGame();
      },
      [] { engine::Engine::Get().scenes().LoadScene(GAME_SCENE); });
}

void BrevoGameView::OnSkipClicked() {
  PauseGame();
  PlayButton();
  engine::Handle<BrevoGameView> self(this);
  StoreMan::Instance()->CheckAndShowRewardVideo("skip", [self](bool watched) {
    if (watched) {
      GameMan::Instance()->SkipLevel();
    } else if (BrevoGameView* view = self.Get()) {
      view->ResumeGame();
    }
  });
}

}  // namespace brevo
