// The run as a player sees it, drawn for real with the shipped levels and blades: the face of the
// gear shows in the skin's colours, the road ahead stays in view, and every kind of hazard stands out
// from the road in a warning colour. The pictures are kept as screens/skin_L<level>_S<skin>.png and
// screens/hazard_<kind>.png (scripts/skin-shots.sh collects them).
#include "engine/assets/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/data/ConfigMan.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/AutoPlayer.hpp"
#include "game/play/GameStep.hpp"
#include "game/play/models/GearStyle.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/game/ScreenFixture.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brevo {
namespace {

constexpr float GEAR_RADIUS = 0.5f;  // the blade's tooth tips
constexpr int CHANGED = 40;          // summed channel difference that counts as another pixel

// The hazards a level lays out, by the name stem its objects carry ("Saw3", "Lift1").
const char* const HAZARDS[] = {"Saw", "Spikes", "Wall", "Lift", "Rotator"};

struct Frame {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  glm::ivec3 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

// What an object adds to the picture: the pixels that change when it is hidden.
struct Footprint {
  int pixels = 0;
  int top = 1 << 30;       // highest changed row
  glm::dvec3 sum{0.0};     // colour of the changed pixels as drawn with the object
  int warning = 0;         // changed pixels in a warning colour
  glm::vec3 mean() const { return pixels ? glm::vec3(sum / static_cast<double>(pixels)) : glm::vec3(0.0f); }
};

// Red, orange and yellow: much more red than blue, and bright. The road is blue-grey.
bool WarningColour(const glm::ivec3& c) { return c.r >= 150 && c.r - c.b >= 90; }

// How closely two colours share a hue: the cosine between their offsets from grey.
float HueMatch(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 da = a - glm::vec3((a.r + a.g + a.b) / 3.0f);
  const glm::vec3 db = b - glm::vec3((b.r + b.g + b.b) / 3.0f);
  const float la = glm::length(da), lb = glm::length(db);
  return la > 1e-3f && lb > 1e-3f ? glm::dot(da, db) / (la * lb) : 0.0f;
}

// A level object of this kind: its name is the kind's stem and a number ("Saw3", "Step10").
bool IsHazard(const std::string& name, const std::string& kind) {
  if (name.size() <= kind.size() || name.compare(0, kind.size(), kind) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kind.size()), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

class RunLookTest : public test::GameScreenTest {
 protected:
  BrevoGameView* View() { return BrevoGameView::InScene(&engine().scenes().activeScene()); }
  engine::GameObject* Blade() { return View() ? View()->player.Get() : nullptr; }
  engine::Camera* Cam() {
    engine::GameObject* c = View() ? View()->camera.Get() : nullptr;
    return c ? c->GetComponent<engine::Camera>() : nullptr;
  }

  // The level with `skin` worn and the bot playing, up to the first frame of its run.
  void StartRun(int level, int skin) {
    PlayerMan::Instance()->SetClaimedSkin(skin);
    PlayerMan::Instance()->SetCurrentSkinId(skin);
    AutoPlayer::Options options;
    options.firstLevel = options.lastLevel = level;
    AutoPlayer::Install(options)->output = [](const std::string&) {};
    for (int i = 0; i < 1200 && !(View() && View()->gameStep() == GameStep::Start &&
                                  PlayerMan::Instance()->GetLevel() == level);
         ++i) {
      Frames(1, DT);
    }
    ASSERT_NE(View(), nullptr);
    ASSERT_EQ(View()->gameStep(), GameStep::Start) << "level " << level << " never started";
    ASSERT_EQ(PlayerMan::Instance()->GetLevel(), level);
  }

  Frame Read() {
    Frame f;
    f.px = engine::Renderer::Get().ReadPixels(f.w, f.h);
    return f;
  }

  // Draws the same moment twice, no frame stepped between, with `go` and without it; counted
  // inside the rectangle its drawn bounds cover.
  Footprint FootprintOf(engine::GameObject* go) {
    engine::Renderer::Get().RenderFrame();
    const Frame with = Read();
    go->SetActive(false);
    engine::Renderer::Get().RenderFrame();
    const Frame without = Read();
    go->SetActive(true);
    engine::Renderer::Get().RenderFrame();
    Footprint fp;
    if (with.w == 0 || with.px.size() != without.px.size()) return fp;
    const Box area = ScreenBox(go);
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, with.h); ++y) {
      for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, with.w); ++x) {
        const glm::ivec3 a = with.At(x, y), b = without.At(x, y);
        const glm::ivec3 d = glm::abs(a - b);
        if (d.r + d.g + d.b < CHANGED) continue;
        ++fp.pixels;
        fp.top = std::min(fp.top, y);
        fp.sum += glm::dvec3(a);
        if (WarningColour(a)) ++fp.warning;
      }
    }
    return fp;
  }

  // The window rectangle that the drawn bounds of `go` and everything below it cover.
  Box ScreenBox(engine::GameObject* go) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(false)) {
      const engine::Bounds b = r->bounds();
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        const glm::vec3 s = Cam()->WorldToScreenPoint(corner);
        if (s.z <= 0.0f) continue;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
      }
    }
    if (lo.x > hi.x) return {};
    return {static_cast<int>(lo.x) - 2, static_cast<int>(lo.y) - 2, static_cast<int>(hi.x - lo.x) + 5,
            static_cast<int>(hi.y - lo.y) + 5};
  }

  // How far ahead of the blade an object stands, along the way the camera looks.
  float Ahead(engine::GameObject* go) {
    return go->transform()->position().z - Blade()->transform()->position().z;
  }
  bool OnScreen(const glm::vec3& world) {
    const glm::vec3 s = Cam()->WorldToScreenPoint(world);
    return s.z > 0.0f && s.x >= 0.0f && s.x < W && s.y >= 0.0f && s.y < H;
  }

  // The level's hazards of the given kinds (all kinds when none are given), wherever they are.
  std::vector<engine::GameObject*> Hazards(const std::vector<std::string>& kinds) {
    std::vector<engine::GameObject*> out;
    engine::GameObject* level = View() ? View()->ndLevel.Get() : nullptr;
    if (!level) return out;
    std::vector<engine::GameObject*> open{level};
    while (!open.empty()) {
      engine::GameObject* go = open.back();
      open.pop_back();
      for (const auto& child : go->children()) {
        bool match = false;
        for (const char* k : HAZARDS) {
          const bool wanted = kinds.empty() || std::find(kinds.begin(), kinds.end(), k) != kinds.end();
          match = match || (wanted && IsHazard(child->name(), k));
        }
        if (match && child->activeInHierarchy()) {
          out.push_back(child.get());
        } else {
          open.push_back(child.get());
        }
      }
    }
    return out;
  }

  // Runs until a hazard of one of `kinds` (any, when none) stands `near`..`far` ahead in view;
  // nullptr when the run ends or `seconds` pass first.
  engine::GameObject* RunUntilAhead(const std::vector<std::string>& kinds, float near, float far, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
      if (!View() || View()->gameStep() != GameStep::Start) return nullptr;
      for (engine::GameObject* h : Hazards(kinds)) {
        const float ahead = Ahead(h);
        if (ahead >= near && ahead <= far && OnScreen(h->transform()->position())) return h;
      }
      Frames(1, DT);
    }
    return nullptr;
  }

  // The first shipped level that lays out a hazard of this kind, 0 when none does.
  static int FirstLevelWith(const std::string& kind) {
    for (int n = 1; n <= ConfigMan::Instance()->GetMaxLevel(); ++n) {
      const auto doc = engine::Resources::LoadJson("Brevo/Prefabs/Levels/Level " + std::to_string(n));
      if (!doc || !doc->contains("children")) continue;
      for (const auto& child : (*doc)["children"]) {
        if (IsHazard(child.value("name", std::string()), kind)) return n;
      }
    }
    return 0;
  }
};

