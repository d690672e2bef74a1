/*
 * Drives the dialog manager through popups, closes and scene changes, and checks the stack it
 * keeps, the single overlay it shares between dialogs, and the events it sends. The tests make
 * dialogs with the fixture, pass them to Popup, then read the result back as the order of the
 * canvas's children, the overlay's colour and the recorded event names. Timing matters throughout:
 * a closed dialog is gone as soon as Close returns, while the overlay object lives on until the
 * frame ends, so several tests look both before and after a call to Frames. Handles stand in for
 * raw pointers wherever an object's death is itself being checked.
 */
#include "game/ui/DialogManager.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ButtonHandlers.hpp"
#include "engine/ui/SpriteAtlas.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace brevo::test {
namespace {

using Params = DialogManager::Params;

// With no overlay, or one without an Image, the answer is -1 in every channel. No expected look
// has a negative channel, so the comparison fails with a readable message instead of dereferencing
// null.
glm::vec4 OverlayColor(engine::GameObject* overlay) {
  auto* image = overlay ? overlay->GetComponent<engine::Image>() : nullptr;
  return image ? image->color : glm::vec4(-1.0f);
}

glm::vec3 Scale(engine::GameObject* go) { return go->transform()->localScale(); }

class DialogManagerTest : public DialogTest {};

TEST_F(DialogManagerTest, TheFirstPopupBuildsTheOverlayUnderTheDialogOnTheCanvas) {
  // A child already on the canvas shows where the overlay goes in: after what was there before,
  // but ahead of the new dialog. On an empty canvas the first half of that order would go
  // unchecked.
  MakeDialog("Existing")->transform()->SetParent(canvas->transform(), false);
  engine::GameObject* dlg = MakeDialog("Dialog");
  // Position and scale start away from their defaults, z included, so the later checks for zero
  // and one can pass only if Popup resets both.
  dlg->transform()->SetLocalPosition({30.0f, -50.0f, 4.0f});
  dlg->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(dialogs()->overLay(), nullptr);

  // The parameter matters to the scale check below: a bouncing dialog would stand at 0.8 right
  // after Popup, not at 1.
  dialogs()->Popup(dlg, Params{{"withoutAnim", "true"}});

  engine::GameObject* overlay = dialogs()->overLay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->name(), "OverLay");
  auto* image = overlay->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, engine::ImageType::Sliced);
  ASSERT_NE(image->sprite, nullptr) << "the white sprite of the UI atlas";
  EXPECT_EQ(image->sprite, engine::SpriteAtlas::Load("Brevo/UI")->GetSprite("white"));
  EXPECT_TRUE(image->raycastTarget);
  // Compared with the constant and then with literal numbers, so changing the constant alone is
  // noticed too.
  EXPECT_EQ(image->color, DialogManager::layerNormalColor);
  EXPECT_EQ(image->color, glm::vec4(0.0f, 0.0f, 0.0f, 0.8f));
  engine::RectTransform* rect = engine::RectTransform::Of(overlay);
  EXPECT_EQ(rect->Size(), glm::vec2(1100.0f, 1865.0f)) << "on the reference canvas";
  EXPECT_EQ(rect->anchoredPosition3D(), glm::vec3(0.0f));
  EXPECT_EQ(Scale(overlay), glm::vec3(1.0f));

  // Sibling order decides what covers what: the overlay shades Existing and stays behind Dialog.
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"Existing", "OverLay", "Dialog"}));
  EXPECT_EQ(engine::RectTransform::Of(dlg)->anchoredPosition3D(), glm::vec3(0.0f));
  EXPECT_EQ(Scale(dlg), glm::vec3(1.0f));
  EXPECT_TRUE(dialogs()->HasDialog());
  EXPECT_TRUE(dialogs()->IsTopestDialog(dlg));
  EXPECT_EQ(events, (std::vector<std::string>{"DialogPoped"}));
}

// --- the look of a popup ------------------------------------------------------------------------

enum class Look { Normal, Dark, Blue };

