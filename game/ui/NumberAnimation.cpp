/*
 * Counts a label from one integer to another over a set time, with optional text before and after
 * the number. PlayNumAnim records the run and raises animing; Update advances it each frame
 * through Show and, at the end, lowers the flag and runs the callback. The label is looked up on
 * the same object, and a count without one still keeps its timing and its callback.
 */
#include "game/ui/NumberAnimation.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brevo {

void NumberAnimation::Register() {
  engine::ComponentRegistry::Register<NumberAnimation>("NumberAnimation")
      .Field("time", &NumberAnimation::time)
      .Field("prefix", &NumberAnimation::prefix)
      .Field("suffix", &NumberAnimation::suffix);
}

void NumberAnimation::Init(std::string prefixText, std::string suffixText) {
  prefix = std::move(prefixText);
  suffix = std::move(suffixText);
  FindLabel();
}

bool NumberAnimation::FindLabel() {
  if (label.IsAlive()) return true;
  label = gameObject()->GetComponent<engine::Text>();
  if (!label.IsAlive()) {
    engine::Log::Error("NumberAnimation: no text label on {}", gameObject()->name());
    return false;
  }
  return true;
}

void NumberAnimation::PlayNumAnim(std::int32_t start, std::int32_t end, std::function<void()> callback) {
  // A count started without Init still needs its label.
  if (!label.IsAlive()) FindLabel();
  startNum = start;
  endNum = end;
  endCallback = std::move(callback);
  elapsedTime = 0.0f;
  animing = true;
  // Change per second, worked out in double so that the difference of two far-apart values cannot
  // overflow an int32: 100 to 250 over 0.5 s gives 300.
  step = static_cast<float>((static_cast<double>(end) - static_cast<double>(start)) / static_cast<double>(time));
}

void NumberAnimation::Update() {
  if (!animing) return;
  elapsedTime += engine::Time::deltaTime();
  if (elapsedTime >= time) {
    // The end value itself is shown, so rounding in step cannot leave the count one short.
    Show(endNum);
    animing = false;
    // Taken out first: the callback may start the next count, which sets a new one.
    std::function<void()> done = std::move(endCallback);
    endCallback = nullptr;
    if (done) done();
    return;
  }
  // Rounding may not carry the shown number past either end.
  const double low = std::min(startNum, endNum);
  const double high = std::max(startNum, endNum);
  // floor rounds down in both directions: counting 10 to 0 over 1 s, the 7.5 reached at 0.25 s is
  // shown as 7.
  const double now = std::floor(static_cast<double>(elapsedTime) * step + startNum);
  Show(static_cast<std::int64_t>(std::clamp(now, low, high)));
}

void NumberAnimation::Show(std::int64_t value) {
  if (engine::Text* text = label.Get()) text->SetText(prefix + std::to_string(value) + suffix);
}

void NumberAnimation::OnDestroy() { label.Reset(); }

}  // namespace brevo
