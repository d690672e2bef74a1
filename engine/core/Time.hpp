#pragma once
#include <cstdint>

namespace engine {

// Frame timing. Game time is scaled by timeScale; unscaled values follow the frame clock as is.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float time = 0.0f;
  float unscaledTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.1f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();  // the fixed step inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime();
  static std::int64_t frameCount();
};

}  // namespace engine