struct ShotCase {
  int level;
  int skin;
};

// Three skins of different colours and tooth shapes on early and late levels.
TEST_F(RunLookTest, TheGearShowsItsFaceInTheSkinsColoursAndTheRoadAheadStaysInView) {
  const int skins[] = {5, 8, 20};
  std::vector<ShotCase> cases;
  for (int level : {1, 10, 25, 40}) {
    if (level > ConfigMan::Instance()->GetMaxLevel()) continue;
    for (int skin : skins) cases.push_back({level, skin});
  }
  ASSERT_GE(cases.size(), 6u);
  const std::vector<SkinLook> looks = ModelLibrary::SkinLooks();
  for (const ShotCase& c : cases) {
    const std::string name = "skin_L" + std::to_string(c.level) + "_S" + std::to_string(c.skin);
    SCOPED_TRACE(name);
    StartRun(c.level, c.skin);
    if (HasFatalFailure()) return;
    // A moment with a hazard coming up, as a player meets it; a level without one early on is
    // taken a second and a half into its run.
    RunUntilAhead({}, 5.0f, 8.0f, 1.5f);
    ASSERT_EQ(View()->gameStep(), GameStep::Start);
    engine::GameObject* gear = View()->ndGear.Get();
    ASSERT_NE(gear, nullptr);
    const Footprint fp = FootprintOf(gear);
    Shot(name);

    // The face of a disc turned square to the camera would cover pi r^2 (less the gaps between
    // its teeth); edge on it covers a fifth or less. Seen at a slant, over a third of it shows.
    const glm::vec3 centre = gear->transform()->position();
    const glm::vec3 up = View()->camera->transform()->up();
    const glm::vec3 c0 = Cam()->WorldToScreenPoint(centre), c1 = Cam()->WorldToScreenPoint(centre + up * GEAR_RADIUS);
    const float r = glm::length(glm::vec2(c1) - glm::vec2(c0));
    ASSERT_GT(r, 20.0f) << "the blade is too small to make out";
    const float faceShown = static_cast<float>(fp.pixels) / (glm::pi<float>() * r * r);
    EXPECT_GE(faceShown, 0.35f) << fp.pixels << " pixels of the gear for a face of radius " << r;

    const auto look = std::find_if(looks.begin(), looks.end(), [&](const SkinLook& s) { return s.id == c.skin; });
    ASSERT_NE(look, looks.end());
    EXPECT_GE(HueMatch(fp.mean(), glm::vec3(look->color)), 0.8f)
        << "the gear shows " << fp.mean().r << "," << fp.mean().g << "," << fp.mean().b << " for skin colour "
        << look->color.r << "," << look->color.g << "," << look->color.b;

    // The road 12 units ahead shows above the blade, not behind it.
    const glm::vec3 bladeAt = Blade()->transform()->position();
    const glm::vec3 roadAhead(bladeAt.x, 0.0f, bladeAt.z + 12.0f);
    ASSERT_TRUE(OnScreen(roadAhead)) << "the road 12 units ahead is out of the picture";
    EXPECT_LT(Cam()->WorldToScreenPoint(roadAhead).y, static_cast<float>(fp.top) - 20.0f)
        << "the blade hides the road ahead";
  }
}

