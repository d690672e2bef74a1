#include "game/play/BrevoGameScene.hpp"

#include "engine/assets/TemplateCache.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshLibrary.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/frame/SceneNames.hpp"
#include "game/play/LevelCheck.hpp"
#include "game/play/MultiReward.hpp"
#include "game/play/Pencil.hpp"
#include "game/play/PlayMarkers.hpp"
#include "game/play/PlayComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/rewards/StoreMan.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/BrevoMainHome.hpp"
#include "game/ui/BrevoMenuScene.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/BrevoStoreComponent.hpp"
#include "game/ui/DialogComponents.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/PauseComponent.hpp"
#include "game/ui/SettingComponent.hpp"
#include "game/services/LanguageChoice.hpp"
#include "engine/platform/Localization.hpp"
#include "game/ui/UpgradeItem.hpp"
#include "tests/game/play/PlayFixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brevo {
namespace {

class BrevoGameSceneTest : public test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSceneComponents();
  }
  // A short drag low on the screen, as a player starts the run.
  void Drag() {
    input().InjectDown(0, {270.0f, 900.0f});
    Step();
    input().InjectMove(0, {300.0f, 900.0f});
    Step();
    input().InjectUp(0, {300.0f, 900.0f});
    Step();
  }
  // A finger down and up on the middle of the object's rectangle, one frame each.
  void TapOn(engine::GameObject* go) {
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    const glm::vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    input().InjectDown(0, at);
    Step();
    input().InjectUp(0, at);
    Step();
  }
};

TEST_F(BrevoGameSceneTest, TheSceneShowsTheLevelRowAndWaitsForTheDrag) {
  BrevoGameView* built = BrevoGameScene::Build();
  Step(30);
  ASSERT_EQ(BrevoGameView::Of(built->player.Get()), built);  // the blade finds it
  EXPECT_EQ(built->gameStep(), GameStep::TapToStart);
  EXPECT_GT(built->progress().moveTotalDistance(), 0.0f);
  EXPECT_NE(built->levelComp(), nullptr);
  EXPECT_TRUE(built->ndLevelStep->activeSelf());
  EXPECT_FALSE(built->ndLevelProgress->activeSelf());
  EXPECT_EQ(built->ndLevelSteps.size(), 5u);
  EXPECT_EQ(built->startLevelText->text, "1");
}

// Nothing is drawn without a window, so no image is decoded: the scene's sprites and the level's
// textures know their sizes from the files' headers alone.
TEST_F(BrevoGameSceneTest, WithoutAWindowTheSceneAndItsLevelDecodeNoImage) {
  engine::SpriteAtlas::ClearCache();
  engine::Material::ClearCache();
  engine::Texture::ClearCache();
  BrevoGameView* built = BrevoGameScene::Build();
  Step(30);
  ASSERT_NE(built->levelComp(), nullptr);
  int sprites = 0, textures = 0;
  for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) {
    if (!image->sprite || !image->sprite->texture) continue;
    ++sprites;
    EXPECT_FALSE(image->sprite->texture->decoded()) << image->gameObject()->name();
    EXPECT_GT(image->sprite->texture->width(), 0);
    EXPECT_GT(image->sprite->size().x, 0.0f);
  }
  for (const engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>(true)) {
    for (const auto& material : r->sharedMaterials()) {
      if (!material || !material->texture) continue;
      ++textures;
      EXPECT_FALSE(material->texture->decoded()) << r->gameObject()->name();
    }
  }
  EXPECT_GT(sprites, 5);
  EXPECT_GT(textures, 5);
}

// Nor is any mesh made that is only drawn: the blade's gear and the finish's arch and confetti
// wait for a first draw, and come when asked for.
TEST_F(BrevoGameSceneTest, WithoutAWindowTheSceneMakesNoMeshThatIsOnlyDrawn) {
  BrevoGameView* built = BrevoGameScene::Build();
  Step(30);
  ASSERT_NE(built->levelComp(), nullptr);
  ASSERT_TRUE(built->ndGear);
  const std::string gear = "Brevo/3DModels/gear_" + std::to_string(PlayerMan::Instance()->GetCurrentSkinId());
  for (const std::string& drawnOnly : {gear, std::string("Brevo/3DModels/finish_arch"), std::string("Brevo/3DModels/confetti")}) {
    EXPECT_TRUE(engine::MeshLibrary::IsUnmade(drawnOnly)) << drawnOnly;
  }
  const auto* renderer = built->ndGear->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  const auto mesh = renderer->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->positions.size(), 100u);
  EXPECT_FALSE(engine::MeshLibrary::IsUnmade(gear));
}

