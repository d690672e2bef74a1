#include "engine/ui/UiComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <fstream>

namespace brevo::test {
namespace {

// Stands in for a game dialog: a component on the template root with handler methods.
class TestDialog : public engine::Component {
 public:
  void OnClaimClicked() { ++claims; }
  void OnMusicChanged(bool on) { music.push_back(on); }
  int claims = 0;
  std::vector<bool> music;
};

class UiTemplateTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::RegisterUiComponents();
    engine::ComponentRegistry::Register<TestDialog>("TestDialog");
    engine::ButtonHandlers::Register("TestDialog.OnClaimClicked", &TestDialog::OnClaimClicked);
    engine::ButtonHandlers::Register("TestDialog.OnMusicChanged", &TestDialog::OnMusicChanged);
    savedRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(dir_.path().string());
  }
  void TearDown() override {
    engine::Resources::SetRoot(savedRoot_);
    engine::ComponentRegistry::Unregister("TestDialog");
    engine::ButtonHandlers::Remove("TestDialog.OnClaimClicked");
    engine::ButtonHandlers::Remove("TestDialog.OnMusicChanged");
    engine::SpriteAtlas::ClearCache();
    UiTest::TearDown();
  }
  void Write(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(dir_.path() / "Tests");
    std::ofstream(dir_.file("Tests/" + name + ".json")) << json;
  }
  static std::string Dialog(const std::string& onClick) {
    return R"({
      "components": [
        { "type": "RectTransform", "sizeDelta": [600, 800] },
        { "type": "TestDialog" },
        { "type": "Image", "sprite": "Brevo/UI:panel", "imageType": 1 }
      ],
      "children": [
        { "name": "Claim",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 150],
              "sizeDelta": [300, 100] },
            { "type": "Image", "sprite": "Brevo/UI:btn_green", "imageType": 1 },
            { "type": "Button", "onClick": )" + onClick + R"( }
          ],
          "children": [
            { "name": "Label", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Text", "text": "领取", "fontSize": 40, "outline": 2 } ] }
          ] },
        { "name": "Music",
          "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [100, 100] },
            { "type": "Image", "sprite": "Brevo/UI:btn_blue" },
            { "type": "Toggle", "graphic": "@Music/Check", "onValueChanged": "TestDialog.OnMusicChanged" }
          ],
          "children": [ { "name": "Check", "components": [ { "type": "RectTransform" },
            { "type": "Image", "sprite": "Brevo/UI:check", "raycastTarget": false, "nativeSize": true } ] } ] }
      ]
    })";
  }

  TempDir dir_;
  std::string savedRoot_;
};

TEST_F(UiTemplateTest, ATemplateButtonCallsItsNamedHandlerOnce) {
  Write("Dialog", Dialog(R"("TestDialog.OnClaimClicked")"));
  engine::GameObject* dlg = engine::Resources::Instantiate("Tests/Dialog", canvas->transform());
  ASSERT_NE(dlg, nullptr);
  auto* dialog = dlg->GetComponent<TestDialog>();
  // The claim button's centre: 150 up from the dialog's bottom edge (640 - 400 + 150 = 390 up).
  Tap({360, 1280 - 390});
  EXPECT_EQ(dialog->claims, 1);
  Tap({360, 100});  // off the dialog
  EXPECT_EQ(dialog->claims, 1);

  auto* check = dlg->transform()->Find("Music/Check")->gameObject();
  EXPECT_EQ(check->GetComponent<engine::RectTransform>()->Size(), glm::vec2(80, 80)) << "native size of \"check\"";
  Tap({360, 640 - 200});
  EXPECT_EQ(dialog->music, std::vector<bool>{false});
  EXPECT_FALSE(check->activeSelf());
}

TEST_F(UiTemplateTest, ABindingCanNameTheObjectToSearchFrom) {
  Write("Dialog", Dialog(R"([{ "handler": "TestDialog.OnClaimClicked", "target": "@" }])"));
  engine::GameObject* dlg = engine::Resources::Instantiate("Tests/Dialog", canvas->transform());
  ASSERT_NE(dlg, nullptr);
  Tap({360, 1280 - 390});
  EXPECT_EQ(dlg->GetComponent<TestDialog>()->claims, 1);
}