// One row of the table below: what is passed to Popup, and the bounce and overlay colour that must
// come of it.
struct LookCase {
  const char* name;
  // Empty optional and empty map are separate inputs; the table expects the same result from both.
  std::optional<Params> param;
  bool bounces;
  Look color;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// The overlay's looks as the game's art gives them: channels from 0 to 255 and an alpha.
glm::vec4 ColorOf(Look look) {
  // Only the colour channels are divided, alpha is already a fraction: the dark look's red of 100
  // becomes 100 / 255, about 0.392, while its 0.6 passes unchanged.
  auto rgba = [](float r, float g, float b, float a) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); };
  switch (look) {
    case Look::Dark:
      return rgba(100, 56, 175, 0.6f);
    case Look::Blue:
      return rgba(79, 98, 210, 0.8f);
    default:
      return rgba(0, 0, 0, 0.8f);
  }
}

// A tolerance is used because quotients such as 100 / 255 have no exact float value, and the
// expected colour may be rounded differently from the manager's constant.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

class PopupLookTest : public DialogTest, public ::testing::WithParamInterface<LookCase> {};

// Splits on the expected bounce: a still dialog must hold its full size over time, a bouncing one
// is sampled frame by frame along its curve.
TEST_P(PopupLookTest, ParametersChooseTheBounceAndTheOverlayColour) {
  const LookCase& c = GetParam();
  engine::GameObject* dlg = MakeDialog("Dialog");
  dialogs()->Popup(dlg, c.param);
  ExpectColor(OverlayColor(dialogs()->overLay()), ColorOf(c.color));

  if (!c.bounces) {
    EXPECT_EQ(Scale(dlg), glm::vec3(1.0f)) << "shown at full size at once";
    // Twenty steps of 0.01 s span the 0.2 s a bounce takes, so an animation started by mistake
    // would have moved the scale or ended by now; the check just above rules out a start at 0.8.
    Frames(20, 1.0f / 100.0f);
    EXPECT_EQ(Scale(dlg), glm::vec3(1.0f));
    return;
  }
  // Only x and y shrink; z stays at 1 here and in every sample of the loop.
  EXPECT_EQ(Scale(dlg), glm::vec3(0.8f, 0.8f, 1.0f));
  // Sampled finely: up past 1.05 (elastic ends overshoot), back under 1, and at 1 after 0.2 s.
  float highest = 0.0f;
  // Starts above any scale the bounce should reach, so the first sample taken after the peak
  // replaces it.
  float lowestAfterPeak = 2.0f;
  bool peaked = false;
  // Stops one step short of the 0.2 s end, so all samples fall while the bounce is still running.
  for (int i = 0; i < 19; ++i) {  // 0.19 s
    Frames(1, 1.0f / 100.0f);
    const float s = Scale(dlg).x;
    EXPECT_EQ(Scale(dlg).y, s);
    EXPECT_EQ(Scale(dlg).z, 1.0f);
    highest = std::max(highest, s);
    if (s >= 1.04f) peaked = true;
    // Samples count only once the peak has been reached. Otherwise the rise from 0.8 would already
    // satisfy the check for dropping below 1, even with no swing back.
    if (peaked) lowestAfterPeak = std::min(lowestAfterPeak, s);
  }
  EXPECT_GE(highest, 1.04f);
  EXPECT_LT(lowestAfterPeak, 1.0f);
  // Two more steps carry the clock from 0.19 s past the end at 0.2 s, where the scale must have
  // settled.
  Frames(2, 1.0f / 100.0f);  // 0.21 s
  EXPECT_NEAR(Scale(dlg).x, 1.0f, 1e-5f);
  EXPECT_NEAR(Scale(dlg).y, 1.0f, 1e-5f);
  EXPECT_EQ(OverlayColor(dialogs()->overLay()), DialogManager::layerNormalColor) << "a bounce never tints";
}