// The skin button is a real control: a tap on it opens the skin store over the scene, and the
// tap does not start the run.
TEST_F(BrevoGameSceneTest, TappingTheSkinButtonOpensTheStoreWithoutStartingTheRun) {
  ShowDialogs();
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  TapOn(built->ndSkin.Get());
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back()->name(), "SkinView");
  EXPECT_EQ(built->gameStep(), GameStep::TapToStart);
}

// Back goes to the home view before a run; the first drag takes it away with the settings.
TEST_F(BrevoGameSceneTest, TheBackButtonGoesHomeBeforeARunAndGoesAwayWithTheRun) {
  engine().scenes().RegisterScene(MENU_SCENE, BrevoMenuScene::BuildScene);
  ShowDialogs();
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  ASSERT_TRUE(built->ndBack);
  EXPECT_TRUE(built->ndBack->activeInHierarchy());
  built->OnStartClicked();
  EXPECT_FALSE(built->ndBack->activeInHierarchy());
  engine::DestroyImmediate(built->gameObject());
  engine::DestroyImmediate(engine::GameObject::Find("Canvas"));

  built = BrevoGameScene::Build();
  Step();
  TapOn(built->ndBack.Get());
  Step();
  EXPECT_TRUE(SceneLoaded(MENU_SCENE));
  EXPECT_NE(engine::FindObjectOfType<BrevoMainHome>(), nullptr) << "the home view was built";
}

// Leaving the game view empties the template cache. When a new game view follows (a level
// change), its level and what the level nests are parsed again on a worker right after that
// clean-up, while the new scene builds, so that the new view finds them parsed; leaving for
// another scene parses nothing.
struct ViewChange {
  const char* name;
  bool nextLevel;  // skip to the next level, else go home
  const char* scene;
};

void PrintTo(const ViewChange& c, std::ostream* os) { *os << c.name; }

class BrevoGameSceneChangeTest : public BrevoGameSceneTest, public ::testing::WithParamInterface<ViewChange> {};

TEST_P(BrevoGameSceneChangeTest, TheNextLevelIsParsedWhileItsSceneBuildsOnlyWhenOneFollows) {
  const ViewChange& c = GetParam();
  PlayerMan::Instance()->ForceSetLevel(3);
  BrevoGameView* built = BrevoGameScene::Build();
  Step(2);
  ASSERT_NE(built->levelComp(), nullptr) << "level 3 was built";
  const std::string next = LevelCheck::TemplatePath(c.nextLevel ? 4 : 3);
  const std::string nested = "Brevo/Prefabs/Props/Gold";  // a prop of both levels
  bool seen = false, levelParsed = false, nestedParsed = false;
  engine().scenes().AddSceneLoadedListener([&](engine::Scene&) {
    if (seen) return;
    seen = true;
    engine::TemplateCache::WaitForPreloads();
    levelParsed = engine::TemplateCache::Contains(next);
    nestedParsed = engine::TemplateCache::Contains(nested);
  });
  if (c.nextLevel) {
    GameMan::Instance()->SkipLevel();
  } else {
    built->OnBackClicked();
  }
  Step();
  ASSERT_TRUE(SceneLoaded(c.scene));
  EXPECT_EQ(levelParsed, c.nextLevel);
  EXPECT_EQ(nestedParsed, c.nextLevel);
}

