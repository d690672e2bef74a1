/*
 * Plays short generated tones through AudioSource and checks both what the component reports and
 * what reaches the mix. The state tests run twice, once with OpenAL advanced by the engine's
 * frames and once silent, so both must agree on when a sound starts, pauses and ends. The mix
 * tests use only the frame-driven output and judge loudness by the highest sample in the captured
 * data. Each test writes its tones into a temporary resource folder and opens the output before it
 * creates a source. Time moves only by running frames, so durations are counted in frames of 1/60
 * s.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using engine::AudioClip;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;

// A 0.1 s tone (4410 frames at 44.1 kHz): six frames of 1/60 s.
constexpr float CLIP_SECONDS = 0.1f;

void WriteTone(const std::string& file, float seconds, int channels = 1) {
  engine::WavData d;
  d.sampleRate = 44100;
  d.channels = channels;
  d.bitsPerSample = 16;
  // Adding 0.5 rounds to the nearest frame instead of cutting off, so 0.1 s gives 4410 frames even
  // if the float product lands slightly below.
  const int frames = static_cast<int>(seconds * 44100.0f + 0.5f);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / 44100.0));
    for (int c = 0; c < channels; ++c) {
      // Samples are stored low byte first, as WAV requires. Going through the unsigned type gives
      // negative values a defined bit pattern: -2 becomes 0xFFFE and is written as FE, FF.
      d.pcm.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFF));
      d.pcm.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
    }
  }
  const auto bytes = d.Encode();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// OpenAL fades a stopped or paused sound out over the next mix and dithers its 16-bit output, so
// "quiet" is a peak below this rather than exactly zero.
constexpr int QUIET = 50;

// Works on absolute values, so a negative swing counts as much as a positive one. No samples at
// all give 0, so a quiet result alone does not prove that anything was mixed.
int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Sounds in a temporary resource folder, played through the output under test.
class SoundFixture : public brevo::test::EngineTest {
 protected:
  // The tones have to be on disk before a test calls Source, which loads its clip by name from
  // this root.
  void OpenWith(AudioOutput output) {
    engine::Resources::SetRoot(dir.path().string());
    WriteTone(dir.file("tone.wav"), CLIP_SECONDS);
    WriteTone(dir.file("stereo.wav"), CLIP_SECONDS, 2);
    AudioSystem::Get().Open(output);
  }
  void TearDown() override {
    // The resource root is shared state and outlives the fixture, so it is set back for the tests
    // that follow.
    engine::Resources::SetRoot(BREVO_ASSETS_DIR);
    EngineTest::TearDown();
  }
  AudioSource* Source(const std::string& clip = "tone") {
    auto* s = engine::GameObject::Create("sound")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Load(clip));
    return s;
  }

  brevo::test::TempDir dir;
};

// The same expectations hold with OpenAL mixing and when the engine runs silent.
class AudioSourceStates : public SoundFixture, public ::testing::WithParamInterface<AudioOutput> {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    OpenWith(GetParam());
    // Stops a FrameDriven run if the output came up silent; the OpenAL half would otherwise only
    // repeat the silent one.
    ASSERT_EQ(AudioSystem::Get().silent(), GetParam() == AudioOutput::Silent);
  }
};

TEST_P(AudioSourceStates, OneShotPlaysForItsLengthAtItsPitch) {
  // The clip lasts 6 frames at pitch 1, 3 at pitch 2 and 12 at pitch 0.5. Each pair of checks
  // encloses that length with some slack, for instance 4 and 9 around 6, because the end need not
  // be noticed on the exact frame.
  struct Case {
    float pitch;
    int stillPlayingAfter;  // frames of 1/60 s
    int stoppedAfter;
  } cases[] = {{1.0f, 4, 9}, {2.0f, 2, 5}, {0.5f, 10, 15}};
  for (const Case& c : cases) {
    AudioSource* s = Source();
    s->SetPitch(c.pitch);
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
    Frames(c.stillPlayingAfter);
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
    // Only the difference is run, since the earlier frames already count: 9 - 4 = 5 more at pitch
    // 1.
    Frames(c.stoppedAfter - c.stillPlayingAfter);
    EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
  }
}

TEST_P(AudioSourceStates, LoopingSoundKeepsPlayingAndStopEndsItAtOnce) {
  AudioSource* s = Source();
  s->SetLoop(true);
  s->Play();
  RunFor(CLIP_SECONDS * 5);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();  // only a paused sound continues
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceStates, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  AudioSource* s = Source();
  s->Play();
  Frames(3);  // half the clip
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // Three frames of sound are left, so a pause that let time pass would have ended the clip long
  // before these 30 are over.
  Frames(30);
  EXPECT_TRUE(s->isPaused());
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Frames(2);  // 5/6 of the clip played
  EXPECT_TRUE(s->isPlaying());
  // With 3 + 2 + 4 = 9 frames played in total, the 6-frame clip is over. It must then count as
  // stopped, not as paused.
  Frames(4);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->isPaused());
}

TEST_P(AudioSourceStates, WithoutAClipNothingPlays) {
  AudioSource* s = Source("missing");
  EXPECT_EQ(s->clip(), nullptr);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceStates, PlayOnAwakeStartsWhenTheObjectTurnsActiveAndStopsWhenItTurnsInactive) {
  engine::GameObject* go = engine::GameObject::Create("later");
  // The object is switched off before the component is added, which leaves time to set clip and
  // loop before Awake. Play is not called anywhere in this test.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Load("stereo"));
  s->SetLoop(true);
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioSourceStates, DestroyingTheComponentReleasesItsSource) {
  AudioSource* s = Source();
  s->Play();
  // Only the OpenAL output holds a source for a playing sound; the silent one reports 0
  // throughout.
  const std::size_t expected = GetParam() == AudioOutput::FrameDriven ? 1u : 0u;
  EXPECT_EQ(AudioSystem::Get().sourceCount(), expected);
  engine::Destroy(s->gameObject());
  Frames(1);
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceStates, ::testing::Values(AudioOutput::FrameDriven, AudioOutput::Silent),
                         [](const auto& info) {
                           return std::string(info.param == AudioOutput::Silent ? "Silent" : "OpenAL");
                         });

// What reaches the mix, read back from the frame-driven OpenAL output.
class AudioSourceMix : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    OpenWith(AudioOutput::FrameDriven);
    ASSERT_FALSE(AudioSystem::Get().silent());
  }
  // Peak while playing, leaving out the first frame, in which gain changes are still gliding.
  int PeakOfPlaying(AudioSource* s) {
    s->Play();
    Frames(1);
    AudioSystem::Get().StartCapture();
    Frames(2);
    s->Stop();
    const int peak = Peak(AudioSystem::Get().TakeCaptured());
    // One more frame lets the stopped sound fade out, so it does not reach into the next
    // measurement.
    Frames(1);
    return peak;
  }
};

TEST_F(AudioSourceMix, ThePlayingClipIsHeardAndNothingAfterItStops) {
  AudioSource* s = Source();
  EXPECT_GT(PeakOfPlaying(s), 5000);
  // Capture is still running and holds the fade-out frame mixed at the end of PeakOfPlaying. It is
  // thrown away here so that only the two frames below are judged.
  AudioSystem::Get().TakeCaptured();
  Frames(2);
  const auto after = AudioSystem::Get().TakeCaptured();
  // One frame of 1/60 s at 44.1 kHz is 735 sample frames with two channels each, so two frames
  // give 2940 values. The exact size shows that silence was really mixed, not that the mix stood
  // still.
  EXPECT_EQ(after.size(), 2u * 735u * 2u);
  EXPECT_LT(Peak(after), QUIET);
}

TEST_F(AudioSourceMix, VolumeScalesTheOutput) {
  AudioSource* s = Source();
  const int full = PeakOfPlaying(s);
  ASSERT_GT(full, 5000);
  for (float volume : {0.5f, 0.25f, 0.0f}) {
    s->SetVolume(volume);
    const int peak = PeakOfPlaying(s);
    // The comparison is with the measured full peak, not the 16000 in the file, so any fixed gain
    // in the output cancels out. At volume 0 up to 5 percent of the full peak is allowed.
    EXPECT_NEAR(static_cast<float>(peak) / static_cast<float>(full), volume, 0.05f) << "volume " << volume;
    EXPECT_EQ(s->volume(), volume);
  }
}

TEST_F(AudioSourceMix, PausedSoundIsSilentUntilUnPaused) {
  AudioSource* s = Source();
  // Eight frames are run in this test, more than the 6 of the clip. Without the loop the sound
  // could end by itself.
  s->SetLoop(true);
  s->Play();
  Frames(1);
  s->Pause();
  Frames(1);  // the frame in which the pause lands may still mix a little
  AudioSystem::Get().StartCapture();
  Frames(3);
  EXPECT_LT(Peak(AudioSystem::Get().TakeCaptured()), QUIET);
  s->UnPause();
  Frames(3);
  // Taking the samples empties the buffer but does not end the capture, so no second StartCapture
  // is needed.
  EXPECT_GT(Peak(AudioSystem::Get().TakeCaptured()), 5000);
}

TEST_F(AudioSourceMix, InTheBackgroundNothingIsMixedAndTheSoundGoesOnWhenTheAppComesBack) {
  AudioSource* s = Source();
  s->SetLoop(true);
  s->Play();
  Frames(1);
  AudioSystem::Get().StartCapture();
  engine().SetInBackground(true);
  Frames(5);
  // Empty means that no samples were produced at all, unlike a pause, where the mix goes on and
  // delivers near silence.
  EXPECT_TRUE(AudioSystem::Get().TakeCaptured().empty());
  // The source still counts as playing in the background, so returning needs neither Play nor
  // UnPause.
  EXPECT_TRUE(s->isPlaying());
  engine().SetInBackground(false);
  Frames(3);
  EXPECT_GT(Peak(AudioSystem::Get().TakeCaptured()), 5000);
}

}  // namespace
