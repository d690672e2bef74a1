// Object templates: hierarchy, references, Awake order, nesting and the errors a designer sees.
#include "engine/assets/Resources.hpp"
#include "engine/assets/TemplateBuilder.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "tests/engine/assets/AssetsFixture.hpp"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <ostream>

namespace brevo::test {
namespace {

using engine::GameObject;
using engine::Resources;

// Each axis may differ by less than 1e-4, which absorbs float rounding such as that of angles that
// have been converted to a rotation and back.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// The path starts below go, so go's own name is not part of it. A missing object gives null; go
// itself must not be null.
GameObject* Child(GameObject* go, const std::string& path) {
  engine::Transform* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

class TemplateBuilderTest : public AssetsTest {
 protected:
  // Failed builds are checked with this count: it must equal the number of roots the test made
  // itself, or a half-built object was left in the scene.
  std::size_t Roots() { return engine().scenes().activeScene().rootCount(); }
};

TEST_F(TemplateBuilderTest, BuildsTheHierarchyWithPlacementTagsLayersAndActiveFlags) {
  // Scale appears in both accepted forms, a single number on the root and a list of three on Road.
  // Stripe gives nothing but a name, so it shows the defaults.
  Write("Tests/Level", R"({
    "name": "Level 1", "tag": "Level", "layer": 3,
    "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2 },
    "children": [
      { "name": "Road", "tag": "Bg", "transform": { "position": [0, 0, 50], "scale": [3, 0.2, 100] },
        "children": [ { "name": "Stripe" } ] },
      { "name": "Finish", "tag": "Success", "children": [ { "name": "Effect", "active": false } ] }
    ]
  })");
  GameObject* holder = GameObject::Create("Holder");
  // The offset tells local from world placement: the level must keep the local position (1, 2, 3)
  // from its file, although with this parent its world x is 11.
  holder->transform()->SetLocalPosition({10, 0, 0});

  GameObject* level = Resources::Instantiate("Tests/Level", holder->transform());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level 1");
  EXPECT_EQ(level->tag(), "Level");
  EXPECT_EQ(level->layer(), 3);
  EXPECT_EQ(level->transform()->parent(), holder->transform());
  EXPECT_TRUE(Near(level->transform()->localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(level->transform()->localEulerAngles(), {0, 90, 0}));
  // The single number 2 is spread over all three axes.
  EXPECT_TRUE(Near(level->transform()->localScale(), {2, 2, 2}));

  GameObject* road = Child(level, "Road");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->tag(), "Bg");
  EXPECT_TRUE(Near(road->transform()->localScale(), {3, 0.2f, 100}));
  EXPECT_NE(Child(level, "Road/Stripe"), nullptr);
  // Untouched keys keep the engine's defaults.
  EXPECT_EQ(Child(level, "Road/Stripe")->tag(), "Untagged");
  EXPECT_EQ(Child(level, "Road/Stripe")->layer(), 0);

  GameObject* effect = Child(level, "Finish/Effect");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(level->activeInHierarchy());
  // Switching off Effect must not travel upwards: the level above it stays active in the
  // hierarchy.
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(GameObject::FindWithTag("Success"), Child(level, "Finish"));
}

TEST_F(TemplateBuilderTest, UnnamedRootTakesTheLastPartOfItsPath) {
  // Neither object has a name. The root takes what follows the last slash of its path, spaces
  // included, while the child has no path of its own and falls back to the engine's default name.
  Write("Tests/Levels/Level 7", R"({ "children": [ {} ] })");
  GameObject* root = Resources::Instantiate("Tests/Levels/Level 7");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Level 7");
  ASSERT_EQ(root->children().size(), 1u);
  EXPECT_EQ(root->children()[0]->name(), "GameObject");
  // Without a parent argument the new root goes into the active scene.
  EXPECT_EQ(root->scene(), &engine().scenes().activeScene());
}

TEST_F(TemplateBuilderTest, ReferencesResolveToObjectsAndComponentsOfTheSameTemplate) {
  // A path after "@" starts below the template's root, and a bare "@" is the root itself. The same
  // path can fill an object, a transform or a component field: "@Panel/Claim" gives the object in
  // the targets list but its Marker in the marker fields, so the type of the field decides what is
  // taken from the object.
  Write("Tests/Dialog", R"({
    "name": "Dialog",
    "components": [ { "type": "Probe",
        "target": "@Panel/Claim/Label", "rawObject": "@", "rawTransform": "@Panel",
        "marker": "@Panel/Claim", "rawMarker": "@Panel/Claim",
        "targets": ["@Panel", "@Panel/Claim", null] } ],
    "children": [ { "name": "Panel", "children": [
        { "name": "Claim", "components": [ { "type": "Marker", "id": 7 } ],
          "children": [ { "name": "Label" } ] } ] } ]
  })");
  GameObject* dialog = Resources::Instantiate("Tests/Dialog");
  ASSERT_NE(dialog, nullptr);
  auto* probe = dialog->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  GameObject* claim = Child(dialog, "Panel/Claim");
  EXPECT_EQ(probe->target.Get(), Child(dialog, "Panel/Claim/Label"));
  EXPECT_EQ(probe->rawObject, dialog);
  EXPECT_EQ(probe->rawTransform, Child(dialog, "Panel")->transform());
  EXPECT_EQ(probe->marker.Get(), claim->GetComponent<Marker>());
  EXPECT_EQ(probe->rawMarker, claim->GetComponent<Marker>());
  // The null entry keeps its place in the list as an empty reference. The size is therefore 3, and
  // code that walks such a list has to check each element.
  ASSERT_EQ(probe->targets.size(), 3u);
  EXPECT_EQ(probe->targets[0].Get(), Child(dialog, "Panel"));
  EXPECT_EQ(probe->targets[1].Get(), claim);
  EXPECT_FALSE(probe->targets[2].IsAlive());
}

TEST_F(TemplateBuilderTest, ReferencesNeverReachObjectsOutsideTheTemplate) {
  GameObject::Create("Outside");
  Write("Tests/Lonely", R"({ "components": [ { "type": "Probe", "target": "@Outside" } ] })");
  EXPECT_EQ(Resources::Instantiate("Tests/Lonely"), nullptr);
  // The one root is Outside. The reference failed although an object of that name was in the
  // scene, and the unfinished template was removed again.
  EXPECT_EQ(Roots(), 1u);
}

TEST_F(TemplateBuilderTest, AwakeSeesEveryFieldAndReferenceSet) {
  // The probe sits before the marker it names, so only a build that sets fields before any Awake
  // lets it see the marker's id.
  Write("Tests/Order", R"({
    "components": [ { "type": "Probe", "count": 5, "label": "ready", "target": "@Late", "marker": "@Late" } ],
    "children": [ { "name": "Late", "components": [ { "type": "Marker", "id": 42 } ] } ]
  })");
  GameObject* root = Resources::Instantiate("Tests/Order");
  ASSERT_NE(root, nullptr);
  auto* probe = root->GetComponent<Probe>();
  // One build wakes the component once; setting fields and references afterwards must not trigger
  // a second Awake.
  EXPECT_EQ(probe->awakeCount, 1);
  EXPECT_EQ(probe->countAtAwake, 5);
  EXPECT_EQ(probe->labelAtAwake, "ready");
  EXPECT_TRUE(probe->targetAliveAtAwake);
  EXPECT_EQ(probe->markerIdAtAwake, 42);
  EXPECT_EQ(Child(root, "Late")->GetComponent<Marker>()->awakeId, 42);
}

