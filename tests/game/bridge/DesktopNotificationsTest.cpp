#include "game/bridge/DesktopNotifications.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace brevo::test {
namespace {

class DesktopNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Clock::Fix(engine::Clock::LocalMillisOf(2026, 1, 1)); }
  void TearDown() override { engine::Clock::Reset(); }
  std::string Text(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempDir dir;
};

TEST_F(DesktopNotificationsTest, ScheduleAppendsAndUnscheduleEmptiesTheList) {
  DesktopNotifications notes(dir.file("n.json"));
  EXPECT_TRUE(notes.Load().empty());
  notes.Schedule(60, "text \"quoted\"", "title", 3);
  notes.Schedule(120, "second", "title", 4);
  // A new reader sees what the first one wrote.
  const auto list = DesktopNotifications(dir.file("n.json")).Load();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["text"], "text \"quoted\"");
  EXPECT_EQ(list[0]["seconds"], 60);
  EXPECT_EQ(list[1]["fireAt"], engine::Clock::LocalMillisOf(2026, 1, 1, 0, 2));
  notes.Unschedule();
  EXPECT_TRUE(notes.Load().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("n.json.tmp")));
}

TEST_F(DesktopNotificationsTest, BrokenFileIsSetAsideAndReplaced) {
  for (const char* broken : {"{\"not\":\"a list\"}", "[{\"half\":"}) {
    SCOPED_TRACE(broken);
    std::filesystem::remove(dir.file("n.json.broken"));
    std::ofstream(dir.file("n.json")) << broken;
    engine::Log::StartCapture();
    DesktopNotifications notes(dir.file("n.json"));
    notes.Schedule(60, "t", "title", 1);
    EXPECT_TRUE(engine::Log::Captured("notifications file"));
    engine::Log::StopCapture();
    EXPECT_EQ(Text(dir.file("n.json.broken")), broken);
    EXPECT_EQ(notes.Load().size(), 1u);
  }
}

}  // namespace
}  // namespace brevo::test
