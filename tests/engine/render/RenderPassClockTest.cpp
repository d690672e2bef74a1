#include "engine/render/RenderPassClock.hpp"

#include "tests/engine/render/RenderFixture.hpp"

#include <string>

namespace brevo::test {
namespace {

using engine::RenderPass;

class RenderPassClockTest : public RenderTest {};

constexpr RenderPass DRAWN_PASSES[] = {RenderPass::Clear, RenderPass::Opaque, RenderPass::Transparent,
                                       RenderPass::Layers};

TEST_F(RenderPassClockTest, EveryDrawnPassIsTimedAndOnlyFinishingGivesGlTimesThatIncludeTheSubmission) {
  MakeCamera();
  MakeMesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
  engine::RenderPassClock& clock = engine::Renderer::Get().passClock();
  Frames(3);
  const engine::RenderPassTimes submitted = clock.lastFrame();
  EXPECT_FALSE(submitted.finished);
  EXPECT_EQ(submitted.glTotal(), 0.0);
  EXPECT_GT(submitted.cpu(RenderPass::Opaque), 0.0);
  EXPECT_NE(submitted.Describe().find("opaque"), std::string::npos) << submitted.Describe();
  EXPECT_NE(submitted.Describe().find("ms CPU"), std::string::npos) << submitted.Describe();

  clock.SetFinishEachPass(true);
  Frames(3);
  const engine::RenderPassTimes finished = clock.lastFrame();
  EXPECT_TRUE(finished.finished);
  for (RenderPass pass : DRAWN_PASSES) {
    SCOPED_TRACE(engine::RenderPassName(pass));
    EXPECT_GT(finished.gl(pass), 0.0);
    EXPECT_GE(finished.gl(pass), finished.cpu(pass));
  }
  EXPECT_NE(finished.Describe().find("ms GL (CPU)"), std::string::npos) << finished.Describe();
  EXPECT_TRUE(clock.average().finished);
  EXPECT_GT(clock.average().glTotal(), 0.0);
}

}  // namespace
}  // namespace brevo::test
