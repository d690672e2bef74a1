/*
 * Checks how AudioPlayer turns sound keys into playing scene objects, how it releases them, and
 * how stored switches, adverts and vibration requests act on it. Playing a key makes an object
 * with an AudioSource and an AudioData and records it in `effects` or `musics`, the two lists the
 * tests inspect. An ended or stopped effect stays listed until a per-frame sweep, so tests advance
 * frames between stopping and checking; stopped music leaves its list at once. Fixture tests share
 * a frame-driven mixer, while one test builds its own engine and sends sound through a device into
 * a WAV file. The on/off switches live in the key-value store, which tests write directly to reach
 * odd values.
 */
#include "game/services/AudioPlayer.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "game/boot/GameRoot.hpp"
#include "game/frame/AppState.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AudioData.hpp"
#include "tests/game/bridge/BridgeFixture.hpp"
#include "tests/support/RunProcess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace brevo {
namespace {

using engine::AudioSource;
using engine::AudioSystem;

// Every key the game plays, with whether it loops.
const struct SoundKey {
  // Doubles as the file's base name: "button" is read from Brevo/Sounds/button.wav when sizes are
  // added up, so a key must match its file exactly.
  const char* key;
  bool music;
} SOUND_KEYS[] = {
    {"button", false},       {"Slice_01", false},     {"Slice_02", false},  {"Slice_03", false},
    {"Slice_04", false},     {"pick_diamonds", false}, {"wood_broken", false}, {"DashUp02", false},
    {"DashDown", false},     {"InkPot", false},       {"level_win", false}, {"die", false},
    {"level_failed", false}, {"scroll", false},       {"add_diamonds", false}, {"get_items", false},
    {"open_box", false},     {"open_chest", false},   {"warning", false},   {"scatter_1", false},
    {"wheel_bg", true},      {"wheel_pin", false},    {"wheel_stop", false},
};

// Shorthand for the store that holds effect_on, music_on and vibrate_on. Values written here are
// seen by the player at its next check, without telling it.
engine::KeyValueStore& Store() { return engine::KeyValueStore::Get(); }

// Scene objects with this exact name, wherever they are (a name search by path would read
// "Sounds/button" as a child "button" of "Sounds").
std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) {
  std::vector<engine::GameObject*> out;
  // Objects are reached through their components, so one carrying both an AudioSource and an
  // AudioData turns up more than once. The std::find below keeps it to a single entry, which lets
  // callers compare size() with 1.
  for (engine::Component* c : engine::FindObjectsOfType<engine::Component>(true)) {
    engine::GameObject* go = c->gameObject();
    if (go->name() == name && std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
  }
  return out;
}

// Fixture for tests that need exact timing. It opens the mixer in frame-driven mode, so sound time
// passes only as a test advances frames, and a test can say in which frame an effect ends.
class AudioPlayerTest : public test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // Clip paths are this prefix followed by the player's sound name, for instance "Brevo/" +
    // "Sounds/DashUp02". Without it the loads would look for a different path.
    AppState::Instance()->GamePrefix = "Brevo/";
    // Mixed by OpenAL frame by frame, so sounds end on exact frames.
    AudioSystem::Get().Open(engine::AudioOutput::FrameDriven);
    player = AudioPlayer::Instance();
  }

  // The index follows play order, oldest first. at() throws when nothing is listed there, and the
  // raw pointer must not be used after the sweep has destroyed the object.
  AudioSource* Effect(std::size_t i) const { return player->effects.at(i).Get(); }

  AudioPlayer* player = nullptr;
};

// --- the sounds shipped with the game --------------------------------------------------------------

