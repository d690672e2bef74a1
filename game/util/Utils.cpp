#include "game/util/Utils.hpp"

#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Device.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "game/frame/AppConstant.hpp"
#include "game/frame/AppState.hpp"
#include "game/bridge/AndroidUtils.hpp"
#include "game/util/UnitHelper.hpp"

#include <cmath>

namespace brevo {
namespace {

constexpr std::int64_t TICKS_PER_MILLI = 10'000;

// Below this the number is written out in full.
constexpr std::int64_t SHORT_LIMIT = 10'000;
constexpr std::int64_t LONG_LIMIT = 1'000'000;

// Memory below which a device counts as low end.
constexpr int LOW_DEVICE_MEMORY_MB = 4000;

}  // namespace

LocalDateTime Utils::StartTime() { return LocalDateTime{}; }

LocalDateTime Utils::MakeDateTime(int year, int month, int day, int hour, int minute, int second, int millis) {
  using namespace std::chrono;
  const local_days date{std::chrono::year{year} / month / day};
  return LocalDateTime{date} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millis};
}

std::int64_t Utils::GetTotalMillionSeconds(LocalDateTime dateTime) {
  const std::int64_t ticks = (dateTime - StartTime()).count();
  std::int64_t millis = ticks / TICKS_PER_MILLI;
  std::int64_t rest = ticks % TICKS_PER_MILLI;
  if (rest < 0) {  // floor division, so the remainder is 0..9999
    rest += TICKS_PER_MILLI;
    millis -= 1;
  }
  const std::int64_t half = TICKS_PER_MILLI / 2;
  if (rest > half || (rest == half && (millis & 1) != 0)) millis += 1;
  return millis;
}

std::int64_t Utils::GetCurrentTime() { return engine::Clock::NowLocalMillis(); }

std::int32_t Utils::GetDayByTs(std::int64_t ts) {
  const float days = static_cast<float>(ts) / 86400000.0f;
  return static_cast<std::int32_t>(std::floor(days));
}

std::int64_t Utils::ConvertDateTimeToLong(LocalDateTime dateTime) {
  using namespace std::chrono;
  const LocalDateTime localEpoch = StartTime() + seconds{engine::Clock::UtcOffsetSeconds()};
  return duration_cast<seconds>(dateTime - localEpoch).count();  // truncates toward zero
}

std::string Utils::GetFormatTime(std::int64_t timeSec) {
  if (timeSec < 0) timeSec = 0;
  const std::int64_t h = timeSec / 3600;
  const std::int64_t s = timeSec - 3600 * h;
  if (timeSec < 3600 && s < 60) return "00:" + GetTwoDigit(s);
  if (timeSec < 3600) return GetTwoDigit(s / 60) + ":" + GetTwoDigit(s % 60);
  return GetTwoDigit(h) + ":" + GetTwoDigit(s / 60) + ":" + GetTwoDigit(s % 60);
}

std::string Utils::GetTwoDigit(std::int64_t num) {
  if (num >= 0 && num <= 9) return "0" + std::to_string(num);
  return std::to_string(num);
}

std::string Utils::GetCommaNum(const BigInteger& num, bool shortStr) {
  const BigInteger limit(shortStr ? SHORT_LIMIT : LONG_LIMIT);
  if (num < limit) return UnitHelper::AddThousandsCommas(num.ToString());
  return UnitHelper::GetExponentialNum(num, shortStr);
}

engine::SpritePtr Utils::GetSpriteFrame(const std::string& atlasName, const std::string& spriteFrameName,
                                         bool ignoreProject) {
  const std::string path = ignoreProject ? atlasName : AppState::Instance()->GamePrefix + atlasName;
  const std::shared_ptr<engine::SpriteAtlas> atlas = engine::SpriteAtlas::Load(path);
  return atlas ? atlas->GetSprite(spriteFrameName) : nullptr;
}

void Utils::SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& imageName,
                           bool ignoreProject) {
  if (image == nullptr) {
    engine::Log::Warn("SetSpriteFrame without an image: {}/{}", atlasName, imageName);
    return;
  }
  image->SetSprite(GetSpriteFrame(atlasName, imageName, ignoreProject));
}

void Utils::UpdateSkin(engine::Image* image, int skinId) {
  SetSpriteFrame(image, "SkinsUI", "skin_" + std::to_string(skinId));
}

bool Utils::IsNotchScreen() { return AndroidUtils::Instance()->CallStaticReturnInt("isNotchScreen") > 0; }

bool Utils::IsPad() { return AndroidUtils::Instance()->CallStaticReturnInt("isPad") > 0; }

std::string Utils::GetVersion() { return AndroidUtils::Instance()->CallStaticReturnStr("getVersion"); }

bool Utils::IsLowDevice() { return engine::Device::SystemMemoryMB() < LOW_DEVICE_MEMORY_MB; }

glm::vec2 Utils::GetScreenSize() {
  int width = engine::Device::ScreenWidth();
  int height = engine::Device::ScreenHeight();
  if (width <= 0 || height <= 0) {  // no window yet: answer for the default portrait screen
    width = engine::Device::DEFAULT_SCREEN_WIDTH;
    height = engine::Device::DEFAULT_SCREEN_HEIGHT;
  }
  return {720.0f, 720.0f * static_cast<float>(height) / static_cast<float>(width)};
}

void Utils::DoGC(bool clearTween) {
  if (clearTween) engine::Tweens::KillAll();
  // Memory is released as objects die, so dropping the cached resources is the whole clean-up.
  engine::Resources::UnloadUnused();
}

int Utils::RandomSign() {
  std::uniform_int_distribution<int> coin(0, 1);
  return coin(engine::Engine::Get().random()) == 0 ? -1 : 1;
}

void Utils::WalkNode(engine::Transform* trans, const std::function<void(engine::Transform*)>& action) {
  if (trans == nullptr) return;
  for (int i = 0; i < trans->childCount(); ++i) {
    engine::Transform* child = trans->GetChild(i);
    action(child);
    WalkNode(child, action);
  }
}

engine::Transform* Utils::FindChild(engine::Transform* fatherTrans, std::string_view tagName) {
  if (fatherTrans == nullptr || tagName.empty()) return nullptr;
  if (fatherTrans->gameObject()->CompareTag(tagName)) return fatherTrans;
  for (int i = 0; i < fatherTrans->childCount(); ++i) {
    if (engine::Transform* found = FindChild(fatherTrans->GetChild(i), tagName)) return found;
  }
  return nullptr;
}

}  // namespace brevo