INSTANTIATE_TEST_SUITE_P(BrevoGameScene, BrevoGameSceneChangeTest,
                         ::testing::Values(ViewChange{"ToTheNextLevel", true, "Brevo_GameScene"},
                                           ViewChange{"ToTheHomeView", false, "Brevo_MenuScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store-wiping clear exists only with --debug; then a tap wipes the store and opens the level
// select, and the run still waits for its drag.
TEST_F(BrevoGameSceneTest, TheClearButtonExistsOnlyWithDebug) {
  ShowDialogs();
  PlayerMan::Instance()->ForceSetLevel(3);
  // Today's bonus claimed: nothing stands over the buttons before the run.
  PlayerMan::Instance()->player.lastClaimDailyBonusDay = PlayerMan::Instance()->CurrentDay();
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  EXPECT_FALSE(built->ndClear);
  EXPECT_EQ(Named("Clear"), nullptr);
  engine::DestroyImmediate(built->gameObject());
  engine::DestroyImmediate(engine::GameObject::Find("Canvas"));

  AppState::Instance()->debug = true;
  built = BrevoGameScene::Build();
  Step();
  ASSERT_TRUE(built->ndClear);
  ASSERT_TRUE(engine::KeyValueStore::Get().HasKey(PlayerMan::PLAYER_KEY));
  TapOn(built->ndClear.Get());
  EXPECT_FALSE(engine::KeyValueStore::Get().HasKey(PlayerMan::PLAYER_KEY));
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back()->name(), "DebugView");
  EXPECT_EQ(built->gameStep(), GameStep::TapToStart);
  built->OnStartClicked();
  EXPECT_FALSE(built->ndClear->activeInHierarchy());
}

// The language button of the settings, opened over the scene as built, turns every text on the
// screen at once, the dialog's own and the scene's under it, and the pick is stored.
TEST_F(BrevoGameSceneTest, TheSettingsLanguageButtonTurnsTheTextsOnScreenAtOnceAndStoresThePick) {
  ShowDialogs();
  engine::Localization::Get().SetLanguage("Chinese");
  PlayerMan::Instance()->player.lastClaimDailyBonusDay = PlayerMan::Instance()->CurrentDay();
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  TapOn(built->ndSetting.Get());
  ASSERT_NE(Named("SettingView"), nullptr);
  auto textOf = [](engine::GameObject* go) { return go->GetComponent<engine::Text>()->text; };
  engine::GameObject* button = Named(SettingComponent::LANGUAGE_BUTTON);
  ASSERT_NE(button, nullptr);
  engine::GameObject* name = button->transform()->Find("LanguageName")->gameObject();
  engine::GameObject* title = Named("SettingView")->transform()->Find("Panel/Banner/Title")->gameObject();
  UpgradeItem* reward = nullptr;
  for (UpgradeItem* item : engine::FindObjectsOfType<UpgradeItem>()) {
    if (item->upgradeType == UpgradeType::RewardCount) reward = item;
  }
  ASSERT_NE(reward, nullptr);
  struct Shown {
    const char* language;
    const char* buttonName;
    const char* title;
    const char* tapToStart;
    const char* upgradeLevel;
    const char* upgradeName;
  };
  const Shown chinese{"Chinese", "中文", "设置", "滑动开始", "0级", "更多奖励"};
  const Shown english{"English", "English", "Settings", "Drag to start", "Lv.0", "More reward"};
  for (const Shown& now : {chinese, english, chinese}) {
    SCOPED_TRACE(now.language);
    EXPECT_EQ(engine::Localization::Get().language(), now.language);
    EXPECT_EQ(textOf(name), now.buttonName) << "the button names the language in use";
    EXPECT_EQ(textOf(title), now.title);
    EXPECT_EQ(textOf(built->tapToStart.Get()), now.tapToStart) << "the scene under the dialog follows";
    EXPECT_EQ(reward->lblLevel->text, now.upgradeLevel);
    EXPECT_EQ(reward->lblName->text, now.upgradeName);
    TapOn(button);
    EXPECT_EQ(engine::KeyValueStore::Get().GetString(LanguageChoice::LANGUAGE_KEY),
              LanguageChoice::Other(now.language))
        << "stored at once";
  }
  EXPECT_NE(Named("SettingView"), nullptr) << "the dialog stays open";
}

// The upgrade buttons of the scene as built: a finger on one buys it at the table's price and
// leaves the run waiting; the first drag takes the buttons away with the rest of the start view.
class BrevoGameSceneUpgradeTest : public BrevoGameSceneTest {
 protected:
  void SetUp() override {
    BrevoGameSceneTest::SetUp();
    ShowDialogs();
  }
  UpgradeItem* Button(BrevoGameView* view, UpgradeType type) {
    engine::Transform* t = view->ndUpgrades->transform()->Find(BrevoGameScene::UpgradeButtonName(type));
    return t ? t->gameObject()->GetComponent<UpgradeItem>() : nullptr;
  }
};

TEST_F(BrevoGameSceneUpgradeTest, TappingAnUpgradeBuysItWithoutStartingTheRunAndADragHidesTheButtons) {
  PlayerMan::Instance()->AddDiamonds(300, "test");
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  ASSERT_TRUE(built->ndUpgrades);
  EXPECT_TRUE(built->ndUpgrades->activeInHierarchy());
  const std::vector<std::int32_t>& prices = ConfigMan::Instance()->upgradeConfig.upgradeCost1;
  ASSERT_FALSE(prices.empty());
  for (UpgradeType type : {UpgradeType::RewardCount, UpgradeType::PencilAdd, UpgradeType::PencilConsume}) {
    UpgradeItem* item = Button(built, type);
    ASSERT_NE(item, nullptr) << UpgradeTypeName(type);
    EXPECT_EQ(item->lblLevel->text, "0级");
  }
  UpgradeItem* reward = Button(built, UpgradeType::RewardCount);
  EXPECT_EQ(reward->lblDiamond->text, std::to_string(prices[0]));

  TapOn(reward->gameObject());
  EXPECT_EQ(PlayerMan::Instance()->GetUpgradeCount(UpgradeType::RewardCount), 1);
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), 300 - prices[0]);
  EXPECT_EQ(built->gameStep(), GameStep::TapToStart);
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
  EXPECT_EQ(reward->lblLevel->text, "1级");

  input().InjectDown(0, {270.0f, 900.0f});
  Step();
  input().InjectMove(0, {300.0f, 900.0f});
  Step();
  ASSERT_EQ(built->gameStep(), GameStep::Start);
  EXPECT_FALSE(built->ndUpgrades->activeInHierarchy());
  EXPECT_FALSE(built->ndSkin->activeInHierarchy());
}