TEST_F(TemplateBuilderTest, InactiveObjectsAwakeWhenFirstActivated) {
  // Root and child are both inactive, each with its own Probe and a different count, so the checks
  // can tell which of the two has woken.
  Write("Tests/Hidden", R"({
    "active": false,
    "components": [ { "type": "Probe", "count": 3 } ],
    "children": [ { "name": "Off", "active": false, "components": [ { "type": "Probe", "count": 4 } ] } ]
  })");
  GameObject* root = Resources::Instantiate("Tests/Hidden");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->activeSelf());
  // Instantiating sets the fields but leaves Awake waiting, since no object in this template is
  // active.
  EXPECT_EQ(Probe::awakes, 0);

  root->SetActive(true);
  EXPECT_EQ(root->GetComponent<Probe>()->countAtAwake, 3);
  // Activating the root wakes its own Probe only. Off is still switched off by its own flag, so
  // the total is 1 and not 2.
  EXPECT_EQ(Probe::awakes, 1);
  Child(root, "Off")->SetActive(true);
  // The 4 from the file was stored at build time and is still there when the late Awake reads it.
  EXPECT_EQ(Child(root, "Off")->GetComponent<Probe>()->countAtAwake, 4);
}

TEST_F(TemplateBuilderTest, ComponentsCanStartDisabled) {
  Write("Tests/Disabled", R"({ "components": [ { "type": "Probe", "enabled": false } ] })");
  GameObject* root = Resources::Instantiate("Tests/Disabled");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->GetComponent<Probe>()->enabled());
}