TEST_F(UiTemplateTest, AnUnknownHandlerIsATemplateErrorNamingTheField) {
  Write("Dialog", Dialog(R"("TestDialog.OnClaimClickd")"));
  engine::Log::StartCapture();
  EXPECT_EQ(engine::Resources::Instantiate("Tests/Dialog", canvas->transform()), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Button.onClick"), std::string::npos) << log;
  EXPECT_NE(log.find("no button handler named TestDialog.OnClaimClickd"), std::string::npos) << log;
}

TEST_F(UiTemplateTest, AMissingSpriteWarnsButTheDialogStillOpens) {
  std::string json = Dialog(R"("TestDialog.OnClaimClicked")");
  json.replace(json.find("Brevo/UI:panel"), std::string("Brevo/UI:panel").size(), "Brevo/UI:no_panel");
  Write("Dialog", json);
  engine::Log::StartCapture();
  engine::GameObject* dlg = engine::Resources::Instantiate("Tests/Dialog", canvas->transform());
  const std::string log = engine::Log::StopCapture();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetComponent<engine::Image>()->sprite, nullptr);
  EXPECT_NE(log.find("Brevo/UI has no sprite no_panel"), std::string::npos) << log;
}

TEST_F(UiTemplateTest, AHandlerWithoutItsComponentAboveTheButtonIsLogged) {
  auto* img = MakeImage("Lonely", {100, 100});
  auto* b = img->gameObject()->AddComponent<engine::Button>();
  b->handlers.push_back({"TestDialog.OnClaimClicked", {}});
  engine::Log::StartCapture();
  Tap({360, 640});
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("TestDialog.OnClaimClicked: no component of its class on Lonely"), std::string::npos) << log;
}

// The words of a template's text come from the tables by "term", in the language of the moment,
// and follow every change of language, hidden texts too; a text written over keeps its words.
TEST_F(UiTemplateTest, ATemplateTextNamedByTermFollowsTheLanguage) {
  std::filesystem::create_directories(dir_.path() / "Brevo/Localization");
  std::ofstream(dir_.file("Brevo/Localization/Chinese.json")) << R"({"claim_title": "领取", "day_title": "第{0}天"})";
  std::ofstream(dir_.file("Brevo/Localization/English.json")) << R"({"claim_title": "Claim", "day_title": "Day {0}"})";
  Write("Labels", R"({ "components": [ { "type": "RectTransform" } ], "children": [
    { "name": "Claim", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "typed", "term": "claim_title" } ] },
    { "name": "Day", "active": false, "components": [ { "type": "RectTransform" },
      { "type": "Text", "term": "day_title", "termArgs": ["3"] } ] },
    { "name": "Written", "components": [ { "type": "RectTransform" }, { "type": "Text", "term": "claim_title" } ] },
    { "name": "Plain", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "x25" } ] } ] })");
  engine::Localization& loc = engine::Localization::Get();
  loc.SetLanguage("Chinese");
  engine::GameObject* root = engine::Resources::Instantiate("Tests/Labels", canvas->transform());
  ASSERT_NE(root, nullptr);
  auto text = [&](const char* name) { return root->transform()->Find(name)->gameObject()->GetComponent<engine::Text>(); };
  EXPECT_EQ(text("Claim")->text, "领取") << "the term wins over a typed text";
  EXPECT_EQ(text("Day")->text, "第3天");
  text("Written")->text = "+500";
  auto* coded = MakeImage("Coded", {100, 100})->gameObject()->AddComponent<engine::Text>();
  coded->SetTerm("day_title", {"7"});

  loc.SetLanguage("English");
  EXPECT_EQ(text("Claim")->text, "Claim");
  EXPECT_EQ(text("Day")->text, "Day 3") << "a hidden text follows too";
  EXPECT_EQ(coded->text, "Day 7");
  EXPECT_EQ(text("Written")->text, "+500") << "written over: no term any more";
  EXPECT_EQ(text("Plain")->text, "x25");
  coded->SetText("12");
  loc.SetLanguage("Chinese");
  EXPECT_EQ(text("Claim")->text, "领取");
  EXPECT_EQ(coded->text, "12") << "SetText makes it a plain text";
  EXPECT_TRUE(coded->term().empty());
}

TEST_F(UiTemplateTest, ATermThatIsNotATextIsATemplateErrorNamingTheField) {
  Write("Bad", R"({ "components": [ { "type": "RectTransform" }, { "type": "Text", "term": 5 } ] })");
  engine::Log::StartCapture();
  EXPECT_EQ(engine::Resources::Instantiate("Tests/Bad", canvas->transform()), nullptr);
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("term"), std::string::npos) << log;
}

}  // namespace
}  // namespace brevo::test