// The reward upgrade bought on its button moves the winning step of the level's staircase one up:
// leaving step 10 no longer wins, leaving step 11 does.
TEST_F(BrevoGameSceneUpgradeTest, TheBoughtRewardUpgradeRaisesTheWinningStepOfTheLevelByOne) {
  PlayerMan::Instance()->AddDiamonds(ConfigMan::Instance()->upgradeConfig.upgradeCost1.at(0), "test");
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  TapOn(Button(built, UpgradeType::RewardCount)->gameObject());
  ASSERT_EQ(PlayerMan::Instance()->GetUpgradeCount(UpgradeType::RewardCount), 1);
  Drag();
  ASSERT_EQ(built->gameStep(), GameStep::Start);

  engine::GameObject* blade = built->player.Get();
  auto stepOfLevel = [&](std::int32_t index) -> engine::GameObject* {
    for (MultiReward* m : built->ndLevel->GetComponentsInChildren<MultiReward>()) {
      if (m->multiIndex == index) return m->gameObject();
    }
    return nullptr;
  };
  // The blade leaves a step of the level's own staircase: the contact as the physics reports it.
  auto leave = [&](std::int32_t index) {
    engine::GameObject* step = stepOfLevel(index);
    ASSERT_NE(step, nullptr) << "the first level has no step " << index;
    engine::Collision contact;
    contact.gameObject = step;
    blade->GetComponent<Pencil>()->OnCollisionExit(contact);
  };
  leave(10);
  EXPECT_EQ(built->gameStep(), GameStep::Start) << "step 10 is no longer the top";
  leave(11);
  EXPECT_EQ(built->gameStep(), GameStep::Win);
}

TEST_F(BrevoGameSceneTest, ADragStartsTheShippedFirstLevelAndTheBladeRunsItToAnEnd) {
  BrevoGameView* built = BrevoGameScene::Build();
  Step();
  input().InjectDown(0, {270.0f, 700.0f});
  Step();
  input().InjectMove(0, {290.0f, 700.0f});
  Step();
  ASSERT_EQ(built->gameStep(), GameStep::Start);
  EXPECT_TRUE(built->ndLevelProgress->activeSelf());
  // Straight on without steering: the level's own contacts (road, fruit, bends, obstacles, the
  // finish) decide how the run ends.
  bool ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {
    Step();
    ended = built->gameStep() == GameStep::Win || built->gameStep() == GameStep::End;
  }
  ASSERT_TRUE(ended) << "distance " << built->progress().moveDistance() << " of " << built->progress().moveTotalDistance();
  EXPECT_GT(built->progress().moveDistance(), 1.0f);
  EXPECT_GT(built->player->transform()->position().y, -1.0f);  // it ran on the road, not below it
}