// The rows fix the rules of choice: no recognised key means a bounce in the normal colour, while
// any of the three known keys stops the bounce. Where keys meet, withoutAnim wins over blueColor
// and so does darkColor. The presence of a key decides, not its value, hence "false" still gives
// blue. Each name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Looks, PopupLookTest,
    ::testing::Values(LookCase{"None", std::nullopt, true, Look::Normal},
                      LookCase{"Empty", Params{}, true, Look::Normal},
                      LookCase{"UnknownKey", Params{{"other", "true"}}, true, Look::Normal},
                      LookCase{"WithoutAnim", Params{{"withoutAnim", "true"}}, false, Look::Normal},
                      LookCase{"Dark", Params{{"darkColor", "true"}}, false, Look::Dark},
                      LookCase{"Blue", Params{{"blueColor", "true"}}, false, Look::Blue},
                      LookCase{"ValueIsNeverRead", Params{{"blueColor", "false"}}, false, Look::Blue},
                      LookCase{"WithoutAnimBeatsBlue", Params{{"withoutAnim", "true"}, {"blueColor", "true"}}, false,
                               Look::Normal},
                      LookCase{"DarkBeatsBlue", Params{{"darkColor", "true"}, {"blueColor", "true"}}, false,
                               Look::Dark}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(DialogManagerTest, ALaterOrdinaryDialogKeepsTheBlueTint) {
  engine::GameObject* result = MakeDialog("Result");
  dialogs()->Popup(result, Params{{"blueColor", "true"}});
  engine::GameObject* overlay = dialogs()->overLay();
  engine::GameObject* notice = MakeDialog("Notice");
  dialogs()->Popup(notice, Params{});
  EXPECT_EQ(dialogs()->overLay(), overlay) << "one overlay for the whole stack";
  EXPECT_EQ(OverlayColor(overlay), DialogManager::layerBlueColor);
  // The overlay has moved up from beneath Result to just beneath Notice, so the older dialog is
  // now shaded as well.
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"Result", "OverLay", "Notice"}));
  EXPECT_TRUE(dialogs()->IsTopestDialog(notice));
  EXPECT_FALSE(dialogs()->IsTopestDialog(result));

  // Closing the top dialog moves the overlay back down under the next one, and the tint survives
  // this move too.
  dialogs()->Close(notice);
  EXPECT_EQ(OverlayColor(dialogs()->overLay()), DialogManager::layerBlueColor);
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Result"}));
}

// --- closing ------------------------------------------------------------------------------------

TEST_F(DialogManagerTest, ClosingTheLowerDialogFirstKeepsTheOverlayUnderTheUpperOne) {
  engine::GameObject* lower = MakeDialog("Lower");
  engine::GameObject* upper = MakeDialog("Upper");
  dialogs()->Popup(lower, Params{});
  dialogs()->Popup(upper, Params{});
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"Lower", "OverLay", "Upper"}));
  // A handle can still be asked about its object after destruction; the raw pointer could not.
  engine::Handle<engine::GameObject> lowerHandle(lower);
  // Drops the events of the two popups, so the list compared below holds only what Close sends.
  events.clear();

  dialogs()->Close(lower);

  EXPECT_FALSE(lowerHandle.IsAlive()) << "destroyed at once, not at the end of the frame";
  EXPECT_EQ(events, (std::vector<std::string>{"DialogClosed"}));
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Upper"}));
  EXPECT_TRUE(dialogs()->HasDialog());
  EXPECT_TRUE(dialogs()->IsTopestDialog(upper));
  // A deferred destruction would take effect in this frame. The overlay must outlive it, since
  // Upper is still open.
  Frames(1);
  EXPECT_NE(dialogs()->overLay(), nullptr);
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Upper"}));
}

TEST_F(DialogManagerTest, ClosingTheOnlyDialogDestroysTheOverlayAtTheEndOfTheFrame) {
  engine::GameObject* dlg = MakeDialog("Dialog");
  dialogs()->Popup(dlg, Params{{"blueColor", "true"}});
  engine::Handle<engine::GameObject> overlay(dialogs()->overLay());
  engine::Handle<engine::GameObject> dialog(dlg);
  events.clear();
  // A listener of "DialogClosed" already finds the dialog gone.
  bool goneWhenHeard = false;
  // Looks at the dialog from inside the event itself; a check after Close returns could not tell
  // whether destruction came before or after the notice.
  onEvent = [&](const std::string& e) {
    if (e == "DialogClosed") goneWhenHeard = !dialog.IsAlive();
  };

  dialogs()->Close(dlg);

  EXPECT_TRUE(goneWhenHeard);
  EXPECT_FALSE(dialog.IsAlive());
  EXPECT_FALSE(dialogs()->HasDialog());
  // The manager has let go of the overlay although the object is still alive, as the next lines
  // show. Code that asks for the overlay in this gap gets null.
  EXPECT_EQ(dialogs()->overLay(), nullptr);
  ASSERT_TRUE(overlay.IsAlive()) << "the overlay goes at the end of the frame";
  EXPECT_TRUE(overlay->isBeingDestroyed());
  Frames(1);
  EXPECT_FALSE(overlay.IsAlive());
  EXPECT_TRUE(CanvasChildren().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"DialogClosed"}));

  // The next dialog gets a fresh overlay in the normal colour.
  dialogs()->Popup(MakeDialog("Next"), Params{});
  ASSERT_NE(dialogs()->overLay(), nullptr);
  EXPECT_NE(dialogs()->overLay(), overlay.Get());
  EXPECT_EQ(OverlayColor(dialogs()->overLay()), DialogManager::layerNormalColor);
}

