#include "engine/ui/UiInput.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiFixture.hpp"

namespace brevo::test {
namespace {

// Two overlapping buttons, each counting its clicks; the screen is the 720 x 1280 reference, so
// canvas units are pixels and the centre is (360, 640).
class UiInputTest : public UiTest {
 protected:
  engine::Button* MakeButton(const char* name, glm::vec2 size, glm::vec2 pos, int& clicks) {
    auto* img = MakeImage(name, size, pos);
    auto* b = img->gameObject()->AddComponent<engine::Button>();
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  int lowerClicks = 0, upperClicks = 0;
};

TEST_F(UiInputTest, TheTopmostRaycastTargetTakesTheClick) {
  auto* lower = MakeButton("Lower", {300, 300}, {0, 0}, lowerClicks);
  MakeButton("Upper", {100, 100}, {0, 0}, upperClicks);
  Tap({360, 640});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  Tap({250, 640});  // outside the upper one, inside the lower
  EXPECT_EQ(lowerClicks, 1);

  lower->transform()->SetAsLastSibling();  // now drawn last, so on top everywhere it covers
  Tap({360, 640});
  EXPECT_EQ(lowerClicks, 2);
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(UiInputTest, ABlockingImageStopsTouchesUnderIt) {
  MakeButton("Button", {200, 100}, {0, 0}, lowerClicks);
  auto* overlay = MakeImage("OverLay", {1100, 1865});
  Tap({360, 640});
  EXPECT_EQ(lowerClicks, 0);
  EXPECT_TRUE(engine::UiInput::IsPointerOverUi(glm::vec2(10, 10))) << "the overlay covers the screen";

  overlay->raycastTarget = false;
  Tap({360, 640});
  EXPECT_EQ(lowerClicks, 1);

  // A text label on top never blocks: labels take no touches by default.
  MakeRect("Label", canvas->transform(), {400, 400})->gameObject()->AddComponent<engine::Text>()->text = "x";
  Tap({360, 640});
  EXPECT_EQ(lowerClicks, 2);
}

TEST_F(UiInputTest, ACanvasGroupThatDoesNotBlockLetsTouchesThrough) {
  MakeButton("Button", {200, 100}, {0, 0}, lowerClicks);
  auto* cover = MakeImage("Cover", {400, 400});
  auto* group = cover->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  Tap({360, 640});
  EXPECT_EQ(lowerClicks, 1);
}

TEST_F(UiInputTest, ANonPressableButtonIgnoresClicksButStillBlocks) {
  MakeButton("Under", {300, 300}, {0, 0}, lowerClicks);
  auto* top = MakeButton("Top", {200, 100}, {0, 0}, upperClicks);
  top->interactable = false;
  Tap({360, 640});
  EXPECT_EQ(upperClicks, 0);
  EXPECT_EQ(lowerClicks, 0) << "the touch stops at the disabled button";
  EXPECT_EQ(top->targetGraphic->tint(), top->disabledColor) << "shown with the disabled look";

  top->interactable = true;
  Tap({360, 640});
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(UiInputTest, AClickNeedsDownAndUpOnTheSameButton) {
  auto* b = MakeButton("Button", {200, 100}, {0, 0}, upperClicks);
  auto& in = engine::Input::Get();
  in.InjectDown(0, {360, 640});
  Frames(1);
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(b->targetGraphic->tint(), b->pressedColor);
  EXPECT_EQ(upperClicks, 0) << "nothing happens on the way down";
  Frames(3);  // held still
  in.InjectUp(0, {365, 645});
  Frames(1);
  EXPECT_EQ(upperClicks, 1);
  EXPECT_FALSE(b->pressed());
  Frames(3);
  EXPECT_EQ(upperClicks, 1) << "one click per release";

  // Down on the button, slide off, release elsewhere: no click, and the look is released.
  in.InjectDown(0, {360, 640});
  Frames(1);
  in.InjectMove(0, {360, 900});
  Frames(1);
  EXPECT_FALSE(b->pressed());
  in.InjectUp(0, {360, 900});
  Frames(1);
  EXPECT_EQ(upperClicks, 1);

  // Down elsewhere and released on the button: no click either.
  in.InjectDown(0, {360, 900});
  Frames(1);
  in.InjectUp(0, {360, 640});
  Frames(1);
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(UiInputTest, AButtonAddedBeforeItsImageStillTintsIt) {
  auto* go = MakeRect("Late", canvas->transform(), {200, 100})->gameObject();
  auto* b = go->AddComponent<engine::Button>();
  auto* img = go->AddComponent<engine::Image>();
  engine::Input::Get().InjectDown(0, {360, 640});
  Frames(1);
  EXPECT_EQ(img->tint(), b->pressedColor);
}

TEST_F(UiInputTest, PressedScaleShrinksWhileHeldAndRestores) {
  auto* b = MakeButton("Button", {200, 100}, {0, 0}, upperClicks);
  b->pressedScale = 0.9f;
  engine::Input::Get().InjectDown(0, {360, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 0.9f);
  engine::Input::Get().InjectUp(0, {360, 640});
  Frames(1);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.0f);
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(UiInputTest, TouchesOnTheUiAreReportedSoSteeringCanIgnoreThem) {
  MakeButton("Button", {200, 100}, {0, 0}, upperClicks);
  auto& in = engine::Input::Get();
  in.InjectDown(0, {360, 640});
  in.InjectDown(1, {360, 1100});
  Frames(1);
  ASSERT_EQ(engine::Input::touchCount(), 2);
  for (const engine::Touch& t : in.touches()) {
    EXPECT_EQ(engine::UiInput::IsPointerOverUi(t), t.fingerId == 0) << "finger " << t.fingerId;
  }
  // The touch keeps belonging to the UI while it moves off the button.
  in.InjectMove(0, {360, 1000});
  Frames(1);
  EXPECT_TRUE(engine::UiInput::IsPointerOverUi(engine::Input::GetTouch(0)));
}

TEST_F(UiInputTest, AHandlerMayDestroyItsOwnButton) {
  auto* b = MakeButton("Button", {200, 100}, {0, 0}, upperClicks);
  b->onClick.AddListener([b] { engine::DestroyImmediate(b->gameObject()); });
  b->onClick.AddListener([this] { ++lowerClicks; });
  Tap({360, 640});
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 1) << "listeners added before the click all run";
  Tap({360, 640});
  EXPECT_EQ(upperClicks, 1);
}

}  // namespace
}  // namespace brevo::test