// Before a run the popup scheduler's checks run once, on the first frame that no dialog stands in
// the way: from level 3 on, with today's bonus not yet claimed, that opens the daily bonus.
TEST_F(BrevoGameSceneTest, TheDailyBonusMeetsThePlayerOnceWhenTheSceneIsReadyAndNoDialogIsOpen) {
  ShowDialogs();
  PlayerMan::Instance()->ForceSetLevel(3);
  BrevoGameView* built = BrevoGameScene::Build();
  BrevoStoreComponent::CreateAndPop();  // open as the scene comes up
  Step(10);
  ASSERT_EQ(DialogManager::Instance()->dialogs().size(), 1u) << "the checks wait for the store";
  EXPECT_EQ(DialogManager::Instance()->dialogs().back()->name(), "SkinView");
  DialogManager::Instance()->CloseAll();
  Step();
  const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back()->name(), "DailyRewardView");
  EXPECT_EQ(built->gameStep(), GameStep::TapToStart);

  // Left without a claim, it does not come back in this scene; the run starts with a drag.
  DialogManager::Instance()->CloseAll();
  Step(30);
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
  input().InjectDown(0, {270.0f, 900.0f});
  Step();
  input().InjectMove(0, {300.0f, 900.0f});
  Step();
  EXPECT_EQ(built->gameStep(), GameStep::Start);
}

// The shipped second level carries a key. The blade that runs into it stores it and takes it off
// the road; the level, played again, has no key left to give.
TEST_F(BrevoGameSceneTest, TheKeyOfARealLevelIsStoredOnceAndGoneWhenTheLevelIsPlayedAgain) {
  engine().scenes().RegisterScene("Brevo_GameScene", [](engine::Scene&) { BrevoGameScene::Build(); });
  PlayerMan::Instance()->ForceSetLevel(2);
  ASSERT_TRUE(engine().scenes().LoadScene("Brevo_GameScene"));
  Step(2);
  BrevoGameView* built = BrevoGameView::InScene(&engine().scenes().activeScene());
  ASSERT_NE(built, nullptr);
  const std::vector<BrevoKey*> keys = built->ndLevel->GetComponentsInChildren<BrevoKey>();
  ASSERT_EQ(keys.size(), 1u);
  engine::GameObject* key = keys[0]->gameObject();
  EXPECT_TRUE(key->CompareTag("Key"));
  const engine::Handle<engine::GameObject> keyHandle(key);
  const glm::vec3 at = key->transform()->position();

  Drag();
  ASSERT_EQ(built->gameStep(), GameStep::Start);
  // Just short of the key, on its line.
  engine::Transform* blade = built->player->transform();
  blade->SetPosition({at.x, blade->position().y, at.z - 1.5f});
  for (int i = 0; i < 200 && keyHandle.IsAlive(); ++i) Step();
  EXPECT_FALSE(keyHandle.IsAlive()) << "the key is taken off the road";
  EXPECT_EQ(PlayerMan::Instance()->player.currentKeyCount, 1);
  EXPECT_EQ(Stored().currentKeyCount, 1);
  EXPECT_TRUE(Stored().keyCollectedMap->at(2));
  EXPECT_EQ(Played(BrevoGameView::KEY_SOUND), 1);
  EXPECT_EQ(built->gameStep(), GameStep::Start) << "the run goes on";

  ASSERT_TRUE(engine().scenes().LoadScene("Brevo_GameScene"));
  Step(2);
  BrevoGameView* again = BrevoGameView::InScene(&engine().scenes().activeScene());
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->levelComp(), nullptr);
  EXPECT_TRUE(again->ndLevel->GetComponentsInChildren<BrevoKey>(true).empty());
  EXPECT_EQ(PlayerMan::Instance()->player.currentKeyCount, 1);
}

// The game scene loaded as the game loads it, with the dialogs, this game selected, videos ready
// and today's bonus claimed, so that from level 3 on no daily bonus stands before the runs.
class BrevoGameSceneFlowTest : public BrevoGameSceneTest {
 protected:
  void SetUp() override {
    BrevoGameSceneTest::SetUp();
    ShowDialogs();
    AppsMan::Instance()->SelectApp(AppName::Brevo);
    StoreMan::Instance()->Init();
    sdk->SetInt("isRewardVideoReady", 1);
    engine().scenes().RegisterScene("Brevo_GameScene", [](engine::Scene&) { BrevoGameScene::Build(); });
    // (Set on the profile itself: a claim through PlayerMan also counts a login day.)
    PlayerMan::Instance()->player.lastClaimDailyBonusDay = PlayerMan::Instance()->CurrentDay();
  }
  BrevoGameView* View() { return BrevoGameView::InScene(&engine().scenes().activeScene()); }
};

