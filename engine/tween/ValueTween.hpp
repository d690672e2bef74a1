#pragma once
// A tween of one value reached through a getter and a setter: float, int, glm::vec2/3/4 (colours
// are vec4) and glm::quat (rotations, moved along the shortest arc).
#include "engine/tween/Tween.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <type_traits>

namespace engine {

// How a tweened type is blended and offset. Eased progress may leave 0..1 (Back, Elastic).
template <class T>
struct TweenTraits {
  static T Lerp(const T& a, const T& b, float e) { return a + (b - a) * e; }
  static T Add(const T& a, const T& b) { return a + b; }
  static T Times(const T& step, int n) { return step * static_cast<float>(n); }
  static T Sub(const T& a, const T& b) { return a - b; }
};

template <>
struct TweenTraits<int> {
  static int Lerp(int a, int b, float e) {
    return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * e));
  }
  static int Add(int a, int b) { return a + b; }
  static int Times(int step, int n) { return step * n; }
  static int Sub(int a, int b) { return a - b; }
};

template <>
struct TweenTraits<glm::quat> {
  static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float e) {
    return glm::normalize(glm::slerp(a, b, e));
  }
  // A relative rotation turns further from the start, about the start's own axes.
  static glm::quat Add(const glm::quat& a, const glm::quat& b) { return a * b; }
};

template <class T>
inline constexpr bool IS_TWEENABLE =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

template <class T>
class ValueTween final : public Tween {
  static_assert(IS_TWEENABLE<T>, "tweens move float, int, glm::vec2/3/4 or glm::quat values");

 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endArg_(end) {}

  // Valid once the tween has begun.
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_();
    end_ = relative() ? TweenTraits<T>::Add(start_, endArg_) : endArg_;
  }

  void Render(float eased, int loop) override {
    T from = start_;
    T to = end_;
    if constexpr (!std::is_same_v<T, glm::quat>) {
      if (loopType() == LoopType::Incremental && loop > 0) {
        const T offset = TweenTraits<T>::Times(TweenTraits<T>::Sub(end_, start_), loop);
        from = TweenTraits<T>::Add(from, offset);
        to = TweenTraits<T>::Add(to, offset);
      }
    }
    setter_(TweenTraits<T>::Lerp(from, to, eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endArg_;
  T start_{};
  T end_{};
};

}  // namespace engine
