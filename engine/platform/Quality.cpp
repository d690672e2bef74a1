#include "engine/platform/Quality.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

constexpr std::array<int, 3> DEFINED_LEVELS = {0, 3, 5};

// Names the CPU rasterisers give themselves in their renderer string, in lower case.
constexpr std::array<std::string_view, 5> SOFTWARE_RENDERER_NAMES = {"llvmpipe", "softpipe", "swiftshader", "swrast",
                                                                      "software rasterizer"};

// 0, 2, 4 or 8: the sample count at or below `samples`, warning when that is not `samples` itself
// (1 means one sample, which is no anti-aliasing, and is taken silently).
int SupportedSampleCount(int samples) {
  int valid = 0;
  for (int v : {2, 4, 8}) {
    if (samples >= v) valid = v;
  }
  if (valid != samples && !(samples == 1 && valid == 0)) {
    Log::Warn("anti-aliasing {} is not supported; using {}", samples, valid);
  }
  return valid;
}

QualitySettings Low() {
  QualitySettings s;
  s.level = 0;
  s.shadows = ShadowQuality::Blob;
  s.blobShadowsOnProps = false;
  s.shadowMapSize = 0;
  s.antiAliasing = 0;
  s.renderScale = 0.75f;
  s.continuousParticles = false;
  s.maxBurstParticles = 8;
  s.trails = true;
  return s;
}

QualitySettings Medium() {
  QualitySettings s;
  s.level = 3;
  s.shadows = ShadowQuality::Blob;
  s.blobShadowsOnProps = true;
  s.shadowMapSize = 0;
  s.antiAliasing = 2;
  s.renderScale = 0.9f;
  s.continuousParticles = true;
  s.maxBurstParticles = -1;
  s.trails = true;
  return s;
}

QualitySettings High() {
  QualitySettings s;  // the struct's defaults are level 5
  s.level = 5;
  return s;
}

}  // namespace

int QualityForMemory(int memoryMB) {
  if (memoryMB > 2048) return memoryMB < 3097 ? 3 : 5;
  return 0;
}

bool IsSoftwareRasterizer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(SOFTWARE_RENDERER_NAMES.begin(), SOFTWARE_RENDERER_NAMES.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

Quality::Quality() : settings_(High()), antiAliasing_(settings_.antiAliasing) {}

int Quality::ClampLevel(int level) {
  int best = DEFINED_LEVELS.front();
  for (int defined : DEFINED_LEVELS) {
    // Strictly nearer only, so a tie keeps the lower (cheaper) level.
    if (std::abs(defined - level) < std::abs(best - level)) best = defined;
  }
  return best;
}

QualitySettings Quality::SettingsFor(int level) {
  switch (ClampLevel(level)) {
    case 0: return Low();
    case 3: return Medium();
    default: return High();
  }
}

void Quality::SetQualityLevel(int level, bool applyExpensiveChanges) {
  const int defined = ClampLevel(level);
  if (defined != level) Log::Warn("quality level {} is not defined; using {}", level, defined);
  settings_ = SettingsFor(defined);
  if (applyExpensiveChanges) antiAliasing_ = settings_.antiAliasing;
  ++revision_;
}

void Quality::SetAntiAliasing(int samples) {
  antiAliasing_ = SupportedSampleCount(samples);
  ++revision_;
}

int Quality::antiAliasing() const {
  if (player_) return *player_;
  return driverLimit_ ? std::min(antiAliasing_, *driverLimit_) : antiAliasing_;
}

void Quality::SetDriverAntiAliasingLimit(std::optional<int> samples) {
  driverLimit_ = samples ? std::optional<int>(SupportedSampleCount(*samples)) : std::nullopt;
  ++revision_;
}

void Quality::SetPlayerAntiAliasing(std::optional<int> samples) {
  player_ = samples ? std::optional<int>(SupportedSampleCount(*samples)) : std::nullopt;
  ++revision_;
}

}  // namespace engine
