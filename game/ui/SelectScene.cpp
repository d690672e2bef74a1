/*
 * Lays out the game selection in code: a background over the whole canvas, and inside the portrait
 * area a title above a column of entries. Build puts the Brevo entry first and then adds the
 * configured games in their given order, and BuildEntry turns each row number into a position and
 * connects the tap to a SelectGameItem. The SelectScene component is created last, and its
 * OnDestroy cleans up sound and dialogs.
 */
#include "game/ui/SelectScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/AppsMan.hpp"
#include "game/services/AudioPlayer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/SceneUi.hpp"
#include "game/ui/SelectGameItem.hpp"

namespace brevo {
namespace {

using namespace scene_ui;

constexpr float ENTRY_HEIGHT = 150.0f;
constexpr float ENTRY_GAP = 24.0f;
constexpr float LIST_TOP = 250.0f;  // below the top edge

void BuildEntry(engine::GameObject* canvas, int row, AppName app, const std::string& icon, const std::string& titleKey) {
  // Negative because the entry is anchored to the top edge and goes down from there. Rows are 150
  // + 24 = 174 apart: row 0 is at -250, row 1 at -424 and row 2 at -598.
  const float y = -(LIST_TOP + static_cast<float>(row) * (ENTRY_HEIGHT + ENTRY_GAP));
  engine::GameObject* entry = Rect(SelectScene::EntryName(app), canvas, {0.5f, 1.0f}, {0.0f, y}, {600.0f, ENTRY_HEIGHT});
  Sprite(entry, "UI", "panel");
  Sprite(Rect("Icon", entry, {0.0f, 0.5f}, {85.0f, 0.0f}, {120.0f, 120.0f}), "UI", icon, true);
  engine::Text* title = TermLabel(Rect("Title", entry, {0.0f, 0.5f}, {275.0f, 0.0f}, {230.0f, 100.0f}), titleKey, 34, false);
  title->color = {0.35f, 0.25f, 0.55f, 1.0f};
  const bool own = app == AppName::Brevo;
  // Anchored to the right edge, so the negative offset moves it inward. It only looks like a
  // button: the tap handler below sits on the whole entry.
  engine::GameObject* action = Rect("Action", entry, {1.0f, 0.5f}, {-90.0f, 0.0f}, {150.0f, 76.0f});
  Sprite(action, "UI", own ? "btn_green" : "btn_yellow");
  TermLabel(action, own ? "play_title" : "store_title", 32);
  auto* item = entry->AddComponent<SelectGameItem>();
  item->appName = app;
  OnTap(entry, item, &SelectGameItem::OnClicked);
}

}  // namespace

std::string SelectScene::EntryName(AppName app) { return "Game" + AppPrefix(app); }

SelectScene* SelectScene::Build() {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::Canvas>();
  Sprite(Fill("Bg", root), "UI", "home_bg");
  engine::GameObject* canvas = Portrait(root);
  engine::Text* title = TermLabel(Rect("Title", canvas, {0.5f, 1.0f}, {0.0f, -130.0f}, {640.0f, 120.0f}), "games_title", 72);
  title->color = {1.0f, 0.8f, 0.2f, 1.0f};

  int row = 0;
  BuildEntry(canvas, row++, AppName::Brevo, OWN_ICON, OWN_TITLE_KEY);
  for (const PromCfg& cfg : AppsMan::Instance()->GetAppConfigs()) {
    // The Brevo entry already has row 0, so it is skipped here to avoid showing it twice. The row
    // advances only when an entry is made, which leaves no gap in the column.
    if (cfg.name != AppName::Brevo) BuildEntry(canvas, row++, cfg.name, cfg.icon, cfg.key);
  }
  return engine::GameObject::Create("SelectScene")->AddComponent<SelectScene>();
}

void SelectScene::BuildScene(engine::Scene& /*scene*/) { Build(); }

// The audio player and the dialog manager are shared instances that this scene does not own, so
// what is still playing or open in them is cleared when the scene goes.
void SelectScene::OnDestroy() {
  AudioPlayer::Instance()->ClearAll();
  DialogManager::Instance()->CloseAll();
}

}  // namespace brevo
