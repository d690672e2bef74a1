// An object template as Resources::Instantiate builds one: the text parsed as the template cache
// parses a file, then TemplateBuilder over it. The component types are the physics module's (what
// level templates hold) and a probe with a field of every kind the field readers know. A build
// that succeeds is destroyed again, so every input starts from an empty scene.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/TemplateBuilder.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonText.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class Kind { First = 0, Second = 1 };

struct FuzzProbe : engine::Component {
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 0.0f;
  double ratio = 0.0;
  std::string label;
  Kind kind = Kind::First;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  glm::ivec2 grid{0};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<int> ints;
  std::vector<glm::vec3> points;
  std::vector<std::string> names;
  nlohmann::ordered_json data;
  engine::Handle<engine::GameObject> target;
  engine::GameObject* rawObject = nullptr;
  engine::Transform* rawTransform = nullptr;
  engine::Handle<FuzzProbe> other;
  FuzzProbe* rawOther = nullptr;
  std::vector<engine::Handle<engine::GameObject>> targets;
};

void Register() {
  engine::RegisterPhysicsComponents();
  engine::ComponentRegistry::Register<FuzzProbe>("FuzzProbe")
      .Field("flag", &FuzzProbe::flag)
      .Field("count", &FuzzProbe::count)
      .Field("small", &FuzzProbe::small)
      .Field("big", &FuzzProbe::big)
      .Field("speed", &FuzzProbe::speed)
      .Field("ratio", &FuzzProbe::ratio)
      .Field("label", &FuzzProbe::label)
      .Field("kind", &FuzzProbe::kind)
      .Field("v2", &FuzzProbe::v2)
      .Field("v3", &FuzzProbe::v3)
      .Field("v4", &FuzzProbe::v4)
      .Field("grid", &FuzzProbe::grid)
      .Field("rotation", &FuzzProbe::rotation)
      .Field("ints", &FuzzProbe::ints)
      .Field("points", &FuzzProbe::points)
      .Field("names", &FuzzProbe::names)
      .Field("data", &FuzzProbe::data)
      .Field("target", &FuzzProbe::target)
      .Field("rawObject", &FuzzProbe::rawObject)
      .Field("rawTransform", &FuzzProbe::rawTransform)
      .Field("other", &FuzzProbe::other)
      .Field("rawOther", &FuzzProbe::rawOther)
      .Field("targets", &FuzzProbe::targets);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevo::fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<engine::Engine> ENGINE = [] {
    auto made = std::make_unique<engine::Engine>();
    Register();
    return made;
  }();
  nlohmann::ordered_json doc;
  try {
    doc = engine::ParseJson<nlohmann::ordered_json>(brevo::fuzz::Text(data, size));
  } catch (const nlohmann::json::exception&) {
    return 0;  // the cache refuses it before any builder sees it
  }
  engine::TemplateBuilder builder("fuzz");
  if (engine::GameObject* root = builder.Instantiate(doc, nullptr)) engine::Destroy(root);
  ENGINE->Tick(1.0f / 60.0f);
  if (ENGINE->scenes().activeScene().rootCount() != 0) brevo::fuzz::Fail("a template left objects behind");
  return 0;
}
