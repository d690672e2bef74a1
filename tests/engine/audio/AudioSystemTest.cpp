#include "engine/audio/AudioSystem.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using engine::AudioClip;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::vector<std::uint8_t> ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// OpenAL reads ALSOFT_CONF and ALSOFT_DRIVERS once, at its first use in a process. When an earlier
// test of this run has already used it, the test runs again on its own in a fresh process.
bool RanInFreshProcess() {
  if (!AudioSystem::LibraryUsed()) return false;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  const auto result = brevo::test::RunProcess({"/proc/self/exe", filter});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
  return true;
}

TEST(AudioSystemWaveFile, DeviceOutputWritesTheButtonSoundToTheFile) {
  if (RanInFreshProcess()) return;
  brevo::test::TempDir dir;
  const std::string out = dir.file("out.wav");
  const std::string conf = dir.file("alsoft.conf");
  std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                      << "[wave]\nfile = " << out << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  {
    engine::Engine e;
    ASSERT_TRUE(AudioSystem::Get().Open(AudioOutput::Device));
    auto clip = AudioClip::Load("Brevo/Sounds/button");
    ASSERT_NE(clip, nullptr);
    auto* s = engine::GameObject::Create("click")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    // The wave writer mixes at real speed; frames go on until the sound has been written.
    for (int i = 0; i < 500 && s->isPlaying(); ++i) {
      e.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(s->isPlaying());
    AudioSystem::Get().Close();  // finishes the file
  }
  engine::WavData written;
  std::string error;
  ASSERT_TRUE(engine::WavData::Parse(ReadAll(out), written, error)) << error;
  EXPECT_EQ(written.sampleRate, 44100);
  std::size_t loud = 0;
  for (std::size_t f = 0; f < written.frameCount(); ++f) loud += std::abs(written.SampleAt(f, 0)) > 200 ? 1 : 0;
  EXPECT_GT(written.Peak(), 5000);
  EXPECT_GT(loud, 200u) << "the click lasts about 3000 frames";
}

class AudioSystemTest : public brevo::test::EngineTest {
 protected:
  void TearDown() override {
    engine::Resources::SetRoot(BREVO_ASSETS_DIR);
    EngineTest::TearDown();
  }
};

TEST_F(AudioSystemTest, WithoutADeviceItRunsSilentLoggingOnceAndSoundsStillTakeTheirTime) {
  engine::Log::StartCapture();
  EXPECT_FALSE(AudioSystem::Get().Open(AudioOutput::Device, "no such output device"));
  EXPECT_TRUE(AudioSystem::Get().silent());
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 3; ++i) {
    auto* s = engine::GameObject::Create("click")->AddComponent<AudioSource>();
    s->SetClip(AudioClip::Load("Brevo/Sounds/button"));
    s->Play();
    sources.push_back(s);
  }
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(Count(log, "audio: no device, running silent"), 1) << log;
  const float length = sources[0]->clip()->length();
  ASSERT_GT(length, 0.03f);
  EXPECT_TRUE(sources[0]->isPlaying());
  RunFor(length + 0.05f);
  EXPECT_FALSE(sources[0]->isPlaying());
}

TEST_F(AudioSystemTest, ClipsAreLoadedOnceAndBadFilesAreLoggedOnceWithThePath) {
  brevo::test::TempDir dir;
  std::ofstream(dir.file("broken.wav")) << "RIFF not really a sound";
  engine::Resources::SetRoot(dir.path().string());
  AudioSystem::Get().Open(AudioOutput::FrameDriven);

  engine::Log::StartCapture();
  EXPECT_EQ(AudioClip::Load("missing"), nullptr);
  EXPECT_EQ(AudioClip::Load("missing"), nullptr);
  EXPECT_EQ(AudioClip::Load("broken"), nullptr);
  EXPECT_EQ(AudioClip::Load("broken"), nullptr);
  EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(Count(log, "audio clip not found: missing"), 1) << log;
  EXPECT_EQ(Count(log, "audio clip unreadable: broken"), 1) << log;
  EXPECT_NE(log.find(dir.file("broken.wav")), std::string::npos) << log;
  EXPECT_NE(log.find("not a RIFF/WAVE file"), std::string::npos) << log;

  engine::Resources::SetRoot(BREVO_ASSETS_DIR);
  auto first = AudioClip::Load("Brevo/Sounds/button");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AudioClip::Load("Brevo/Sounds/button"), first);
  EXPECT_NE(first->buffer(), 0u);
}

TEST_F(AudioSystemTest, WhenSourcesRunOutSoundsStaySilentButKeepTheirTimeAndItIsSaidOnce) {
  AudioSystem::Get().Open(AudioOutput::FrameDriven);
  auto clip = AudioClip::Load("Brevo/Sounds/level_win");
  ASSERT_NE(clip, nullptr);
  engine::Log::StartCapture();
  std::vector<AudioSource*> sources;
  // Far more than the mixer offers (256 unless configured otherwise).
  for (int i = 0; i < 1024; ++i) {
    auto* s = engine::GameObject::Create("crowd")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->Play();
    sources.push_back(s);
  }
  const std::string log = engine::Log::StopCapture();
  const std::size_t limit = AudioSystem::Get().sourceCount();
  ASSERT_LT(limit, sources.size()) << "the mixer never ran out";
  EXPECT_EQ(Count(log, "audio: no free source"), 1) << log;
  AudioSource* extra = sources.back();
  EXPECT_TRUE(extra->isPlaying());
  RunFor(clip->length() + 0.1f);
  EXPECT_FALSE(extra->isPlaying());

  for (AudioSource* s : sources) engine::Destroy(s->gameObject());
  Frames(1);
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
  auto* again = engine::GameObject::Create("after")->AddComponent<AudioSource>();
  again->SetClip(clip);
  again->Play();
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 1u);
}

TEST_F(AudioSystemTest, CloseReleasesEverythingAndSourcesLeftBehindGoQuiet) {
  AudioSystem::Get().Open(AudioOutput::FrameDriven);
  auto* s = engine::GameObject::Create("tune")->AddComponent<AudioSource>();
  s->SetClip(AudioClip::Load("Brevo/Sounds/wheel_bg"));
  s->SetLoop(true);
  s->Play();
  ASSERT_TRUE(s->isPlaying());
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 1u);
  AudioSystem::Get().Close();
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
  EXPECT_FALSE(s->isPlaying());
  s->Stop();
  s->SetVolume(0.5f);
  Frames(2);  // and the component's later clean-up touches nothing that is gone
  engine::Destroy(s->gameObject());
  Frames(1);
  EXPECT_FALSE(AudioSystem::Get().isOpen());
}

}  // namespace
