/*
 * Opens the 3D reward popup with a loaded material and an amount, and checks what the item wears,
 * that the dialog is gone before its callback runs, and that the bottom banner is removed.
 */
#include "game/ui/GetItem3DComponent.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/play/models/ModelLibrary.hpp"
#include "tests/game/ui/DialogFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace brevo::test {
namespace {

// The template's item is a model: the render components and the game's models are registered.
class GetItem3DTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    engine::RegisterRenderComponents();
    // The base set-up comes first, and both registrations are done before a test can build the
    // popup from its template.
    RegisterModels();
  }
};

TEST_F(GetItem3DTest, TheItemWearsTheRewardsMaterialAndTheOkButtonClosesFirst) {
  const auto material = engine::Material::Load("Brevo/3DModels/Gold");
  ASSERT_TRUE(material);
  int calls = 0;
  bool closedFirst = false;
  GetItem3DComponent::CreateAndPop(material, 7, [&] {
    ++calls;
    // Read at the moment of the call, which is the only point where the order shows.
    closedFirst = !dialogs()->HasDialog();
  });
  // No frame has run yet, so the amount 7 has to become "+7" during CreateAndPop.
  EXPECT_EQ(TextOf("ItemCount"), "+7");
  engine::MeshRenderer* renderer = Named("ItemImage")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sharedMaterial(), material);
  Frames(1);
  Press(GetItem3DComponent::OK_BUTTON);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(closedFirst);
  EXPECT_EQ(BannerCalls("removeBannerAd"), std::vector<std::string>{"bottom"});
}

}  // namespace
}  // namespace brevo::test
