// Component registration and the field kinds templates can set.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/assets/AssetsFixture.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <ostream>

namespace brevo::test {
namespace {

using engine::ComponentRegistry;
using engine::GameObject;
using engine::Resources;

class ComponentRegistryTest : public AssetsTest {};

TEST_F(ComponentRegistryTest, SetsFieldsOfEveryKind) {
  Write("Tests/Kinds", R"({ "components": [ { "type": "Probe",
      "flag": true, "count": -12, "small": 200, "speed": 2, "ratio": 0.125, "label": "水果",
      "colour": 2, "v2": [1, 2], "v3": [1.5, -2, 3], "v4": [0, 0.25, 0.5, 1], "grid": [3, 4],
      "rotation": [0, 90, 0], "ints": [1, 2, 3], "floats": [0.5, 1], "names": ["a", "b"],
      "data": { "weights": [1, 2], "mode": "fast" } } ] })");
  GameObject* go = Resources::Instantiate("Tests/Kinds");
  ASSERT_NE(go, nullptr);
  const Probe& p = *go->GetComponent<Probe>();
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.count, -12);
  EXPECT_EQ(p.small, 200);
  EXPECT_FLOAT_EQ(p.speed, 2.0f);
  EXPECT_DOUBLE_EQ(p.ratio, 0.125);
  EXPECT_EQ(p.label, "水果");
  EXPECT_EQ(p.colour, Colour::Blue);
  EXPECT_EQ(p.v2, glm::vec2(1, 2));
  EXPECT_EQ(p.v3, glm::vec3(1.5f, -2, 3));
  EXPECT_EQ(p.v4, glm::vec4(0, 0.25f, 0.5f, 1));
  EXPECT_EQ(p.grid, glm::ivec2(3, 4));
  // Euler degrees: a quarter turn about Y takes +Z to +X.
  const glm::vec3 turned = p.rotation * glm::vec3(0, 0, 1);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(turned, glm::vec3(1, 0, 0), 1e-5f)));
  EXPECT_EQ(p.ints, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.floats, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
  // Free-form data keeps its member order.
  ASSERT_TRUE(p.data.is_object());
  EXPECT_EQ(p.data.begin().key(), "weights");
  EXPECT_EQ(p.data["mode"], "fast");
}

TEST_F(ComponentRegistryTest, ARejectedValueLeavesTheFieldUntouched) {
  // Registered directly so the default can be checked on a component the build then destroys.
  Probe probe;
  const engine::ComponentTypeInfo* info = ComponentRegistry::Find("Probe");
  ASSERT_NE(info, nullptr);
  engine::FieldContext ctx("Tests/Direct");
  probe.ints = {7};
  engine::Log::StartCapture();
  EXPECT_FALSE((*info->FindField("ints"))(probe, nlohmann::ordered_json::parse("[1, \"x\", 3]"), ctx));
  engine::Log::StopCapture();
  EXPECT_EQ(probe.ints, (std::vector<int>{7}));
  EXPECT_TRUE(ctx.failed());
}

TEST_F(ComponentRegistryTest, DerivedTypesInheritBaseFieldsAndRunCustomCode) {
  Write("Tests/View", R"({ "components": [ { "type": "DerivedView", "title": "Store", "pages": 3,
                           "mesh": "3DModels/gear_2", "width": 4, "height": 5 } ] })");
  GameObject* go = Resources::Instantiate("Tests/View");
  ASSERT_NE(go, nullptr);
  const auto* v = go->GetComponent<DerivedView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->title, "Store");
  EXPECT_EQ(v->pages, 3);
  EXPECT_EQ(v->mesh, "3DModels/gear_2");
  EXPECT_EQ(v->applied, 20);
  // The registered name wins over the C++ name in messages and lookups.
  EXPECT_EQ(engine::ComponentLabel(typeid(DerivedView)), "DerivedView");
  EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(DerivedView))), ComponentRegistry::Find("DerivedView"));
}

struct CustomCase {
  const char* label;
  const char* entry;
  const char* expected;
};
void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.label; }


class CustomFieldErrorTest : public ComponentRegistryTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomFieldErrorTest, IsReportedNotThrown) {
  Write("Tests/Custom", std::string(R"({ "name": "V", "components": [ )") + GetParam().entry + " ] }");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Custom"), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find(GetParam().expected), std::string::npos) << log;
  EXPECT_EQ(engine().scenes().activeScene().rootCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Registry, CustomFieldErrorTest,
    ::testing::Values(
        CustomCase{"CustomCheck", R"({ "type": "DerivedView", "mesh": "Sounds/x", "width": 1, "height": 1 })",
                   "template Tests/Custom: V DerivedView.mesh: meshes live under 3DModels/"},
        CustomCase{"CustomKind", R"({ "type": "DerivedView", "mesh": 5, "width": 1, "height": 1 })",
                   "V DerivedView.mesh: expected a string"},
        // The apply step calls .at("height"), which throws; the build reports it instead.
        CustomCase{"ApplyThrows", R"({ "type": "DerivedView", "width": 1 })", "V DerivedView: rejected:"},
        CustomCase{"InheritedFieldKind", R"({ "type": "DerivedView", "title": 1, "width": 1, "height": 1 })",
                   "V DerivedView.title: expected a string"}),
    [](const ::testing::TestParamInfo<CustomCase>& info) { return std::string(info.param.label); });

TEST_F(ComponentRegistryTest, ASetterThatFailsSilentlyIsStillReported) {
  ComponentRegistry::Register<Marker>("Marker").Field(
      "id", [](Marker&, const nlohmann::ordered_json&, engine::FieldContext&) { return false; });
  Write("Tests/Quiet", R"({ "components": [ { "type": "Marker", "id": 1 } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Quiet"), nullptr);
  EXPECT_TRUE(engine::Log::Captured("Marker.id: value rejected"));
  engine::Log::StopCapture();
}

TEST_F(ComponentRegistryTest, RegisteringANameAgainReplacesIt) {
  // A second call of a module's registration function must not add fields twice or keep old ones.
  ComponentRegistry::Register<Marker>("Marker");
  Write("Tests/Again", R"({ "components": [ { "type": "Marker", "id": 1 } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Again"), nullptr);
  EXPECT_TRUE(engine::Log::Captured("Marker.id: unknown field"));
  engine::Log::StopCapture();

  RegisterTestComponents();
  RegisterTestComponents();
  GameObject* go = Resources::Instantiate("Tests/Again");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Marker>()->id, 1);
  const auto names = ComponentRegistry::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Marker"), 1);
}

TEST_F(ComponentRegistryTest, UnregisteredTypesAreUnknown) {
  EXPECT_TRUE(ComponentRegistry::Unregister("Probe"));
  EXPECT_FALSE(ComponentRegistry::IsRegistered("Probe"));
  EXPECT_FALSE(ComponentRegistry::Unregister("Probe"));
  Write("Tests/Gone", R"({ "components": [ { "type": "Probe" } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Gone"), nullptr);
  EXPECT_TRUE(engine::Log::Captured("unknown component type \"Probe\""));
  engine::Log::StopCapture();
}

}  // namespace
}  // namespace brevo::test