TEST_F(TemplateBuilderTest, NestedTemplatesKeepTheirOwnReferencesAndTakeOverrides) {
  // Gem refers to itself with "@" and "@Sparkle". Used twice in one outer template, these must
  // lead to a different object in each copy.
  Write("Tests/Gem", R"({
    "name": "Gem", "tag": "Gold",
    "components": [ { "type": "Probe", "rawObject": "@", "target": "@Sparkle", "count": 1 } ],
    "children": [ { "name": "Sparkle", "components": [ { "type": "Marker", "id": 9 } ] } ]
  })");
  // Keys beside "template" are laid over the nested root: Left replaces the name and position and
  // keeps the tag Gold, while Right also adds a component and a child to what Gem already has.
  // Row's own paths use the new names, so "@Right/Sparkle" depends on the rename being applied
  // before references are resolved.
  Write("Tests/Row", R"({
    "name": "Row",
    "components": [ { "type": "Probe", "marker": "@Right/Sparkle", "target": "@Left" } ],
    "children": [
      { "template": "Tests/Gem", "name": "Left", "transform": { "position": [-1, 0, 0] } },
      { "template": "Tests/Gem", "name": "Right", "active": false,
        "components": [ { "type": "Marker", "id": 2 } ],
        "children": [ { "name": "Extra" } ] }
    ]
  })");
  GameObject* row = Resources::Instantiate("Tests/Row");
  ASSERT_NE(row, nullptr);
  GameObject* left = Child(row, "Left");
  GameObject* right = Child(row, "Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->tag(), "Gold");
  EXPECT_TRUE(Near(left->transform()->localPosition(), {-1, 0, 0}));
  EXPECT_FALSE(right->activeSelf());

  // "@" inside the gem is the gem's own root, in each copy.
  EXPECT_EQ(left->GetComponent<Probe>()->rawObject, left);
  EXPECT_EQ(left->GetComponent<Probe>()->target.Get(), Child(left, "Sparkle"));
  EXPECT_EQ(right->GetComponent<Probe>()->rawObject, right);
  // Gem's file gives its Probe no marker, and -1 is what the Probe records in that case. A
  // different value would mean that a reference from Row had leaked into the copy.
  EXPECT_EQ(left->GetComponent<Probe>()->markerIdAtAwake, -1);
  EXPECT_TRUE(left->GetComponent<Probe>()->targetAliveAtAwake);

  // The outer template reaches into a nested copy by path, and may add to it.
  auto* rowProbe = row->GetComponent<Probe>();
  // Right carries two Markers within reach, the added one with id 2 on its root and Gem's own on
  // Sparkle. The path has to pick the one on Sparkle.
  EXPECT_EQ(rowProbe->marker.Get(), Child(right, "Sparkle")->GetComponent<Marker>());
  EXPECT_EQ(rowProbe->target.Get(), left);
  EXPECT_EQ(right->GetComponent<Marker>()->id, 2);
  EXPECT_NE(Child(right, "Extra"), nullptr);
  // The fields and references of an inactive copy are filled in all the same; only its Awake is
  // held back.
  EXPECT_EQ(right->GetComponent<Probe>()->awakeCount, 0);  // its copy is inactive
}

TEST_F(TemplateBuilderTest, LayerNamesNeedAResolver) {
  // The same file is instantiated twice, before and after a resolver is set, so the order of these
  // steps matters. The first failure must not stick to the template, since the second attempt
  // succeeds without the file being written again.
  Write("Tests/Layered", R"({ "layer": "Blade" })");
  EXPECT_EQ(Resources::Instantiate("Tests/Layered"), nullptr);
  // The resolver turns a name into a layer number and answers -1 for names it does not know. Blade
  // becomes 8, which the object then reports as its layer.
  engine::TemplateBuilder::SetLayerResolver([](std::string_view name) { return name == "Blade" ? 8 : -1; });
  GameObject* go = Resources::Instantiate("Tests/Layered");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->layer(), 8);
}

// ---- errors -----------------------------------------------------------------------------------

