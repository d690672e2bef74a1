#include "engine/platform/Quality.hpp"

#include "engine/core/Log.hpp"

#include <array>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::array<int, 3> DEFINED_LEVELS = {0, 3, 5};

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
  int valid = 0;
  for (int v : {2, 4, 8}) {
    if (samples >= v) valid = v;
  }
  if (valid != samples && !(samples == 1 && valid == 0)) {
    Log::Warn("anti-aliasing {} is not supported; using {}", samples, valid);
  }
  antiAliasing_ = valid;
  ++revision_;
}

}  // namespace engine
