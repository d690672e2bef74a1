#include "game/ui/LuckySpinComponent.hpp"

#include "engine/core/Engine.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace brevo::test {
namespace {

// One roll step as heard: the time of its "scatter_1" and the label right after it.
struct RollStep {
  float at;
  std::string label;
};

class LuckySpinTest : public DialogTest {
 protected:
  // Runs frames for that long, noting every step and when the roll closed.
  void Watch(float maxSeconds) {
    for (float t = 0.0f; t < maxSeconds; t += DT) {
      Frames(1, DT);
      elapsed += DT;
      NoteNewSounds();
      if (!dialogs()->HasDialog() && closedAt < 0.0f) closedAt = elapsed;
    }
  }
  // Each "scatter_1" source not seen before is a step. Finished effects leave the player's list, so
  // they are looked for every frame, well within a sound's length.
  void NoteNewSounds() {
    const std::string spin = std::string(AudioPlayer::AUDIO_PREFIX) + "scatter_1";
    for (const auto& effect : AudioPlayer::Instance()->effects) {
      engine::AudioSource* s = effect.Get();
      const AudioData* data = s ? s->gameObject()->GetComponent<AudioData>() : nullptr;
      if (!data || data->name != spin) continue;
      if (std::any_of(heard.begin(), heard.end(), [s](const auto& h) { return h.Get() == s; })) continue;
      heard.emplace_back(s);
      steps.push_back({elapsed, TextOf("Multi")});
    }
  }
  std::string Label() const { return TextOf("Multi"); }

  float elapsed = 0.0f;
  float closedAt = -1.0f;
  std::vector<engine::Handle<engine::AudioSource>> heard;
  std::vector<RollStep> steps;
};

TEST_F(LuckySpinTest, ARollShowsNineRandomValuesThenTheFinalOneForASecondAndCloses) {
  int calls = 0;
  bool closedFirst = false;
  LuckySpinComponent::CreateAndPop(4, {2, 5}, [&] {
    ++calls;
    closedFirst = !dialogs()->HasDialog() && Named("SlotView") == nullptr;
  });
  ASSERT_NE(Named("SlotView"), nullptr) << "the template is loaded by its path alone";
  EXPECT_TRUE(dialogs()->IsTopestDialog(Named("SlotView")));
  NoteNewSounds();  // the first step runs as the roll opens
  Watch(5.0f);

  ASSERT_EQ(steps.size(), 10u) << "ten scatter_1 sounds";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_NEAR(steps[i].at, 0.3f * static_cast<float>(i), 0.03f);
    ASSERT_EQ(steps[i].label.rfind("X", 0), 0u) << steps[i].label;
    const int value = std::stoi(steps[i].label.substr(1));
    if (i < 9) {
      EXPECT_GE(value, 2);
      EXPECT_LE(value, 5);
    } else {
      EXPECT_EQ(steps[i].label, "X4");
    }
  }
  EXPECT_NEAR(closedAt, 3.7f, 0.03f) << "the final value stays for one second";
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(closedFirst) << "the dialog is closed before its creator hears back";
  EXPECT_EQ(Count("DialogClosed"), 1);
}

TEST_F(LuckySpinTest, TheRandomValuesComeFromTheEngineSourceAndCoverTheRange) {
  // Two rolls from the same seed flicker through the same values; over many rolls every value of
  // the range, both ends included, turns up and nothing outside it.
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    engine::Engine::Get().Seed(7);
    steps.clear();
    LuckySpinComponent::CreateAndPop(3, {2, 5}, nullptr);
    NoteNewSounds();
    Watch(4.0f);
    std::vector<std::string> labels;
    for (const RollStep& s : steps) labels.push_back(s.label);
    runs.push_back(labels);
  }
  EXPECT_EQ(runs[0], runs[1]);

  std::vector<int> hits(8, 0);
  for (int roll = 0; roll < 12; ++roll) {
    steps.clear();
    LuckySpinComponent::CreateAndPop(100, {5, 2}, nullptr);  // a reversed range reads smallest first
    NoteNewSounds();
    Watch(4.0f);
    ASSERT_EQ(steps.size(), 10u);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
      const int v = std::stoi(steps[i].label.substr(1));
      ASSERT_TRUE(v >= 2 && v <= 5) << steps[i].label;
      ++hits[static_cast<std::size_t>(v)];
    }
    EXPECT_EQ(steps.back().label, "X100");
  }
  for (int v = 2; v <= 5; ++v) EXPECT_GT(hits[static_cast<std::size_t>(v)], 0) << "X" << v;
}

TEST_F(LuckySpinTest, ARangeWithoutTwoEntriesIsReportedAndShowsTheFinalValueOnly) {
  int calls = 0;
  LuckySpinComponent::CreateAndPop(3, {2}, [&] { ++calls; });
  EXPECT_TRUE(engine::Log::Captured("LuckySpinComponent range needs two entries, got 1"));
  NoteNewSounds();
  Watch(4.0f);
  ASSERT_EQ(steps.size(), 10u);
  for (const RollStep& s : steps) EXPECT_EQ(s.label, "X3");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace brevo::test