TEST_F(TemplateBuilderTest, ADeeplyNestedLevelIsRefusedNamingTheFileAndTheDepth) {
  // Building recurses once per child level; this many would overflow the stack.
  constexpr int LEVELS = 20000;
  std::string text;
  // Each round opens an object and a list, the innermost object is empty, and the second loop
  // closes them in reverse. The text is thus well formed, and depth is the only reason to refuse
  // it.
  for (int i = 0; i < LEVELS; ++i) text += R"({"children":[)";
  text += "{}";
  for (int i = 0; i < LEVELS; ++i) text += "]}";
  Write("Tests/Levels/Level 1", text);
  GameObject* holder = GameObject::Create("Holder");

  engine::Log::StartCapture();
  GameObject* made = Resources::Instantiate("Tests/Levels/Level 1", holder->transform());
  const std::string log = engine::Log::StopCapture();

  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(holder->children().empty());
  // The remaining root is Holder, which the test created itself.
  EXPECT_EQ(Roots(), 1u);
  // The refusal comes from reading the JSON, before any object is built. That is why the message
  // speaks of a resource here, while the error cases further down speak of a template.
  EXPECT_NE(log.find("resource Tests/Levels/Level 1 is not valid JSON"), std::string::npos) << log;
  EXPECT_NE(log.find("JSON nested deeper than 64 levels"), std::string::npos) << log;
}

// The label becomes the name of the test case, and text is written as the file Tests/Bad.
struct BadTemplate {
  const char* label;
  const char* text;
  std::vector<std::string> expected;  // every one of these appears in the error line
};
// GoogleTest picks this up by argument-dependent lookup, so it has to stay in the same namespace
// as BadTemplate. Failures then show the label instead of a byte dump.
void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.label; }


// Inherits the Roots helper and the asset folder, and runs the one test below once per entry of
// the table.
class TemplateErrorTest : public TemplateBuilderTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateErrorTest, IsReportedWithPathAndFieldAndLeavesNothingBehind) {
  const BadTemplate& c = GetParam();
  Write("Tests/Bad", c.text);
  // Written for every case although only SelfIncluding refers to it. Bad nests Loop, and Loop
  // nests itself, so the cycle starts one level below the template that was asked for.
  Write("Tests/Loop", R"({ "children": [ { "template": "Tests/Loop" } ] })");
  GameObject* holder = GameObject::Create("Holder");

  engine::Log::StartCapture();
  GameObject* made = Resources::Instantiate("Tests/Bad", holder->transform());
  // The log is taken before any expectation runs, so each of them can print it when it fails.
  const std::string log = engine::Log::StopCapture();

  EXPECT_EQ(made, nullptr);
  // An empty holder and a root count of 1 cover both places where leftovers could end up: under
  // the requested parent, or loose in the scene.
  EXPECT_TRUE(holder->children().empty());
  EXPECT_EQ(Roots(), 1u);
  EXPECT_EQ(Probe::awakes, 0);
  EXPECT_NE(log.find("error: template Tests/Bad: "), std::string::npos) << log;
  // Fragments are searched for one by one, so their order in the log and the text between them are
  // free to change.
  for (const std::string& part : c.expected) EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
}

// Messages place an error by object path, component type and field. R/Apple is the child Apple of
// root R, "R Probe.count" is the field count of the Probe on R, and names[1] is the second list
// element because indexes start at 0. Values are not converted to fit: 2.5 is refused for an
// integer, 1 for a bool and 300 for a field too small to hold it. Anyone who rewords a message in
// the builder has to update the fragment here.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateErrorTest,
    ::testing::Values(
        BadTemplate{"UnknownType", R"({ "name": "R", "children": [ { "name": "Apple", "components": [ { "type": "Froot" } ] } ] })",
                    {"R/Apple", "unknown component type \"Froot\""}},
        BadTemplate{"UnknownField", R"({ "name": "R", "components": [ { "type": "Probe", "cuont": 3 } ] })",
                    {"R Probe.cuont: unknown field"}},
        BadTemplate{"WrongKind", R"({ "name": "R", "components": [ { "type": "Probe", "count": "three" } ] })",
                    {"R Probe.count: expected an integer"}},
        BadTemplate{"FractionForInteger", R"({ "components": [ { "type": "Probe", "count": 2.5 } ] })",
                    {"Probe.count: expected an integer"}},
        BadTemplate{"OutOfRange", R"({ "components": [ { "type": "Probe", "small": 300 } ] })",
                    {"Probe.small: value 300 is out of range"}},
        BadTemplate{"NumberForBool", R"({ "components": [ { "type": "Probe", "flag": 1 } ] })",
                    {"Probe.flag: expected true or false"}},
        BadTemplate{"ShortVector", R"({ "components": [ { "type": "Probe", "v3": [1, 2] } ] })",
                    {"Probe.v3: expected an array of 3 numbers"}},
        BadTemplate{"BadListElement", R"({ "components": [ { "type": "Probe", "names": ["a", 2] } ] })",
                    {"Probe.names[1]: expected a string"}},
        BadTemplate{"MissingReference", R"({ "name": "R", "components": [ { "type": "Probe", "target": "@Effekt" } ] })",
                    {"R Probe.target: no object at @Effekt"}},
        BadTemplate{"ReferenceWithoutAt", R"({ "components": [ { "type": "Probe", "target": "Effect" } ] })",
                    {"Probe.target: expected a reference"}},
        BadTemplate{"ReferenceToMissingComponent",
                    R"({ "components": [ { "type": "Probe", "marker": "@Plain" } ], "children": [ { "name": "Plain" } ] })",
                    {"Probe.marker: object @Plain has no Marker component"}},
        BadTemplate{"UnknownObjectKey", R"({ "name": "R", "children": [ { "name": "C", "colour": 3 } ] })",
                    {"R/C: unknown key \"colour\""}},
        BadTemplate{"UnknownTransformKey", R"({ "transform": { "positon": [0, 0, 0] } })", {"transform.positon"}},
        BadTemplate{"ChildrenNotAList", R"({ "children": { "name": "C" } })", {"\"children\" must be a list"}},
        BadTemplate{"ComponentWithoutType", R"({ "components": [ { "count": 1 } ] })", {"needs a \"type\""}},
        BadTemplate{"MissingNested", R"({ "children": [ { "template": "Tests/Nowhere" } ] })",
                    {"nested template Tests/Nowhere could not be loaded"}},
        BadTemplate{"SelfIncluding", R"({ "children": [ { "template": "Tests/Loop" } ] })",
                    {"template Tests/Loop includes itself"}},
        BadTemplate{"NotAnObject", R"([1, 2, 3])", {"a template must be a JSON object"}}),
    [](const ::testing::TestParamInfo<BadTemplate>& info) { return std::string(info.param.label); });

