#pragma once
// Render quality levels. The game picks a level at boot from the device's memory; the renderer
// reads settings() and antiAliasing() and follows revision() to notice changes.
//
// Defined levels (any other level is clamped to the nearest of these, ties to the lower one):
//   0  low-memory phones (2 GB or less):
//        no real-time shadows, only the blob shadow under the blade; no MSAA; render scale 0.75;
//        particle systems emit bursts only, at most 8 particles each (no continuous emitters);
//        trails kept (they show the blade's path, which players steer by).
//   3  mid-range (up to 3 GB):
//        blob shadows for every moving prop; MSAA 2x; render scale 0.9; full particles.
//   5  everything else, and the level each engine starts at:
//        soft shadow-mapped shadows (2048 texel map); MSAA 4x; full resolution; full particles.
#include "engine/core/Engine.hpp"

#include <optional>
#include <string_view>

namespace engine {

enum class ShadowQuality {
  None,  // no shadow at all (unused by the defined levels, kept for tools and tests)
  Blob,  // a soft dark disc projected under the object
  Soft,  // shadow map with filtered edges
};

struct QualitySettings {
  int level = 5;
  ShadowQuality shadows = ShadowQuality::Soft;
  // The blob under the blade only (level 0) or under every moving prop as well.
  bool blobShadowsOnProps = true;
  int shadowMapSize = 2048;  // texels per side; 0 when no shadow map is drawn
  int antiAliasing = 4;      // MSAA samples: 0 (off), 2 or 4
  float renderScale = 1.0f;  // fraction of the window's resolution the 3D scene is drawn at
  bool continuousParticles = true;
  int maxBurstParticles = -1;  // particles per burst; -1 means no limit
  bool trails = true;
};

// The boot rule: more than 2048 MB gives level 3 below 3097 MB and level 5 from there; 2048 MB or
// less gives level 0.
int QualityForMemory(int memoryMB);

// Whether a GL renderer string (glGetString(GL_RENDERER)) names a rasteriser that runs on the CPU.
// There every sample of a multisampled target is shaded and stored by the processor, so
// anti-aliasing costs nearly its sample count in fill time.
bool IsSoftwareRasterizer(std::string_view glRenderer);

class Quality : public EngineService {
 public:
  static constexpr int DEFAULT_LEVEL = 5;

  Quality();

  static Quality& Get() { return Engine::Get().Service<Quality>(); }

  // The settings a defined level stands for (the level is clamped first, without a warning).
  static QualitySettings SettingsFor(int level);
  // The defined level nearest to level.
  static int ClampLevel(int level);

  // Switches to a level (clamped with a warning when it is not defined). The anti-aliasing level
  // follows the new level's settings only when applyExpensiveChanges is true: changing it rebuilds
  // the render targets, which callers may want to leave for a loading screen.
  void SetQualityLevel(int level, bool applyExpensiveChanges);
  int qualityLevel() const { return settings_.level; }
  const QualitySettings& settings() const { return settings_; }

  // Anti-aliasing a software rasteriser draws with unless the player chose otherwise. There a
  // multisampled target is shaded and resolved by the processor: level 1 at 540x960 on two threads
  // took more than twice the frame time with 2x as without, and 4x little more than 2x, so 2x
  // buys no useful middle ground.
  static constexpr int SOFTWARE_ANTI_ALIASING = 0;

  // The anti-aliasing the game asks for: 0, 2, 4 or 8 (other values are rounded down with a
  // warning). What is drawn with is antiAliasing().
  void SetAntiAliasing(int samples);
  // MSAA samples actually in use: the player's choice when there is one, else what the level or
  // SetAntiAliasing asked for, at most the driver's limit.
  int antiAliasing() const;
  // The most samples the driver's tier allows (the renderer sets it for each new GL context);
  // std::nullopt for no limit.
  void SetDriverAntiAliasingLimit(std::optional<int> samples);
  std::optional<int> driverAntiAliasingLimit() const { return driverLimit_; }
  // The player's own choice (a setting or the command line), rounded like SetAntiAliasing. It wins
  // over the level, SetAntiAliasing and the driver's limit; std::nullopt goes back to those.
  void SetPlayerAntiAliasing(std::optional<int> samples);
  std::optional<int> playerAntiAliasing() const { return player_; }

  // Grows by one with every change of level or anti-aliasing.
  unsigned revision() const { return revision_; }

 private:
  QualitySettings settings_;
  int antiAliasing_;
  std::optional<int> driverLimit_;
  std::optional<int> player_;
  unsigned revision_ = 0;
};

}  // namespace engine