// Reviving goes on past what ended the run. The first shipped level that a straight, unsteered
// run loses is played to its failure; the revive video is watched on the result view; the blade
// then waits for a drag and, once dragged, runs on past the obstacle that stopped it.
class BrevoGameSceneReviveTest : public BrevoGameSceneFlowTest {
 protected:
  // Runs until the run is won or lost, or the frames run out.
  GameStep RunToAnEnd(int maxFrames = 8000) {
    for (int i = 0; i < maxFrames; ++i) {
      const GameStep s = View()->gameStep();
      if (s == GameStep::Win || s == GameStep::End) return s;
      Step();
    }
    return View()->gameStep();
  }
  // The result view's button of that name, pressed like a finger.
  void Press(const std::string& name) {
    engine::GameObject* result = Named("ResultView");
    ASSERT_NE(result, nullptr) << "no result view";
    engine::GameObject* button = FindBelow(result, name);
    ASSERT_NE(button, nullptr) << name;
    TapOn(button);
  }};

TEST_F(BrevoGameSceneReviveTest, AWatchedReviveWaitsForADragAndRunsOnPastTheObstacle) {
  int failedLevel = 0;
  for (int level = 1; level <= 20 && failedLevel == 0; ++level) {
    PlayerMan::Instance()->ForceSetLevel(level);
    ASSERT_TRUE(engine().scenes().LoadScene("Brevo_GameScene"));
    Step(2);
    ASSERT_NE(View(), nullptr);
    Drag();
    ASSERT_EQ(View()->gameStep(), GameStep::Start) << "level " << level;
    if (RunToAnEnd() == GameStep::End) failedLevel = level;
  }
  ASSERT_NE(failedLevel, 0) << "no shipped level is lost by running straight on";
  BrevoGameView* view = View();
  const float failedAt = view->player->transform()->position().z;

  RunFor(1.0f, DT);  // the result view opens 0.6 s after the failure
  Press(BrevoResultComponent::REVIVE_BUTTON);
  sdk->Send("onShowVideoAdBegin");
  sdk->Send("onVideoAdFinished", R"({"isSkipped":false})");
  sdk->Send("onShowVideoAdEnd");
  RunFor(1.0f, DT);
  ASSERT_EQ(View(), view) << "a revive goes on in the same scene";
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());

  // Nobody is thrown back into the road: the blade stands still until the next drag.
  const glm::vec3 waitingAt = view->player->transform()->position();
  const float distance = view->progress().moveDistance();
  RunFor(1.0f, DT);
  EXPECT_EQ(view->gameStep(), GameStep::TapToStart);
  EXPECT_NEAR(view->player->transform()->position().z, waitingAt.z, 0.05f);
  EXPECT_EQ(view->progress().moveDistance(), distance);
  EXPECT_TRUE(view->tapToStart->activeSelf());

  Drag();
  ASSERT_EQ(view->gameStep(), GameStep::Start);
  EXPECT_FALSE(view->tapToStart->activeSelf());
  const GameStep end = RunToAnEnd();
  const float reached = view->player->transform()->position().z;
  EXPECT_TRUE(end == GameStep::Win || reached > failedAt + 1.0f)
      << "level " << failedLevel << ": failed at z " << failedAt << ", after the revive ended at z " << reached
      << (end == GameStep::End ? " failing again" : " still running");
}

// The run's own controls, on the scene as built: pause during the run (resume, restart, home) and
// skip until the run has ended.
class BrevoGameSceneControlsTest : public BrevoGameSceneFlowTest {
 protected:
  void SetUp() override {
    BrevoGameSceneFlowTest::SetUp();
    engine().scenes().RegisterScene("SelectScene", [](engine::Scene&) {});
    ASSERT_TRUE(engine().scenes().LoadScene("Brevo_GameScene"));
    Step(2);
    view = View();
    ASSERT_NE(view, nullptr);
  }
  void StartRun() {
    Drag();
    ASSERT_EQ(view->gameStep(), GameStep::Start);
  }
  float BladeZ() const { return view->player->transform()->position().z; }
  std::string TopDialog() {
    const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
    return open.empty() ? "" : open.back()->name();
  }

  BrevoGameView* view = nullptr;
};

