// Every dialog template, opened over the game view at phone, landscape, square and full-HD window
// sizes: each showing button lies wholly on the window and no two overlap. The templates are
// found on disk, so a dialog added later is covered without a line here; the ones the game opens
// with data of their own are opened through their real CreateAndPop.
#include "engine/assets/Resources.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/boot/DialogPreview.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BrevoResultComponent.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace brevo {
namespace {

struct WindowSize {
  int w, h;
};

// A dialog template is a template of a Prefabs folder whose root fills the canvas (anchors
// 0,0 to 1,1), or any template there named ...View. Paths as Resources takes them.
std::vector<std::string> DialogTemplates() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  const fs::path root(engine::Resources::root());
  for (const fs::path& folder : {root / "Prefabs", root / "Brevo" / "Prefabs"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      bool fills = false;
      if (j.is_object() && j.contains("components") && j["components"].is_array()) {
        for (const auto& c : j["components"]) {
          fills = fills || (c.value("type", "") == "RectTransform" && c.value("anchorMin", nlohmann::json()) ==
                                                                          nlohmann::json::array({0, 0}) &&
                            c.value("anchorMax", nlohmann::json()) == nlohmann::json::array({1, 1}));
        }
      }
      const std::string stem = entry.path().stem().string();
      const bool view = stem.size() > 4 && stem.ends_with("View");
      if (!fills && !view) continue;
      out.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The template's name, as its previews are named.
std::string NameOf(const std::string& templatePath) {
  return templatePath.substr(templatePath.rfind('/') + 1);
}

class DialogLayoutTest : public test::GameScreenTest, public ::testing::WithParamInterface<WindowSize> {
 public:
  DialogLayoutTest() {
    windowW = GetParam().w;
    windowH = GetParam().h;
  }

 protected:
  // A button a player can see: showing, not faded out, not clipped away by a mask or scroll view.
  // Its visible part on the window, or nullopt.
  static std::optional<engine::Rect2D> Visible(engine::Button* b) {
    engine::GameObject* go = b->gameObject();
    if (!go->activeInHierarchy() || !b->isActiveAndEnabled()) return std::nullopt;
    engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    for (engine::GameObject* p = go; p; p = p->parentObject()) {
      if (const auto* g = p->GetComponent<engine::CanvasGroup>(); g && g->isActiveAndEnabled() && g->alpha <= 0.0f) {
        return std::nullopt;
      }
      const auto* sv = p->GetComponent<engine::ScrollView>();
      const bool clips = p->GetComponent<engine::RectMask>() || (sv && sv->isActiveAndEnabled() && sv->clipContent);
      if (p == go || !clips) continue;
      const engine::Rect2D c = engine::RectTransform::Of(p)->ScreenRect();
      const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
      const float x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
      if (x1 <= x0 || y1 <= y0) return std::nullopt;
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
  }
  static bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* p = b->parentObject(); p; p = p->parentObject()) {
      if (p == a) return true;
    }
    return false;
  }

  // The buttons of the topmost dialog: inside the window (a pixel of rounding allowed) and apart.
  void ExpectButtonsFit(const std::string& what) {
    const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
    ASSERT_FALSE(open.empty()) << what << " did not open";
    engine::GameObject* top = open.back();
    const Box window = WholeWindow();
    struct Seen {
      engine::GameObject* go;
      engine::Rect2D r;
    };
    std::vector<Seen> seen;
    // The bottom banner is drawn over the interface; nothing a player must press may lie under it.
    std::optional<engine::Rect2D> banner;
    if (const DesktopSdk* sdk = DesktopSdk::Active(); sdk && sdk->bannerShown()) {
      banner = DesktopSdkPresenter::BannerRect(window.w, window.h);
    }
    // The dialog's panel too: the banner may not hide its foot.
    if (engine::GameObject* panel = Below(top, "Panel"); panel && banner && panel->activeInHierarchy()) {
      const engine::Rect2D p = engine::RectTransform::Of(panel)->ScreenRect();
      EXPECT_LE(p.y + p.h, banner->y + 1.0f) << what << " Panel lies partly under the banner";
    }
    for (engine::Button* b : top->GetComponentsInChildren<engine::Button>(false)) {
      const std::optional<engine::Rect2D> r = Visible(b);
      if (!r) continue;
      const std::string name = what + " " + b->gameObject()->name();
      EXPECT_GE(r->x, -1.0f) << name;
      EXPECT_GE(r->y, -1.0f) << name;
      EXPECT_LE(r->x + r->w, window.w + 1.0f) << name << " leaves the window on the right";
      EXPECT_LE(r->y + r->h, window.h + 1.0f) << name << " leaves the window at the bottom";
      if (banner) {
        EXPECT_LE(r->y + r->h, banner->y + 1.0f) << name << " lies under the banner";
      }
      for (const Seen& other : seen) {
        if (IsAncestor(other.go, b->gameObject()) || IsAncestor(b->gameObject(), other.go)) continue;
        const float ox = std::min(r->x + r->w, other.r.x + other.r.w) - std::max(r->x, other.r.x);
        const float oy = std::min(r->y + r->h, other.r.y + other.r.h) - std::max(r->y, other.r.y);
        EXPECT_FALSE(ox > 1.0f && oy > 1.0f) << name << " overlaps " << other.go->name();
      }
      seen.push_back({b->gameObject(), *r});
    }
  }

  std::string SizeName() const { return std::to_string(windowW) + "x" + std::to_string(windowH); }
};

TEST_P(DialogLayoutTest, EveryButtonOfEveryDialogLiesOnTheWindowAndApartFromTheOthers) {
  const std::vector<std::string> templates = DialogTemplates();
  ASSERT_GE(templates.size(), 14u) << "the dialog templates were not found under " << engine::Resources::root();
  // Every preview opens a template found here: a renamed template would leave its preview behind.
  for (const std::string& preview : DialogPreview::Names()) {
    const bool found = std::any_of(templates.begin(), templates.end(), [&preview](const std::string& path) {
      const std::vector<std::string> of = DialogPreview::OfTemplate(NameOf(path));
      return std::find(of.begin(), of.end(), preview) != of.end();
    });
    EXPECT_TRUE(found) << "the preview " << preview << " opens no dialog template found on disk";
  }
  for (const std::string& path : templates) {
    // The dialogs the game fills with data are opened as their previews open them, through their
    // real CreateAndPop (each look of the template); any other as it stands, as the dialog
    // manager shows any dialog.
    using Opener = std::function<void()>;
    std::vector<Opener> ways;
    for (const std::string& preview : DialogPreview::OfTemplate(NameOf(path))) {
      ways.push_back([preview] { DialogPreview::Open(preview); });
    }
    if (ways.empty()) {
      ways.push_back([path] {
        if (engine::GameObject* go = engine::Resources::Instantiate(path)) {
          DialogManager::Instance()->Popup(go, DialogManager::Params{{DialogManager::WITHOUT_ANIM, "true"}});
        }
      });
    }
    for (std::size_t i = 0; i < ways.size(); ++i) {
      const std::string what = path + (ways.size() > 1 ? "#" + std::to_string(i + 1) : "") + " at " + SizeName();
      SCOPED_TRACE(what);
      // The game view shows the bottom banner before any dialog; a reward popup closing takes it
      // away again, so each dialog here starts with it showing, as over the game view.
      AdsManager::Instance()->ShowBannerAd("bottom");
      ASSERT_TRUE(DesktopSdk::Active() && DesktopSdk::Active()->bannerShown());
      ways[i]();
      RunFor(0.5f, DT);
      if (!DialogManager::Instance()->HasDialog()) continue;  // a template that is no dialog (a tip, a diamond)
      ExpectButtonsFit(what);
      if (windowW == 540 || windowW == 1280) {
        Shot("layout_" + std::filesystem::path(path).filename().string() + (i > 0 ? std::to_string(i + 1) : "") +
             "_" + SizeName());
      }
      DialogManager::Instance()->CloseAll();
      Frames(2, DT);
    }
  }
}

// The game view's own controls before a run: inside the window, in the portrait middle, apart.
TEST_P(DialogLayoutTest, TheStartScreensControlsLieInThePortraitMiddleAndApart) {
  const engine::Canvas* canvas = engine::Canvas::Of(view->canvas.Get());
  ASSERT_NE(canvas, nullptr);
  const float s = canvas->scaleFactor();
  const float middleW = std::min(static_cast<float>(windowW), engine::Canvas::REFERENCE_WIDTH * s);
  const float left = (static_cast<float>(windowW) - middleW) / 2.0f;
  ASSERT_TRUE(DesktopSdk::Active() && DesktopSdk::Active()->bannerShown()) << "the game view shows the banner";
  std::vector<std::pair<std::string, engine::Rect2D>> placed;
  for (engine::GameObject* go : {view->ndTopUI.Get(), view->ndSkin.Get(), view->ndUpgrades.Get(),
                                 view->ndLevelStep.Get(), view->tapToStart.Get(), view->logo.Get()}) {
    ASSERT_NE(go, nullptr);
    if (!go->activeInHierarchy()) continue;
    const engine::Rect2D r = engine::RectTransform::Of(go)->ScreenRect();
    EXPECT_GE(r.x, left - 1.0f) << go->name() << " at " << SizeName();
    EXPECT_LE(r.x + r.w, left + middleW + 1.0f) << go->name() << " at " << SizeName();
    EXPECT_GE(r.y, -1.0f) << go->name();
    EXPECT_LE(r.y + r.h, windowH + 1.0f) << go->name();
    if (const DesktopSdk* sdk = DesktopSdk::Active(); sdk && sdk->bannerShown()) {
      EXPECT_LE(r.y + r.h, DesktopSdkPresenter::BannerRect(windowW, windowH).y + 1.0f)
          << go->name() << " lies under the banner at " << SizeName();
    }
    for (const auto& [name, o] : placed) {
      const float ox = std::min(r.x + r.w, o.x + o.w) - std::max(r.x, o.x);
      const float oy = std::min(r.y + r.h, o.y + o.h) - std::max(r.y, o.y);
      EXPECT_FALSE(ox > 1.0f && oy > 1.0f) << go->name() << " overlaps " << name << " at " << SizeName();
    }
    placed.emplace_back(go->name(), r);
  }
  Shot("layout_start_" + SizeName());

  // A tap on the drawn settings button opens the settings: touches hit what is drawn.
  TapOn(view->ndSetting.Get());
  RunFor(0.5f, DT);
  ASSERT_TRUE(DialogManager::Instance()->HasDialog()) << "the settings button did not take the tap";
  ExpectButtonsFit("settings opened by a tap");
  Shot("layout_settings_" + SizeName());
  DialogManager::Instance()->CloseAll();
  BrevoResultComponent::CreateAndPop(true, 3, 12, 2.0f, nullptr);
  RunFor(0.5f, DT);
  Shot("layout_result_" + SizeName());
}

// The player drags the window from portrait to landscape while the game runs: the next frames
// are drawn and laid out at the new size, and taps land on the controls where they now are.
using DialogLayoutResizeTest = test::GameScreenTest;
TEST_F(DialogLayoutResizeTest, AWindowResizedWhileRunningIsLaidOutAnewAndTakesTapsWhereItDraws) {
  engine::Window::SetSize(1280, 720);
  Frames(3, DT);
  ASSERT_EQ(engine::Window::DrawableWidth(), 1280);
  ASSERT_EQ(engine::Window::DrawableHeight(), 720);
  const engine::Rect2D top = engine::RectTransform::Of(view->ndTopUI.Get())->ScreenRect();
  EXPECT_NEAR(top.x + top.w / 2, 640.0f, 1.0f) << "the top bar in the middle of the wide window";
  EXPECT_NEAR(top.w, 720.0f * 720.0f / 1280.0f, 1.0f) << "at the scale of the window's height";
  TapOn(view->ndSetting.Get());
  RunFor(0.5f, DT);
  EXPECT_TRUE(DialogManager::Instance()->HasDialog()) << "the settings button took the tap at its new place";

  // Never smaller than the interface is laid out for.
  engine::Window::SetMinimumSize(engine::Window::MIN_WIDTH, engine::Window::MIN_HEIGHT);
  engine::Window::SetSize(200, 150);
  Frames(2, DT);
  EXPECT_EQ(engine::Window::DrawableWidth(), engine::Window::MIN_WIDTH);
  EXPECT_EQ(engine::Window::DrawableHeight(), engine::Window::MIN_HEIGHT);
  // The minimum stays with the window; tests after this one draw into windows of their own.
  TearDown();
  engine::Window::Close();
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogLayoutTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}, WindowSize{720, 720},
                                           WindowSize{1920, 1080}, WindowSize{900, 600}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace brevo