TEST_F(AudioPlayerTest, EveryKeyHasItsOwnCleanSound) {
  // Holds the clips accepted so far, so each new one is compared with all before it and every pair
  // is checked once.
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::uintmax_t bytes = 0;
  for (const SoundKey& k : SOUND_KEYS) {
    auto clip = engine::AudioClip::Load(AppState::Instance()->GamePrefix + AudioPlayer::GetAudioName(k.key));
    ASSERT_NE(clip, nullptr) << k.key;
    const engine::WavData& d = clip->data();
    EXPECT_EQ(d.sampleRate, 44100) << k.key;
    EXPECT_EQ(d.channels, 1) << k.key;
    EXPECT_EQ(d.bitsPerSample, 16) << k.key;
    EXPECT_GT(d.seconds(), 0.03f) << k.key;
    // Upper limits differ by use: a looping tune may last up to 8 s, a one-shot effect only 1.6 s.
    // Later tests with fixed running times count on sounds this short.
    EXPECT_LT(d.seconds(), k.music ? 8.0f : 1.6f) << k.key;
    EXPECT_GT(d.Peak(), 12000) << k.key << " is too quiet";
    const int first = d.SampleAt(0, 0), last = d.SampleAt(d.frameCount() - 1, 0);
    // In a loop the last sample is followed directly by the first, so only the step between them
    // matters; 3000 and 3200 would pass. A one-shot starts from and returns to silence, so both
    // its ends must be near zero.
    if (k.music) {
      EXPECT_LT(std::abs(first - last), 1500) << k.key << " jumps where it loops";
    } else {
      EXPECT_LT(std::abs(first), 100) << k.key << " starts with a click";
      EXPECT_LT(std::abs(last), 100) << k.key << " ends with a click";
    }
    for (const auto& other : clips) EXPECT_NE(other->data().pcm, d.pcm) << k.key << " repeats " << other->name();
    clips.push_back(clip);
    bytes += std::filesystem::file_size(std::filesystem::path(BREVO_ASSETS_DIR) / "Brevo/Sounds" /
                                        (std::string(k.key) + ".wav"));
  }
  // The limit is 3 MiB, 3,145,728 bytes, for all the WAV files together, measured on disk with
  // their headers.
  EXPECT_LT(bytes, 3u * 1024u * 1024u);
}

// OpenAL reads ALSOFT_CONF and ALSOFT_DRIVERS once, at its first use in a process. When an earlier
// test of this run has already used it, the test runs again on its own in a fresh process.
bool RanInFreshProcess() {
  // False tells the caller to carry on in this process. The child started below runs a single
  // test, so it finds the library unused, takes this exit and does not start another child.
  if (!AudioSystem::LibraryUsed()) return false;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  const auto result = test::RunProcess({"/proc/self/exe", filter});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // A filter that matches no test can also exit with 0, so the summary line is needed as proof
  // that the one test really ran.
  EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
  return true;
}