// Each kind of hazard, met on the first level that has one, coming up in view.
TEST_F(RunLookTest, EveryKindOfHazardStandsOutFromTheRoadInAWarningColour) {
  std::map<int, std::vector<std::string>> byLevel;
  for (const char* kind : HAZARDS) {
    const int level = FirstLevelWith(kind);
    ASSERT_GT(level, 0) << "no level has a " << kind;
    byLevel[level].push_back(kind);
  }
  for (const auto& [level, kinds] : byLevel) {
    StartRun(level, 1);
    if (HasFatalFailure()) return;
    // In the order the run meets them.
    std::vector<std::string> left = kinds;
    while (!left.empty()) {
      SCOPED_TRACE("level " + std::to_string(level));
      engine::GameObject* hazard = RunUntilAhead(left, 4.0f, 9.0f, 60.0f);
      ASSERT_NE(hazard, nullptr) << "never came up in view: " << left.front();
      const auto kind = std::find_if(left.begin(), left.end(), [&](const std::string& k) { return IsHazard(hazard->name(), k); });
      ASSERT_NE(kind, left.end());
      SCOPED_TRACE(*kind);
      const Footprint fp = FootprintOf(hazard);
      Shot("hazard_" + *kind);
      ASSERT_GT(fp.pixels, 300) << "too small to see";
      EXPECT_GE(static_cast<float>(fp.warning) / static_cast<float>(fp.pixels), 0.4f)
          << fp.warning << " of " << fp.pixels << " pixels in a warning colour; mean " << fp.mean().r << ","
          << fp.mean().g << "," << fp.mean().b;
      left.erase(kind);
    }
  }
}