TEST_F(DialogManagerTest, ANewDialogInTheFrameTheLastOneClosedGetsAnOverlayOfItsOwn) {
  engine::GameObject* first = MakeDialog("First");
  dialogs()->Popup(first, Params{{"blueColor", "true"}});
  engine::Handle<engine::GameObject> oldOverlay(dialogs()->overLay());
  dialogs()->Close(first);
  engine::GameObject* second = MakeDialog("Second");
  dialogs()->Popup(second, Params{});  // same frame: the old overlay is still queued
  ASSERT_NE(dialogs()->overLay(), nullptr);
  // Taking over the queued overlay would leave Second with none, because that object is destroyed
  // when the frame ends.
  EXPECT_NE(dialogs()->overLay(), oldOverlay.Get());
  Frames(1);
  EXPECT_FALSE(oldOverlay.IsAlive());
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Second"}));
  EXPECT_EQ(OverlayColor(dialogs()->overLay()), DialogManager::layerNormalColor);
}

TEST_F(DialogManagerTest, CloseAllClosesTopmostFirstWithAnEventEach) {
  std::vector<engine::Handle<engine::GameObject>> open;
  for (const char* name : {"A", "B", "C"}) {
    engine::GameObject* dlg = MakeDialog(name);
    dialogs()->Popup(dlg, Params{});
    open.emplace_back(dlg);
  }
  engine::Handle<engine::GameObject> overlay(dialogs()->overLay());
  events.clear();
  // At each "DialogClosed": which of A, B, C are still there.
  std::vector<std::string> aliveAtEvent;
  // Writes one mark per dialog, its name while alive and a dash once gone. Closing C first gives
  // "AB-", then B gives "A--", then A gives "---"; closing from the bottom would begin with "-BC".
  onEvent = [&](const std::string&) {
    std::string alive;
    for (const auto& h : open) alive += h.IsAlive() ? h->name() : "-";
    aliveAtEvent.push_back(alive);
  };

  dialogs()->CloseAll();

  EXPECT_EQ(events, (std::vector<std::string>{"DialogClosed", "DialogClosed", "DialogClosed"}));
  EXPECT_EQ(aliveAtEvent, (std::vector<std::string>{"AB-", "A--", "---"}));
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(dialogs()->overLay(), nullptr);
  Frames(1);
  EXPECT_FALSE(overlay.IsAlive());
  EXPECT_TRUE(CanvasChildren().empty());

  dialogs()->CloseAll();  // nothing open: nothing happens
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(DialogManagerTest, ClosingTheSameDialogTwiceDoesNothingTheSecondTime) {
  engine::GameObject* keep = MakeDialog("Keep");
  engine::GameObject* dlg = MakeDialog("Dialog");
  dialogs()->Popup(keep, Params{});
  dialogs()->Popup(dlg, Params{});
  dialogs()->Close(dlg);
  events.clear();
  const std::vector<std::string> before = CanvasChildren();

  // The pointer now holds the address of a destroyed object, so Close can do no more with it than
  // look for it among the open dialogs; reading through it first would be undefined behaviour.
  dialogs()->Close(dlg);  // already closed (and destroyed)

  EXPECT_TRUE(events.empty());
  EXPECT_EQ(CanvasChildren(), before);
  EXPECT_TRUE(dialogs()->IsTopestDialog(keep));
}

TEST_F(DialogManagerTest, ClosingADialogThatWasNeverShownDoesNothing) {
  engine::GameObject* shown = MakeDialog("Shown");
  dialogs()->Popup(shown, Params{});
  // Made but never passed to Popup, so the manager does not know it. Close must leave it alive
  // rather than destroy whatever it is handed.
  engine::GameObject* stranger = MakeDialog("Stranger");
  events.clear();
  dialogs()->Close(stranger);
  dialogs()->Close(nullptr);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(stranger->isBeingDestroyed()) << "not destroyed";
  EXPECT_TRUE(dialogs()->IsTopestDialog(shown));
  EXPECT_NE(dialogs()->overLay(), nullptr);
}

// --- touches --------------------------------------------------------------------------------------

TEST_F(DialogManagerTest, TheOverlaySwallowsTouchesToAButtonBeneathIt) {
  engine::GameObject* buttonObject = engine::GameObject::Create("Button", canvas->transform());
  engine::RectTransform::Of(buttonObject)->SetSizeDelta({200.0f, 100.0f});
  buttonObject->AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
  Frames(1);
  Tap({360.0f, 640.0f});
  // The baseline has to hold first: if the button never reacted, an unchanged count later would
  // prove nothing about the overlay.
  ASSERT_EQ(clicks, 1) << "the button works while no dialog is open";

  // Keeping the panel away from the tap point means a blocked tap is the overlay's doing, not the
  // dialog's.
  engine::GameObject* dlg = MakeDialog("Dialog", {0.0f, 400.0f});  // its panel is far from the button
  dialogs()->Popup(dlg, Params{{"blueColor", "true"}});
  Tap({360.0f, 640.0f});
  Tap({20.0f, 20.0f});
  EXPECT_EQ(clicks, 1) << "the overlay takes the touch";

  dialogs()->Close(dlg);
  // The overlay is destroyed only at the end of the frame, so one must pass before the button is
  // tapped again.
  Frames(1);
  Tap({360.0f, 640.0f});
  EXPECT_EQ(clicks, 2) << "pressable again once the overlay is gone";
}

// --- failures and companions ----------------------------------------------------------------------

TEST_F(DialogManagerTest, WithoutACanvasThePopupIsLoggedWithTheDialogsNameAndNothingBreaks) {
  engine::DestroyImmediate(canvas->gameObject());
  engine::GameObject* dlg = MakeDialog("LonelyDialog");
  dialogs()->Popup(dlg, Params{});
  EXPECT_TRUE(engine::Log::Captured("error: DialogManager no Canvas to attach: LonelyDialog"));
  EXPECT_EQ(dlg->transform()->parent(), nullptr);
  // The dialog joins the stack even though it could not be attached, so it still has to be closed
  // like any other.
  EXPECT_TRUE(dialogs()->HasDialog());
  // Lets time run on a dialog that has neither parent nor overlay, so that anything Popup started
  // on it gets its chance to go wrong.
  Frames(30);
  dialogs()->Close(dlg);
  EXPECT_FALSE(dialogs()->HasDialog());
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("OverLay"), nullptr);
}

