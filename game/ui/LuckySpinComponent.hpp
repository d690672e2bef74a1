#pragma once
// The slot roll ("Prefabs/SlotView", loaded without the game prefix): "X<n>" flickers through
// random values of a range and settles on the final one. Ten steps: nine random values 0.3 s
// apart, then the final value for 1 s (3.7 s in all, a "scatter_1" sound each step); then the
// dialog closes itself and the creator's callback runs. It has no buttons.
//
//   LuckySpinComponent::CreateAndPop(4, {2, 5}, [] { /* claim x4 */ });
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Text;
}

namespace brevo {

class LuckySpinComponent : public engine::Component {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/SlotView";
  static constexpr const char* SPIN_SOUND = "scatter_1";
  static constexpr std::int32_t SPIN_STEPS = 10;
  static constexpr float STEP_SECONDS = 0.3f;
  static constexpr float FINAL_SECONDS = 1.0f;

  // Rolls over range (smallest and largest value shown, both included) and ends on multi. Without
  // the template the miss is logged and endCallback runs at once.
  static void CreateAndPop(std::int32_t multi, const std::vector<std::int32_t>& range, std::function<void()> endCallback);
  static void Register();

  engine::Handle<engine::Text> lblMulti;  // from the template
  std::function<void()> randomEndCallback;
  std::int32_t multiNum = 1;
  std::int32_t spinCount = 0;
  std::vector<std::int32_t> range;

  // Takes the values and runs the first roll step. A range without two entries is logged and the
  // roll shows the final value throughout; a reversed range is read smallest first.
  void InitWith(std::int32_t multi, const std::vector<std::int32_t>& r, std::function<void()> endCallback);
  // Starts the ten steps again.
  void StartSpinAnim();
  void Popup();
  // Closes the dialog (destroying this component), then randomEndCallback.
  void Close();

  // One roll step.
  void ShowRandomMulti();
};

}  // namespace brevo