// The multiplier steps lie on the road that runs on under them: where a step is drawn, the step
// wins every pixel, with no streaks of road showing through it.
TEST_F(RunLookTest, TheMultiplierStepsHideTheRoadUnderThem) {
  StartRun(1, 1);
  if (HasFatalFailure()) return;
  std::vector<engine::GameObject*> steps, road;
  std::vector<engine::GameObject*> open{View()->ndLevel.Get()};
  while (!open.empty()) {
    engine::GameObject* go = open.back();
    open.pop_back();
    for (const auto& child : go->children()) {
      const std::string& n = child->name();
      if (IsHazard(n, "Step")) {
        steps.push_back(child.get());
      } else if (IsHazard(n, "Road") || IsHazard(n, "Bend")) {
        road.push_back(child.get());
      } else {
        open.push_back(child.get());
      }
    }
  }
  const auto first = std::find_if(steps.begin(), steps.end(), [](engine::GameObject* s) { return s->name() == "Step1"; });
  ASSERT_NE(first, steps.end());
  // Run on until the first step is a few units ahead, the later ones stretching away behind it.
  for (int i = 0; i < 60 * 60 && View()->gameStep() == GameStep::Start && Ahead(*first) > 4.0f; ++i) Frames(1, DT);
  ASSERT_EQ(View()->gameStep(), GameStep::Start);
  ASSERT_LE(Ahead(*first), 4.0f) << "the steps never came up";

  auto draw = [&](bool withSteps, bool withRoad) {
    for (engine::GameObject* s : steps) s->SetActive(withSteps);
    for (engine::GameObject* r : road) r->SetActive(withRoad);
    engine::Renderer::Get().RenderFrame();
    return Read();
  };
  const Frame both = draw(true, true), stepsOnly = draw(true, false), neither = draw(false, false);
  draw(true, true);
  Shot("steps_on_road");
  ASSERT_EQ(both.px.size(), stepsOnly.px.size());
  int stepPixels = 0, roadThrough = 0;
  // Only the steps' tops: a band down the middle (at the road's edges its rails rightly cover the
  // steps' sides), above the first step's near edge (the road rightly covers its front face).
  const engine::Bounds first3d = (*first)->GetComponentInChildren<engine::MeshRenderer>()->bounds();
  const float nearEdge = Cam()->WorldToScreenPoint({first3d.center.x, first3d.max().y, first3d.min().z}).y;
  for (int y = 0; y < std::min(both.h, static_cast<int>(nearEdge) - 2); ++y) {
    for (int x = both.w * 9 / 20; x < both.w * 11 / 20; ++x) {
      const glm::ivec3 d = glm::abs(stepsOnly.At(x, y) - neither.At(x, y));
      if (d.r + d.g + d.b < CHANGED) continue;  // no step here
      ++stepPixels;
      const glm::ivec3 e = glm::abs(both.At(x, y) - stepsOnly.At(x, y));
      if (e.r + e.g + e.b >= CHANGED) ++roadThrough;
    }
  }
  ASSERT_GT(stepPixels, 1000);
  EXPECT_LE(roadThrough, stepPixels / 50) << roadThrough << " of " << stepPixels << " step pixels show the road";
}

}  // namespace
}  // namespace brevo