TEST_F(DialogManagerTest, ADialogDestroyedWithoutCloseNoLongerCounts) {
  engine::GameObject* lower = MakeDialog("Lower");
  engine::GameObject* upper = MakeDialog("Upper");
  dialogs()->Popup(lower, Params{});
  dialogs()->Popup(upper, Params{});
  // Goes around Close on purpose. The manager has to notice the death by itself, fall back to
  // Lower as topmost and move the overlay beneath it.
  engine::DestroyImmediate(upper);
  EXPECT_TRUE(dialogs()->IsTopestDialog(lower));
  EXPECT_EQ(CanvasChildren(), (std::vector<std::string>{"OverLay", "Lower"}));
  engine::DestroyImmediate(lower);
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(dialogs()->overLay(), nullptr) << "no overlay is left covering the screen";
}

TEST_F(DialogManagerTest, ASceneChangeWithADialogOpenLeavesNothingBehind) {
  // As the game view does: CloseAll from OnDestroy while the scene unloads, the canvas going after.
  class ClosesAllOnDestroy : public engine::Component {
   public:
    void OnDestroy() override { DialogManager::Instance()->CloseAll(); }
  };
  engine::GameObject::Create("View")->AddComponent<ClosesAllOnDestroy>();
  // The fixture's canvas was created before View, so it is replaced by a new one; creation order
  // is what puts the canvas after the view when the scene is unloaded.
  engine::DestroyImmediate(canvas->gameObject());
  canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();  // after the view
  dialogs()->Popup(MakeDialog("Dialog"), Params{});
  events.clear();
  engine().scenes().LoadScene("Brevo_GameScene");
  Frames(3);
  EXPECT_TRUE(SceneLoaded("Brevo_GameScene"));
  EXPECT_FALSE(dialogs()->HasDialog());
  EXPECT_EQ(dialogs()->overLay(), nullptr);
  // Exactly one event: the dialog is closed once by CloseAll, and the unloading that follows does
  // not report it again.
  EXPECT_EQ(events, (std::vector<std::string>{"DialogClosed"}));
}