TEST_F(TemplateBuilderTest, ErrorsInsideANestedTemplateNameBothTemplates) {
  // The fault is in the inner file only, two steps away from the template that is instantiated.
  Write("Tests/Inner", R"({ "name": "Inner", "children": [ { "name": "X", "components": [ { "type": "Probe", "speed": "fast" } ] } ] })");
  Write("Tests/Outer", R"({ "name": "Outer", "children": [ { "template": "Tests/Inner" } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Outer"), nullptr);
  const std::string log = engine::Log::StopCapture();
  // The template that was asked for comes first, then in brackets the file to correct. The object
  // path starts at the nested root, giving Inner/X and not Outer/Inner/X, so it can be followed in
  // the inner file by itself.
  EXPECT_NE(log.find("template Tests/Outer: (in Tests/Inner) Inner/X Probe.speed: expected a number"), std::string::npos)
      << log;
  // No holder is created in this test, so nothing at all may remain in the scene.
  EXPECT_EQ(Roots(), 0u);
}

TEST_F(TemplateBuilderTest, EveryErrorOfATemplateIsReportedAtOnce) {
  // The four faults are a text for count, a text for speed, the unknown field nope and the unknown
  // type Ghost on a child. Building must go on past each of them, across fields and across
  // objects, to reach the total of 4 in the closing message.
  Write("Tests/Many", R"({ "name": "R", "components": [ { "type": "Probe", "count": "x", "speed": "y", "nope": 1 } ],
                           "children": [ { "name": "C", "components": [ { "type": "Ghost" } ] } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(Resources::Instantiate("Tests/Many"), nullptr);
  const std::string log = engine::Log::StopCapture();
  for (const char* part : {"Probe.count", "Probe.speed", "Probe.nope", "unknown component type \"Ghost\"",
                           "not instantiated (4 error(s))"}) {
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  }
}

TEST_F(TemplateBuilderTest, AFailedBuildRunsNoComponentNotices) {
  // The marker would count its Awake; the bad field on the root must stop the build before any.
  Write("Tests/Half", R"({ "components": [ { "type": "Probe", "count": "x" } ],
                           "children": [ { "name": "M", "components": [ { "type": "Probe" } ] } ] })");
  // The Probe on M has no error of its own. It must stay asleep all the same, because the fault on
  // the root fails the template as a whole.
  EXPECT_EQ(Resources::Instantiate("Tests/Half"), nullptr);
  EXPECT_EQ(Probe::awakes, 0);
  // Beyond not waking, neither Probe may still be found by the engine, the valid one on M
  // included.
  EXPECT_TRUE(engine::Engine::Get().FindObjectsOfType<Probe>(true).empty());
}

}  // namespace
}  // namespace brevo::test
