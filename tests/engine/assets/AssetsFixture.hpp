#pragma once
// Shared set-up of the asset tests: a fresh engine, a temporary assets folder that Resources reads
// from, and a few component types registered for the test and removed again afterwards.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/EngineFixture.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace brevo::test {

// A component that a reference can point at.
struct Marker : engine::Component {
  int id = 0;
  int awakeId = -1;  // id as Awake saw it
  void Awake() override { awakeId = id; }
};

enum class Colour { Red = 0, Green = 1, Blue = 2 };

// One field of every kind templates know, and a record of what Awake saw.
struct Probe : engine::Component {
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  float speed = 0.0f;
  double ratio = 0.0;
  std::string label;
  Colour colour = Colour::Red;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::ivec2 grid{0};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> names;
  nlohmann::ordered_json data;
  engine::Handle<engine::GameObject> target;
  engine::GameObject* rawObject = nullptr;
  engine::Transform* rawTransform = nullptr;
  engine::Handle<Marker> marker;
  Marker* rawMarker = nullptr;
  std::vector<engine::Handle<engine::GameObject>> targets;

  // Awake's view.
  int awakeCount = 0;
  int countAtAwake = -1;
  std::string labelAtAwake;
  bool targetAliveAtAwake = false;
  int markerIdAtAwake = -1;

  static int awakes;  // every Probe's Awake, reset by the fixture

  void Awake() override;
};

// A base with a registered field, and a type that inherits it.
struct BaseView : engine::Component {
  std::string title;
};
struct DerivedView : BaseView {
  int pages = 0;
  std::string mesh;     // set by a custom field
  int applied = 0;      // set by an apply step from "width" * "height"
};

class AssetsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes assets/<path>.json in the temporary root.
  void Write(const std::string& path, const std::string& text);

  // Runs frames until a background scene load has finished; false if it never does.
  bool FinishLoad(const std::shared_ptr<engine::AsyncOperation>& op);

  // Registers Marker, Probe, BaseView and DerivedView (the test's RegisterAll()).
  static void RegisterTestComponents();

  TempDir dir_;

 private:
  std::string savedRoot_;
};

}  // namespace brevo::test
