#pragma once
// Counts the number shown on a text label from one value to another over `time` seconds, a whole
// number each frame, and ends on the exact end value. Sits on the label's own object.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace brevo {

class NumberAnimation : public engine::Component {
 public:
  float time = 0.8f;  // seconds a count takes
  std::string prefix;
  std::string suffix;
  engine::Handle<engine::Text> label;

  bool animing = false;
  std::int32_t startNum = 0;
  std::int32_t endNum = 0;
  float step = 0.0f;  // units per second
  float elapsedTime = 0.0f;
  std::function<void()> endCallback;

  // Makes the type known to object templates ("NumberAnimation": time, prefix, suffix).
  static void Register();

  // Stores the texts around the number and finds the label of this object.
  void Init(std::string prefixText, std::string suffixText);
  // Starts counting from start to end; a count already running is replaced (its callback dropped).
  void PlayNumAnim(std::int32_t start, std::int32_t end, std::function<void()> callback = {});

  void Update() override;
  void OnDestroy() override;

 private:
  bool FindLabel();
  void Show(std::int64_t value);
};

}  // namespace brevo
