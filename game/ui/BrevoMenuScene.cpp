/*
 * Builds the home scene in code instead of loading it from a template. Build makes the canvas, the
 * background and the portrait area, then the BrevoMainHome component, and passes that to the
 * builders whose buttons call it. The debug button and the promotion block are created only when
 * their conditions hold at that moment, so a later change shows only when the scene is built
 * again.
 */
#include "game/ui/BrevoMenuScene.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AppsMan.hpp"
#include "game/ui/BrevoMainHome.hpp"
#include "game/ui/DiamondsComponent.hpp"
#include "game/ui/ImportComponent.hpp"
#include "game/ui/NativeAdsComponent.hpp"
#include "game/ui/PlayerOtherComponent.hpp"
#include "game/ui/SceneUi.hpp"
#include "game/util/Utils.hpp"

namespace brevo {
namespace {

using namespace scene_ui;

// Anchors are fractions of the parent, with y running upwards, and the positions passed with them
// are offsets from that point. Hence the logo at +400 lies above the centre, and the top bar at
// -80 hangs below the upper edge.
const glm::vec2 CENTRE{0.5f, 0.5f};
const glm::vec2 TOP{0.5f, 1.0f};
const glm::vec2 TOP_LEFT{0.0f, 1.0f};

void BuildTitle(engine::GameObject* canvas) {
  engine::Text* logo = TermLabel(Rect("Logo", canvas, CENTRE, {0.0f, 400.0f}, {640.0f, 150.0f}), "logo_title", 120);
  logo->outline = 6;
  logo->color = {1.0f, 0.8f, 0.2f, 1.0f};
  engine::GameObject* blade = Rect("Blade", canvas, CENTRE, {0.0f, 130.0f}, {300.0f, 300.0f});
  // The skin id is read once, during the build, for this picture and again for the icon on the
  // skin button.
  Utils::UpdateSkin(blade->AddComponent<engine::Image>(), PlayerMan::Instance()->GetCurrentSkinId());
}

void BuildButtons(BrevoMainHome* home, engine::GameObject* canvas) {
  engine::GameObject* start = Rect("Start", canvas, CENTRE, {0.0f, -140.0f}, {400.0f, 130.0f});
  Sprite(start, "UI", "btn_green");
  TermLabel(start, "start_title", 60);
  // Taps are bound straight to the component's method here, so home must exist before the buttons
  // are built.
  OnTap(start, home, &BrevoMainHome::StartClicked);

  engine::GameObject* skin = Rect("Skin", canvas, CENTRE, {0.0f, -300.0f}, {320.0f, 110.0f});
  Sprite(skin, "UI", "btn_yellow");
  Utils::UpdateSkin(Rect("Icon", skin, {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f})->AddComponent<engine::Image>(),
                    PlayerMan::Instance()->GetCurrentSkinId());
  engine::Text* label = TermLabel(Rect("Label", skin, CENTRE, {40.0f, 0.0f}, {220.0f, 100.0f}), "skins_title", 48);
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  OnTap(skin, home, &BrevoMainHome::SkinClicked);
}

void BuildTopBar(BrevoMainHome* home, engine::GameObject* canvas) {
  engine::GameObject* top = Rect("TopUI", canvas, TOP, {0.0f, -80.0f}, {720.0f, 120.0f});
  // The icon and the count are both anchored to the bar's right edge, at -80 and -230, so they
  // keep their distance from each other whatever the bar's width.
  Sprite(Rect("Diamond", top, {1.0f, 0.5f}, {-80.0f, 0.0f}, {60.0f, 60.0f}), "UI", "diamond_2");
  engine::GameObject* count = Rect("DiamondCount", top, {1.0f, 0.5f}, {-230.0f, 0.0f}, {220.0f, 60.0f});
  engine::Text* balance = Label(count, "0", 40);
  // Right alignment lets a longer balance grow to the left, away from the diamond icon beside it.
  balance->alignment = engine::TextAnchor::MiddleRight;
  // Hands the label to the component that looks after the balance; the "0" above is only its
  // starting text.
  count->AddComponent<DiamondsComponent>()->lblDiamond = balance;
  // Everything below is for debug runs only, so an element meant for all players has to be added
  // above this return.
  if (!AppState::Instance()->debug) return;
  engine::GameObject* clear = Rect("Clear", top, {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 60.0f});
  Sprite(clear, "UI", "btn_grey");
  TermLabel(clear, "clear_title", 28);
  OnTap(clear, home, &BrevoMainHome::ClearClicked);
}

// The promoted game's icon and the play-another button, offered only with cross promotion on.
void BuildPromotion(engine::GameObject* canvas) {
  if (!AppsMan::Instance()->IsCrossOpened()) return;
  engine::GameObject* cross = Rect("Import", canvas, TOP_LEFT, {90.0f, -220.0f}, {120.0f, 120.0f});
  // The component and the image it uses as its icon sit on the same object, which also takes the
  // tap.
  auto* import = cross->AddComponent<ImportComponent>();
  import->icon = cross->AddComponent<engine::Image>();
  OnTap(cross, import, &ImportComponent::ClickIcon);

  engine::GameObject* other = Rect("PlayOther", canvas, TOP_LEFT, {90.0f, -350.0f}, {140.0f, 60.0f});
  Sprite(other, "UI", "btn_blue");
  TermLabel(other, "more_games_title", 28);
  // This is the component behind the button, not the player's profile.
  auto* player = other->AddComponent<PlayerOtherComponent>();
  player->excludeAppName = AppName::Brevo;
  OnTap(other, player, &PlayerOtherComponent::PlayOtherClicked);
}

}  // namespace

BrevoMainHome* BrevoMenuScene::Build() {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::Canvas>();
  // The background fills the whole window; the controls keep to the portrait middle.
  engine::GameObject* bg = Fill("Bg", root);
  Sprite(bg, "UI", "home_bg");
  engine::GameObject* canvas = Portrait(root);

  // Created before the builders run, since they bind its methods, and as an object of its own
  // rather than under the canvas.
  auto* home = engine::GameObject::Create("MainHome")->AddComponent<BrevoMainHome>();
  // Gives BrevoMainHome::Start the background to enlarge on a tablet; left unset, that step would
  // be passed over silently.
  home->bg = bg;
  BuildTopBar(home, canvas);
  BuildTitle(canvas);
  BuildButtons(home, canvas);
  BuildPromotion(canvas);
  engine::GameObject::Create("NativeAds")->AddComponent<NativeAdsComponent>()->offsetY = NATIVE_OFFSET_Y;
  return home;
}

void BrevoMenuScene::BuildScene(engine::Scene& /*scene*/) { Build(); }

}  // namespace brevo
