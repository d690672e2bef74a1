/*
 * Runs the number animation frame by frame at a fixed step and reads the count back from the
 * label's text. The fixture puts the Text and the NumberAnimation on one object, and Number()
 * strips the prefix and suffix to get the value shown. The tests cover pace, range and exact end
 * of a count, a second count replacing the first, a count started from the callback, a label that
 * is missing or destroyed, and setup from a template.
 */
#include "game/ui/NumberAnimation.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/boot/GameSetup.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace brevo {
namespace {

// Time moves by this fixed step, so a duration turns into a frame count: 0.8 s at 1/60 s is 48
// frames.
constexpr float DT = 1.0f / 60.0f;
// 0.8 s of 60 fps frames, give or take the last frame's rounding.
constexpr int COUNT_FRAMES = 48;

class NumberAnimationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    engine::Device::SetScreenSize(720, 1280);
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("lblDiamonds", canvas->transform());
    label = go->AddComponent<engine::Text>();
    label->SetText("0");
    anim = go->AddComponent<NumberAnimation>();
    // One frame passes before any count starts, so the tests begin with components already in the
    // scene.
    Frames(1, DT);
  }

  // The number a label shows between prefix and suffix, when that is all it shows.
  static std::optional<long> Number(const std::string& text, const std::string& prefix, const std::string& suffix) {
    // The length is checked first, so prefix and suffix cannot overlap and the subtraction below
    // cannot wrap around.
    if (text.size() < prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
      return std::nullopt;
    }
    const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    // strtol turns an empty string into 0 with nothing left over, which would pass as a real
    // number.
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(digits.c_str(), &end, 10);
    // Text left after the digits is refused: "12.5" stops at the point, so a fraction on the label
    // fails the test.
    if (*end != '\0') return std::nullopt;
    return v;
  }

  engine::Text* label = nullptr;
  NumberAnimation* anim = nullptr;
};

// One count and the texts around it.
struct CountCase {
  int start;
  int end;
  const char* prefix;
  const char* suffix;
};

TEST_F(NumberAnimationTest, CountsInWholeNumbersAndEndsOnTheExactValue) {
  // Upwards, downwards, fewer units than frames, across zero with a multi-byte suffix, and a range
  // of thousands of units a frame.
  const CountCase cases[] = {
      {100, 150, "", ""}, {150, 100, "", ""}, {0, 7, "", ""}, {-20, 30, "x", "级"}, {990, 1000000, "", "+"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " '" << c.prefix << "' '" << c.suffix << "'");
    anim->Init(c.prefix, c.suffix);
    int done = 0;
    anim->PlayNumAnim(c.start, c.end, [&done] { ++done; });
    // Multiplying by the direction lets one comparison serve both ways: a step from 150 to 148
    // gives -2 * -1 = 2.
    const int dir = c.end > c.start ? 1 : -1;
    // Whole units the count moves in one frame at its pace.
    const double pace = std::ceil(std::abs(static_cast<double>(c.end) - c.start) / anim->time * DT);
    long previous = c.start;
    int frames = 0;
    // The limit ends the loop if the callback never comes; the frame check below then fails
    // instead of the test hanging.
    while (done == 0 && frames < 100) {
      Frames(1, DT);
      ++frames;
      const std::optional<long> shown = Number(label->text, c.prefix, c.suffix);
      ASSERT_TRUE(shown.has_value()) << "frame " << frames << ": " << label->text;
      EXPECT_GE((*shown - previous) * dir, 0) << "frame " << frames;
      // From 100 to 150 in 0.8 s the pace is 50 / 0.8 / 60 = 1.04, rounded up to 2. One more unit
      // is allowed for rounding, so a frame may move the number by 3 at most.
      EXPECT_LE(std::abs(*shown - previous), pace + 1) << "frame " << frames;
      EXPECT_GE(*shown, std::min(c.start, c.end));
      EXPECT_LE(*shown, std::max(c.start, c.end));
      previous = *shown;
    }
    EXPECT_EQ(label->text, c.prefix + std::to_string(c.end) + c.suffix);
    EXPECT_NEAR(frames, COUNT_FRAMES, 1);
    EXPECT_FALSE(anim->animing);
    // Idle afterwards: the end value stays and the callback is not called again.
    Frames(30, DT);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(label->text, c.prefix + std::to_string(c.end) + c.suffix);
  }
}