TEST_F(BrevoGameSceneControlsTest, PauseShowsDuringTheRunAndNoGameTimePassesUntilResume) {
  EXPECT_FALSE(view->ndPause->activeSelf()) << "nothing to pause before the run";
  EXPECT_TRUE(view->ndSetting->activeSelf());
  StartRun();
  EXPECT_TRUE(view->ndPause->activeInHierarchy());
  EXPECT_FALSE(view->ndSetting->activeSelf());
  Step(20);

  TapOn(view->ndPause.Get());
  ASSERT_EQ(TopDialog(), "PauseView");
  EXPECT_TRUE(view->stopped());
  Step();
  const float z = BladeZ();
  const float t = engine::Time::time();
  const float distance = view->progress().moveDistance();
  Step(200);
  EXPECT_EQ(BladeZ(), z);
  EXPECT_EQ(engine::Time::time(), t);
  EXPECT_EQ(view->progress().moveDistance(), distance);

  TapOn(Named(PauseComponent::RESUME_BUTTON));
  EXPECT_FALSE(DialogManager::Instance()->HasDialog());
  EXPECT_FALSE(view->stopped());
  Step(20);
  EXPECT_GT(BladeZ(), z + 0.5f);
  EXPECT_EQ(view->gameStep(), GameStep::Start);
}

// Restart plays the same level again in a fresh game scene; home leaves for the select scene.
struct LeaveCase {
  const char* name;
  const char* button;
  const char* scene;
};

inline void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class BrevoGameScenePauseLeaveTest : public BrevoGameSceneControlsTest,
                                     public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BrevoGameScenePauseLeaveTest, TheButtonLeavesTheRunForItsSceneWithTimeRunning) {
  const LeaveCase& c = GetParam();
  PlayerMan::Instance()->ForceSetLevel(3);
  ASSERT_TRUE(engine().scenes().LoadScene("Brevo_GameScene"));
  Step(2);
  view = View();
  StartRun();
  TapOn(view->ndPause.Get());
  ASSERT_EQ(TopDialog(), "PauseView");
  TapOn(Named(c.button));
  Step(2);
  EXPECT_TRUE(SceneLoaded(c.scene));
  EXPECT_FALSE(engine::Time::PausedBy(PauseComponent::TIME_PAUSE));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 3);
  BrevoGameView* next = View();
  if (std::string(c.scene) == "Brevo_GameScene") {
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->config().id, 3);
    EXPECT_EQ(next->gameStep(), GameStep::TapToStart);
    const float t = engine::Time::time();
    Step(3);
    EXPECT_GT(engine::Time::time(), t);
  } else {
    EXPECT_EQ(next, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, BrevoGameScenePauseLeaveTest,
                         ::testing::Values(LeaveCase{"Restart", PauseComponent::RESTART_BUTTON, "Brevo_GameScene"},
                                           LeaveCase{"Home", PauseComponent::HOME_BUTTON, "SelectScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevoGameSceneControlsTest, SkipDuringTheRunWithAWatchedVideoMovesToTheNextLevel) {
  EXPECT_TRUE(view->ndSkip->activeInHierarchy()) << "a level can be skipped before it is started";
  StartRun();
  ASSERT_TRUE(view->ndSkip->activeInHierarchy());
  TapOn(view->ndSkip.Get());
  EXPECT_TRUE(view->stopped());
  ASSERT_EQ(sdk->CallsTo("showRewardVideoAd").size(), 1u);
  sdk->Send("onShowVideoAdBegin");
  sdk->Send("onVideoAdFinished", R"({"isSkipped":false})");
  sdk->Send("onShowVideoAdEnd");
  RunFor(1.0f, DT);
  EXPECT_EQ(PlayerMan::Instance()->GetLevel(), 2);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->config().id, 2);
  EXPECT_EQ(View()->gameStep(), GameStep::TapToStart);
}

TEST_F(BrevoGameSceneControlsTest, PauseAndSkipGoOnceTheRunHasEnded) {
  StartRun();
  GameStep end = view->gameStep();
  for (int i = 0; i < 8000 && end == GameStep::Start; ++i) {
    Step();
    end = view->gameStep();
  }
  ASSERT_TRUE(end == GameStep::Win || end == GameStep::End);
  EXPECT_FALSE(view->ndPause->activeSelf());
  EXPECT_FALSE(view->ndSkip->activeSelf());
}

}  // namespace
}  // namespace brevo