TEST_F(DialogManagerTest, TheBackButtonGoesToTheSelectSceneAtNormalSpeedAndLeavesTheStack) {
  engine::GameObject* dlg = MakeDialog("Dialog");
  dialogs()->Popup(dlg, Params{});
  // Time stands still, as in a paused game. Leaving it so would carry the zero scale into the next
  // scene.
  engine::Time::SetTimeScale(0.0f);
  engine::GameObject* back = engine::GameObject::Create("Back", dlg->transform());
  back->AddComponent<BackComponent>()->OnBackClicked();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(EffectsPlayed(), (std::vector<std::string>{"button"}));
  EXPECT_TRUE(dialogs()->IsTopestDialog(dlg)) << "the dialog stack is not touched";
  // The scene is loaded in the next frame, which is why the stack is checked before this line.
  Frames(1);
  EXPECT_TRUE(SceneLoaded("SelectScene"));
}

TEST_F(DialogManagerTest, TheBackButtonIsBoundByName) {
  // Component and handler are looked up by string, so renaming either in code would still compile
  // and only show up here.
  EXPECT_TRUE(engine::ComponentRegistry::IsRegistered("BackComponent"));
  EXPECT_TRUE(engine::ButtonHandlers::Has("BackComponent.OnBackClicked"));
}

}  // namespace
}  // namespace brevo::test

namespace brevo::test {
namespace {

// On a landscape window the canvas is wider than the reference: the overlay still covers all of
// it, while a dialog stretched over the canvas keeps to the reference width in the middle.
TEST_F(DialogManagerTest, OnAWideWindowTheOverlayCoversItAllAndTheDialogKeepsToThePortraitMiddle) {
  // Device and input each take a screen size of their own, so both are set to keep layout and
  // touches in agreement.
  engine::Device::SetScreenSize(1280, 720);
  engine::Input::Get().SetScreenSize(1280, 720);
  engine::GameObject* dlg = MakeDialog("Dialog");
  // Anchors at opposite corners with a zero size delta ask for the parent's whole rectangle, so
  // any narrower width measured below comes from the manager or the layout, not from the dialog's
  // own settings.
  engine::RectTransform::Of(dlg)->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  engine::RectTransform::Of(dlg)->SetSizeDelta({0.0f, 0.0f});
  dialogs()->Popup(dlg, Params{{"withoutAnim", "true"}});
  // No frame runs in this test, so the layout is brought up to date by hand before rectangles are
  // read.
  canvas->Layout();
  const engine::Rect2D shade = engine::RectTransform::Of(dialogs()->overLay())->ScreenRect();
  // Bounds rather than exact values, as the overlay may reach past the window. Its portrait width
  // of 1100 units would not do here: at a scale of 0.5625 it covers only about 619 of the 1280
  // pixels.
  EXPECT_LE(shade.x, 0.0f);
  EXPECT_LE(shade.y, 0.0f);
  EXPECT_GE(shade.x + shade.w, 1280.0f);
  EXPECT_GE(shade.y + shade.h, 720.0f);
  const engine::Rect2D box = engine::RectTransform::Of(dlg)->ScreenRect();
  const float s = canvas->scaleFactor();
  // At a scale of 0.5625, for example, 720 units make 405 pixels, so the dialog would run from
  // 437.5 to 842.5, centred on 640, while its height still fills the window.
  EXPECT_NEAR(box.w, 720.0f * s, 0.5f);
  EXPECT_NEAR(box.h, 720.0f, 0.5f);
  EXPECT_NEAR(box.x + box.w / 2, 640.0f, 0.5f);
}

}  // namespace
}  // namespace brevo::test
