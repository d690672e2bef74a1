#pragma once
// The game's toolbox: the clock every dated value uses, day numbers, number and countdown texts,
// device queries answered by the native SDK, memory clean-up between scenes, shuffling with the
// engine's random source and searches of the scene tree. Every operation is static; the singleton
// exists so that the manager can be reached like the others.
#include "engine/core/Engine.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/frame/PersistentSingleton.hpp"
#include "game/util/BigInteger.hpp"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Transform;
}

namespace brevo {

// A plain calendar date and time (no time zone attached), in 100 ns steps.
using DateTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using LocalDateTime = std::chrono::local_time<DateTimeTicks>;

class Utils : public PersistentSingleton<Utils> {
 public:
  // 1970-01-01 00:00:00, the origin of all game times.
  static LocalDateTime StartTime();
  static LocalDateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                    int millis = 0);

  // Milliseconds from StartTime(), rounded to the nearest (halves to even).
  static std::int64_t GetTotalMillionSeconds(LocalDateTime dateTime);
  // Local-clock milliseconds now; allocates nothing (called on every date check).
  static std::int64_t GetCurrentTime();
  // Day number of a game time. The division is done in single precision on purpose: every stored
  // day number was made this way, so the day may turn a few minutes away from local midnight.
  static std::int32_t GetDayByTs(std::int64_t ts);
  // Whole seconds (truncated) from 1970-01-01 00:00 in the current time zone to dateTime, which
  // is read as local time: the usual Unix time of that local moment.
  static std::int64_t ConvertDateTimeToLong(LocalDateTime dateTime);

  // Countdown text: "00:59", "01:01", "25:01:01"; negative times count as 0.
  static std::string GetFormatTime(std::int64_t timeSec);
  static std::string GetTwoDigit(std::int64_t num);
  // Thousands commas below 10,000 (shortStr) or 1,000,000, unit text from there.
  static std::string GetCommaNum(const BigInteger& num, bool shortStr);

  // The sprite of that name in the atlas at GamePrefix + atlasName (atlasName alone with
  // ignoreProject); nothing, with the miss logged, when the atlas or the sprite is missing.
  static engine::SpritePtr GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                          bool ignoreProject = false);

  // Sets the image's sprite to GetSpriteFrame(...); a missing sprite leaves the image without one.
  static void SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& imageName,
                             bool ignoreProject = false);
  // The picture of a skin: "skin_<id>" from the running game's "SkinsUI" atlas.
  static void UpdateSkin(engine::Image* image, int skinId);

  // Device queries answered by the native SDK.
  static bool IsNotchScreen();
  static bool IsPad();
  static std::string GetVersion();
  static bool IsLowDevice();
  // The screen scaled to a width of 720.
  static glm::vec2 GetScreenSize();

  // Frees what the last scene left behind; clearTween also kills every running tween.
  static void DoGC(bool clearTween);

  // In place, with the engine's one random source: position i swaps with one of i..last.
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (list == nullptr || list->empty()) return;
    auto& rng = engine::Engine::Get().random();
    const std::size_t n = list->size();
    for (std::size_t i = 0; i < n; ++i) {
      std::uniform_int_distribution<std::size_t> pick(i, n - 1);
      std::swap((*list)[i], (*list)[pick(rng)]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(&list);
  }
  // -1 or +1 with equal chance, whatever the items.
  template <class T>
  static int CompareRandom(const T& /*a*/, const T& /*b*/) {
    return RandomSign();
  }

  // Every descendant depth-first in child order, each before its own children; not trans itself.
  static void WalkNode(engine::Transform* trans, const std::function<void(engine::Transform*)>& action);
  // fatherTrans itself when it bears the tag, else the first descendant that does (depth-first in
  // child order); nothing for an empty tag.
  static engine::Transform* FindChild(engine::Transform* fatherTrans, std::string_view tagName);

 private:
  static int RandomSign();
};

}  // namespace brevo
