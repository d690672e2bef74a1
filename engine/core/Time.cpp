#include "engine/core/Time.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

float Time::deltaTime() {
  const TimeState& t = Engine::Get().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::time() { return Engine::Get().time().time; }
float Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
void Time::SetTimeScale(float s) { Engine::Get().time().timeScale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
std::int64_t Time::frameCount() { return Engine::Get().time().frameCount; }
void Time::Pause(std::string_view reason) { Engine::Get().HoldPause(reason); }
void Time::Unpause(std::string_view reason) { Engine::Get().ReleasePause(reason); }
bool Time::PausedBy(std::string_view reason) { return Engine::Get().PauseHeldBy(reason); }
bool Time::paused() { return Engine::Get().time().paused; }

}  // namespace engine