// A plain TEST, because the fixture's SetUp would open the audio system before the environment
// variables below are in place. It therefore creates its own Engine and GameRoot.
TEST(AudioPlayerWaveFile, PlayingTheButtonWritesItsSamplesThroughTheDevice) {
  if (RanInFreshProcess()) return;
  test::TempDir dir;
  const std::string out = dir.file("out.wav");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // configuration before OpenAL reads it.
  std::ofstream(dir.file("alsoft.conf")) << "[general]\nchannels = stereo\nsample-type = int16\n"
                                         << "[wave]\nfile = " << out << "\n";
  // Both variables must be set before Open, the first use of OpenAL here. The final 1 replaces any
  // value inherited from the environment.
  setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  {
    engine::Engine e;
    GameRoot root;
    AppState::Instance()->GamePrefix = "Brevo/";
    ASSERT_TRUE(AudioSystem::Get().Open(engine::AudioOutput::Device));
    AudioPlayer* player = AudioPlayer::Instance();
    player->PlayEffectByKey("button");
    ASSERT_TRUE(player->IsPlayingEffect("button"));
    // The wave writer mixes at real speed; frames go on until the click has been written.
    for (int i = 0; i < 500 && player->IsPlayingEffect("button"); ++i) {
      // Ticks advance the game by 1/60 s while the device runs on real time, hence the sleep. The
      // cap of 500 rounds, at least 2.5 s of sleeping, keeps a sound that never ends from hanging
      // the test.
      e.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop stops as soon as the effect is no longer playing; this further tick gives the sweep
    // its chance to remove it.
    e.Tick(1.0f / 60.0f);
    EXPECT_TRUE(player->effects.empty());
    EXPECT_TRUE(ObjectsNamed("Sounds/button").empty());
    // The device has to be closed before the file is read back, so that the writer has finished
    // with it.
    AudioSystem::Get().Close();
  }
  std::ifstream in(out, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::WavData written;
  std::string error;
  ASSERT_TRUE(engine::WavData::Parse(bytes, written, error)) << error;
  std::size_t loud = 0;
  // Counts frames whose first channel exceeds 200 in size. The peak check alone could be met by
  // one stray spike; more than 200 loud frames show that a real stretch of sound was written.
  for (std::size_t f = 0; f < written.frameCount(); ++f) loud += std::abs(written.SampleAt(f, 0)) > 200 ? 1 : 0;
  EXPECT_GT(written.Peak(), 5000);
  EXPECT_GT(loud, 200u);
}

// --- switches -------------------------------------------------------------------------------------

TEST_F(AudioPlayerTest, ASwitchIsOnOnlyWhenStoredAsExactlyOne) {
  struct Switch {
    const char* key;
    std::function<bool(AudioPlayer&)> is;
    std::function<void(AudioPlayer&, bool)> set;
  } switches[] = {
      {"effect_on", [](AudioPlayer& p) { return p.IsEffectOn(); }, [](AudioPlayer& p, bool on) { p.SetEffectOn(on); }},
      {"music_on", [](AudioPlayer& p) { return p.IsMusicOn(); }, [](AudioPlayer& p, bool on) { p.SetMusicOn(on); }},
      {"vibrate_on", [](AudioPlayer& p) { return p.IsVibrateOn(); },
       [](AudioPlayer& p, bool on) { p.SetVibrateOn(on); }},
  };
  for (const Switch& s : switches) {
    Store().DeleteKey(s.key);
    EXPECT_TRUE(s.is(*player)) << s.key << " absent";
    // 2 and -1 are here because a plain non-zero test would take them as on; only 1 counts. An
    // absent key, checked above, also reads as on.
    for (int stored : {1, 0, 2, -1}) {
      Store().SetInt(s.key, stored);
      EXPECT_EQ(s.is(*player), stored == 1) << s.key << " = " << stored;
    }
    s.set(*player, true);
    // The fallback -5 is a value no setter writes, so a setter that stored nothing cannot pass as
    // 1 or 0.
    EXPECT_EQ(Store().GetInt(s.key, -5), 1) << s.key;
    s.set(*player, false);
    EXPECT_EQ(Store().GetInt(s.key, -5), 0) << s.key;
  }
}

// --- effects --------------------------------------------------------------------------------------

TEST_F(AudioPlayerTest, AnEffectIsItsOwnPersistentSoundObjectPlayingAtOnce) {
  player->PlayEffectByKey("DashUp02", false, 1.3f);
  ASSERT_EQ(player->effects.size(), 1u);
  AudioSource* s = Effect(0);
  ASSERT_EQ(ObjectsNamed("Sounds/DashUp02").size(), 1u);
  engine::GameObject* go = ObjectsNamed("Sounds/DashUp02")[0];
  EXPECT_EQ(s->gameObject(), go);
  // Being in the persistent scene keeps the effect apart from the active scene, so a scene change
  // does not cut it off.
  EXPECT_EQ(go->scene(), &engine::Engine::Get().scenes().persistentScene());
  EXPECT_EQ(go->GetComponent<AudioData>()->name, "Sounds/DashUp02");
  ASSERT_NE(s->clip(), nullptr);
  EXPECT_EQ(s->clip()->name(), "Brevo/Sounds/DashUp02");
  EXPECT_FLOAT_EQ(s->pitch(), 1.3f);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  EXPECT_FLOAT_EQ(s->spatialBlend(), 0.0f);
  EXPECT_FALSE(s->loop());
  EXPECT_TRUE(player->IsPlayingEffect("DashUp02"));
  // Keys are matched with their case. Note also that IsPlayingEffect takes the bare key, while
  // GetEffectByName below takes the full name with "Sounds/".
  EXPECT_FALSE(player->IsPlayingEffect("dashup02"));
  EXPECT_EQ(player->GetEffectByName("Sounds/DashUp02"), s);

  AudioSystem::Get().StartCapture();
  Frames(3);
  int peak = 0;
  for (std::int16_t v : AudioSystem::Get().TakeCaptured()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 3000) << "the effect is heard";
}

TEST_F(AudioPlayerTest, WithEffectsOffNothingIsCreated) {
  // 2 is tried beside 0 because any stored value other than 1 means off.
  for (int stored : {0, 2}) {
    Store().SetInt("effect_on", stored);
    player->PlayEffectByKey("button");
    player->PlayEffectByKey("wood_broken", true, 2.0f);
    EXPECT_TRUE(player->effects.empty()) << stored;
    EXPECT_TRUE(ObjectsNamed("Sounds/button").empty()) << stored;
    EXPECT_TRUE(ObjectsNamed("Sounds/wood_broken").empty()) << stored;
    EXPECT_TRUE(engine::FindObjectsOfType<AudioSource>(true).empty()) << stored;
    EXPECT_FALSE(player->IsPlayingEffect("button")) << stored;
    EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
  }
}

TEST_F(AudioPlayerTest, TwoEffectsOfOneKeyNewestIsFoundOldestIsStoppedFirst) {
  player->PlayEffectByKey("level_win");
  player->PlayEffectByKey("level_win");
  ASSERT_EQ(player->effects.size(), 2u);
  AudioSource* older = Effect(0);
  AudioSource* newer = Effect(1);
  EXPECT_EQ(player->GetEffectByName("Sounds/level_win"), newer);

  newer->Stop();  // IsPlayingEffect asks the newer one only
  EXPECT_FALSE(player->IsPlayingEffect("level_win"));
  // Started again so that both copies play when the next call has to choose between them.
  newer->Play();

  // With false only the first match in the list is stopped, which is the oldest. With true, used
  // further down, every match is stopped.
  player->StopEffectByKey("level_win", false);
  EXPECT_FALSE(older->isPlaying());
  EXPECT_TRUE(newer->isPlaying());
  EXPECT_EQ(player->effects.size(), 2u) << "stopped effects wait for the sweep";
  // A handle is taken while the object still exists, since it can report the object's death;
  // `older` dangles once the next frame has swept it.
  engine::Handle<engine::GameObject> olderObject = older->gameObject();
  Frames(1);
  ASSERT_EQ(player->effects.size(), 1u);
  EXPECT_EQ(Effect(0), newer);
  EXPECT_FALSE(olderObject.IsAlive());

  player->PlayEffectByKey("level_win");
  player->PlayEffectByKey("button");
  // The list now holds two level_win effects and then button. Both of the former must go, which
  // leaves button at index 0.
  player->StopEffectByKey("level_win", true);
  EXPECT_FALSE(player->IsPlayingEffect("level_win"));
  EXPECT_TRUE(player->IsPlayingEffect("button"));
  Frames(1);
  ASSERT_EQ(player->effects.size(), 1u);
  EXPECT_EQ(player->effects[0]->gameObject()->name(), "Sounds/button");
}

TEST_F(AudioPlayerTest, TheSweepRemovesAnEffectInTheFrameAfterItEnds) {
  player->PlayEffectByKey("scatter_1");  // 0.06 s: ends during the fourth frame
  engine::Handle<engine::GameObject> object = Effect(0)->gameObject();
  // At 60 frames a second three frames are 0.05 s, short of the 0.06 s sound; the fourth reaches
  // 0.067 s and ends it. The fifth frame is the one that must have swept it.
  Frames(3);
  EXPECT_EQ(player->effects.size(), 1u);
  Frames(1);
  EXPECT_FALSE(player->IsPlayingEffect("scatter_1"));
  Frames(1);
  EXPECT_TRUE(player->effects.empty());
  EXPECT_FALSE(object.IsAlive());
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
}

TEST_F(AudioPlayerTest, AnEffectWithoutASoundFileIsSweptAtOnce) {
  player->PlayEffectByKey("no_such_sound");
  // A missing file still yields a list entry and a scene object. As it never plays, the next sweep
  // treats it like a finished effect.
  ASSERT_EQ(player->effects.size(), 1u);
  EXPECT_FALSE(player->IsPlayingEffect("no_such_sound"));
  EXPECT_EQ(ObjectsNamed("Sounds/no_such_sound").size(), 1u);
  Frames(1);
  EXPECT_TRUE(player->effects.empty());
  EXPECT_TRUE(ObjectsNamed("Sounds/no_such_sound").empty());
}

TEST_F(AudioPlayerTest, ALoopingEffectStaysUntilStopped) {
  player->PlayEffectByKey("scatter_1", true, 1.0f);
  // One second is over sixteen times the clip's 0.06 s, so only looping can keep it alive.
  RunFor(1.0f);
  EXPECT_TRUE(player->IsPlayingEffect("scatter_1"));
  player->StopAllEffects();
  EXPECT_FALSE(player->IsPlayingEffect("scatter_1"));
  Frames(1);
  EXPECT_TRUE(player->effects.empty());
}

TEST_F(AudioPlayerTest, ClearAllForgetsEffectsWithoutStoppingThemAndReleasesThemOnceFinished) {
  player->PlayEffectByKey("level_win");
  AudioSource* s = Effect(0);
  engine::Handle<engine::GameObject> object = s->gameObject();
  // Empties the list but leaves the source playing. From here the player's stop and lookup calls
  // cannot reach it, yet its object must still be destroyed when the sound ends.
  player->ClearAll();
  EXPECT_TRUE(player->effects.empty());
  EXPECT_TRUE(s->isPlaying());
  player->StopAllEffects();  // no longer the player's to stop
  player->StopEffectByKey("level_win", true);
  EXPECT_EQ(player->GetEffectByName("Sounds/level_win"), nullptr);
  Frames(10);
  EXPECT_TRUE(s->isPlaying());
  // With the ten frames above this makes about 1.57 s, enough for level_win to end. Only the
  // handle may be asked afterwards, as `s` points into the destroyed object.
  RunFor(1.4f);
  EXPECT_FALSE(object.IsAlive());
}

// --- music ----------------------------------------------------------------------------------------

TEST_F(AudioPlayerTest, MusicLoopsQuietlyUnderThePlayerAndIsNeverSwept) {
  player->PlayMusicByKey("wheel_bg", true);
  ASSERT_EQ(player->musics.size(), 1u);
  AudioSource* music = player->musics[0].Get();
  // Unlike an effect, which stands on its own, music is a child of the player's object.
  EXPECT_EQ(music->gameObject()->parentObject(), player->gameObject());
  EXPECT_EQ(music->gameObject()->GetComponent<AudioData>()->name, "Sounds/wheel_bg");
  EXPECT_FLOAT_EQ(music->volume(), 0.3f);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(player->effects.empty());
  RunFor(5.0f);  // longer than the tune
  EXPECT_TRUE(player->IsMusicPlaying());
  EXPECT_EQ(player->musics.size(), 1u);

  player->SetMusicOn(false);
  // IsMusicPlaying takes the switch into account as well as the sources, so it can say false while
  // a tune is still sounding.
  EXPECT_FALSE(player->IsMusicPlaying());
  EXPECT_TRUE(music->isPlaying()) << "the switch alone does not touch what plays";
  // With the switch off the request adds nothing, so the count stays at the one tune started
  // earlier.
  player->PlayMusicByKey("wheel_bg", true);
  EXPECT_EQ(player->musics.size(), 1u);
}

TEST_F(AudioPlayerTest, PauseAndResumeMusicsAndStopByKey) {
  player->PlayMusicByKey("wheel_bg", true);
  // Playing the same key again adds a second source instead of reusing the first, so pause, resume
  // and stop have to handle duplicates.
  player->PlayMusicByKey("wheel_bg", true);
  ASSERT_EQ(player->musics.size(), 2u);
  player->PauseMusics();
  EXPECT_FALSE(player->IsMusicPlaying());
  RunFor(0.5f);
  EXPECT_TRUE(player->musics[0]->isPaused());
  player->ResumeMusics();
  EXPECT_TRUE(player->musics[0]->isPlaying());
  EXPECT_TRUE(player->musics[1]->isPlaying());

  player->StopMusic("wheel_pin");
  EXPECT_EQ(player->musics.size(), 2u);
  engine::Handle<engine::GameObject> first = player->musics[0]->gameObject();
  // One call removes both copies from the list immediately, with no wait for a sweep; their
  // objects are gone a frame later.
  player->StopMusic("wheel_bg");
  EXPECT_TRUE(player->musics.empty());
  EXPECT_FALSE(player->IsMusicPlaying());
  Frames(1);
  EXPECT_FALSE(first.IsAlive());

  player->PlayMusicByKey("wheel_bg", false);
  engine::Handle<engine::GameObject> again = player->musics[0]->gameObject();
  player->StopMusics();
  EXPECT_TRUE(player->musics.empty());
  Frames(1);
  EXPECT_FALSE(again.IsAlive());
  EXPECT_EQ(AudioSystem::Get().sourceCount(), 0u);
}

// --- around full-screen adverts -------------------------------------------------------------------

TEST_F(AudioPlayerTest, AdvertsStopEffectsAndHoldMusicOnlyWhenEffectsAreOn) {
  struct Case {
    int effectOn;
    bool musicHeld;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    // The switch must be on here or level_win would not start and Effect(0) would throw. The value
    // under test is stored only once both sounds are playing.
    Store().SetInt("effect_on", 1);
    player->PlayEffectByKey("level_win");
    AudioSource* effect = Effect(0);
    player->PlayMusicByKey("wheel_bg", true);
    Store().SetInt("effect_on", c.effectOn);

    // With effect_on at 0 the call leaves everything playing, music included: the effects switch
    // decides for both, not music_on.
    AdsManager::Instance()->PauseAudio();
    EXPECT_EQ(effect->isPlaying(), !c.musicHeld) << "effect_on " << c.effectOn;
    EXPECT_EQ(player->IsMusicPlaying(), !c.musicHeld) << "effect_on " << c.effectOn;
    RunFor(0.5f);
    AdsManager::Instance()->ResumeAudio();
    EXPECT_TRUE(player->IsMusicPlaying()) << "effect_on " << c.effectOn;
    EXPECT_FALSE(player->musics[0]->isPaused());

    // The next case reads Effect(0) and musics[0], so both lists must be empty before it starts.
    // The frame lets the sweep take the stopped effect.
    player->StopMusics();
    player->StopAllEffects();
    Frames(1);
    ASSERT_TRUE(player->effects.empty());
  }
}

// --- vibration ------------------------------------------------------------------------------------

TEST_F(AudioPlayerTest, VibrationGoesToTheSdkOnlyWhileSwitchedOn) {
  struct Case {
    std::function<void(AudioPlayer*)> request;
    SdkCall expected;
  } cases[] = {
      {[](AudioPlayer* p) { p->VibrateShort(); }, {SdkCall::Kind::Void, "vibrateShort", {}}},
      {[](AudioPlayer* p) { p->VibrateLong(); }, {SdkCall::Kind::Void, "vibrateLong", {}}},
      {[](AudioPlayer* p) { p->Vibrate("light"); }, {SdkCall::Kind::Void, "vibrate", {std::string("light")}}},
  };
  for (const Case& c : cases) {
    for (int stored : {0, 2}) {
      sdk->ClearCalls();
      Store().SetInt("vibrate_on", stored);
      c.request(player);
      EXPECT_TRUE(sdk->calls().empty()) << c.expected.method << " with vibrate_on " << stored;
    }
    // Cleared again so that the comparison below sees just the two requests made with the switch
    // on.
    sdk->ClearCalls();
    Store().SetInt("vibrate_on", 1);
    c.request(player);
    c.request(player);  // no rate limit
    // Whole calls are compared, so kind, method name and arguments must match, and there must be
    // exactly two of them.
    EXPECT_EQ(sdk->calls(), (std::vector<SdkCall>{c.expected, c.expected}));
  }
}

}  // namespace
}  // namespace brevo
