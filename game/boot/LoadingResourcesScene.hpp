#pragma once
// The loading screen shown when the game-selection shell launches a game: starts the logic for
// this game, loads its start scene in the background and shows the load on a bar.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

#include <string>

namespace engine {
class Image;
}

namespace brevo {

class LoadingResourcesScene : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  // The bar only grows: a load that reports a smaller value never moves it back.
  void ShowProgress(float p);
  engine::Routine LoadYourAsyncScene();
  std::string GetScenPrefix() const;
  static std::string GetStartSceneName() { return "GameScene"; }

  // Fill amount of the progress bar, 0 to 1, shown by `bar` when the screen has one.
  float progress = 0.0f;
  engine::Handle<engine::Image> bar;

 private:
  void SetFill(float fill);

  // Leaves the screen one frame of its own before the heavy work starts.
  static constexpr float START_DELAY = 0.1f;
};

}  // namespace brevo