TEST_F(NumberAnimationTest, ASecondCountReplacesTheRunningOne) {
  anim->Init("", "");
  int first = 0, second = 0;
  anim->PlayNumAnim(100, 150, [&first] { ++first; });
  // After 24 of 48 frames the count is near 125, well away from both ends.
  Frames(COUNT_FRAMES / 2, DT);
  const std::optional<long> midway = Number(label->text, "", "");
  ASSERT_TRUE(midway.has_value());
  EXPECT_GT(*midway, 100);
  EXPECT_LT(*midway, 150);

  anim->PlayNumAnim(0, 10, [&second] { ++second; });
  int frames = 0;
  while (second == 0 && frames < 100) {
    Frames(1, DT);
    ++frames;
    const std::optional<long> shown = Number(label->text, "", "");
    ASSERT_TRUE(shown.has_value());
    // The old count was already above 100, so one more value written by it would break this limit.
    EXPECT_LE(*shown, 10) << "frame " << frames;
  }
  // The new count takes its own full time.
  EXPECT_NEAR(frames, COUNT_FRAMES, 1);
  // The first count had about 24 frames left when it was replaced, so 60 more give a stray
  // callback time to show up.
  Frames(60, DT);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(label->text, "10");
}

TEST_F(NumberAnimationTest, TheCallbackMayStartTheNextCount) {
  anim->Init("", "");
  std::vector<std::string> ends;
  anim->PlayNumAnim(100, 150, [this, &ends] {
    ends.push_back(label->text);
    // Begun inside the first count's callback, so the component must be done with its own state
    // before calling back, or it would wipe out this new count.
    anim->PlayNumAnim(150, 200, [this, &ends] { ends.push_back(label->text); });
  });
  // Two counts of 48 frames and ten to spare.
  Frames(2 * COUNT_FRAMES + 10, DT);
  EXPECT_EQ(ends, (std::vector<std::string>{"150", "200"}));
  EXPECT_EQ(label->text, "200");
}

TEST_F(NumberAnimationTest, WithoutALabelTheCountStillEnds) {
  const struct {
    const char* name;
    bool labelFromTheStart;
  } cases[] = {{"no label at all", false}, {"label destroyed mid-count", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = engine::GameObject::Create("lblPlain");
    if (c.labelFromTheStart) go->AddComponent<engine::Text>();
    auto* plain = go->AddComponent<NumberAnimation>();
    // Capture starts before Init, so a complaint from there or from the count itself is caught.
    engine::Log::StartCapture();
    plain->Init("", "");
    int done = 0;
    plain->PlayNumAnim(1, 9, [&done] { ++done; });
    Frames(COUNT_FRAMES / 2, DT);
    // The label goes after 24 frames, halfway through; the 48 that follow are more than the count
    // still needs.
    if (c.labelFromTheStart) engine::DestroyImmediate(go->GetComponent<engine::Text>());
    Frames(COUNT_FRAMES, DT);
    const std::string log = engine::Log::StopCapture();
    EXPECT_EQ(done, 1);
    // The message is expected only when there never was a label; losing it during the count is not
    // reported this way.
    EXPECT_EQ(log.find("no text label on lblPlain") != std::string::npos, !c.labelFromTheStart) << log;
    engine::DestroyImmediate(go);
  }
}

TEST_F(NumberAnimationTest, TemplatesCanPlaceItOnALabel) {
  SetUpGame();
  test::TempDir dir;
  const std::string savedRoot = engine::Resources::root();
  engine::Resources::SetRoot(dir.path().string());
  std::filesystem::create_directories(dir.path() / "Tests");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(dir.file("Tests/Counter.json")) << R"({ "components": [
      { "type": "RectTransform", "sizeDelta": [200, 60] },
      { "type": "Text", "text": "0" },
      { "type": "NumberAnimation", "time": 0.4, "prefix": "+", "suffix": "!" } ] })";
  engine::GameObject* counter = engine::Resources::Instantiate("Tests/Counter");
  // The root is shared by all loads, so it is put back before the assertions, which may leave the
  // test early.
  engine::Resources::SetRoot(savedRoot);
  ASSERT_NE(counter, nullptr);
  auto* fromTemplate = counter->GetComponent<NumberAnimation>();
  ASSERT_NE(fromTemplate, nullptr);
  // Started without Init, it finds its label by itself and keeps the template's texts.
  int done = 0;
  fromTemplate->PlayNumAnim(5, 25, [&done] { ++done; });
  // The template's 0.4 s is 24 frames, and one more covers rounding.
  Frames(COUNT_FRAMES / 2 + 1, DT);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(counter->GetComponent<engine::Text>()->text, "+25!");
}

}  // namespace
}  // namespace brevo
