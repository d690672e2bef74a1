// The whole game booted on a store file in trouble: a healthy store is never wiped, the stored
// profile shows when the file can be read, and the player is told once, before a run, that
// progress cannot be saved now.
#include "game/ui/StoreNotice.hpp"

#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/PlayerInfoJson.hpp"
#include "game/data/PlayerMan.hpp"
#include "game/play/GameStep.hpp"
#include "game/rewards/GameMan.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/NoticeComponent.hpp"
#include "tests/game/ScreenFixture.hpp"
#include "tests/support/StoreTrouble.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace brevo {
namespace {

using State = engine::KeyValueStore::State;

const std::string PROFILE = R"({"level":7,"diamonds":4321})";

std::string ReadBytes(const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) return "";
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Trouble { LockedEvenForReaders, WriteProtected, FolderInItsPlace };

class StoreNoticeTest : public test::GameScreenTest, public ::testing::WithParamInterface<Trouble> {
 protected:
  std::string file() const { return dataDir().file("store.db"); }

  void OpenStore() override {
    if (GetParam() == Trouble::FolderInItsPlace) {
      std::filesystem::create_directories(dataDir().path() / "store.db" / "inside");
    } else {
      engine::KeyValueStore maker;
      ASSERT_TRUE(maker.Open(file()));
      ASSERT_TRUE(maker.SetString(PlayerMan::PLAYER_KEY, PROFILE));
    }
    before_ = ReadBytes(file());
    if (GetParam() == Trouble::LockedEvenForReaders) {
      holder_.emplace(file(), test::StoreHolder::Exclusive());
      ASSERT_TRUE(holder_->holding());
    }
    if (GetParam() == Trouble::WriteProtected) {
      ASSERT_EQ(chmod(file().c_str(), 0444), 0);
      lowered_.emplace();
      ASSERT_TRUE(lowered_->active());
    }
    EXPECT_FALSE(engine::KeyValueStore::Get().Open(file()));
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    lowered_.reset();
    holder_.reset();
  }

  // The notice on top of the dialog stack, if that is what is there.
  NoticeComponent* OpenNotice() const {
    const std::vector<engine::GameObject*> open = DialogManager::Instance()->dialogs();
    return open.empty() ? nullptr : open.back()->GetComponent<NoticeComponent>();
  }
  static std::string TextOf(const std::string& name) {
    engine::GameObject* go = Named(name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  int Notices() {
    int n = 0;
    for (engine::GameObject* root : engine().scenes().activeScene().GetRootGameObjects()) {
      n += static_cast<int>(root->GetComponentsInChildren<NoticeComponent>(true).size());
    }
    return n;
  }

  std::string before_;
  std::optional<test::StoreHolder> holder_;
  std::optional<test::WithoutModeOverride> lowered_;
};

INSTANTIATE_TEST_SUITE_P(Store, StoreNoticeTest,
                         ::testing::Values(Trouble::LockedEvenForReaders, Trouble::WriteProtected,
                                           Trouble::FolderInItsPlace),
                         [](const auto& info) {
                           switch (info.param) {
                             case Trouble::LockedEvenForReaders:
                               return "LockedEvenForReaders";
                             case Trouble::WriteProtected:
                               return "WriteProtected";
                             default:
                               return "FolderInItsPlace";
                           }
                         });

TEST_P(StoreNoticeTest, TheStoreIsLeftAloneTheProfileShowsAndThePlayerIsToldOnce) {
  const bool readable = GetParam() != Trouble::FolderInItsPlace;
  const engine::KeyValueStore& store = engine::KeyValueStore::Get();
  EXPECT_EQ(store.state(), readable ? State::ReadOnly : State::MemoryOnly) << store.stateReason();

  // The stored profile, not a blank one, is what the home shows.
  EXPECT_EQ(TextOf("DiamondCount"), readable ? "4321" : "0");
  ASSERT_TRUE(view->startLevelText);
  EXPECT_EQ(view->startLevelText->text, readable ? "7" : "1");

  // The notice waits over the home, before any run.
  NoticeComponent* notice = OpenNotice();
  ASSERT_NE(notice, nullptr) << "no notice";
  EXPECT_EQ(notice->lbInfo->text, engine::Localization::Get().Translate(StoreNotice::TERM));
  EXPECT_NE(notice->lbInfo->text, StoreNotice::TERM) << "the term is translated";
  Frames(20, DT);
  Shot(std::string("store_notice_") + (readable ? "read_only" : "memory_only"));
  EXPECT_EQ(Notices(), 1);
  TapOn(Named(NoticeComponent::OK_BUTTON));
  Frames(5, DT);
  EXPECT_EQ(Notices(), 0) << "the button closes it";

  // The run's changes are kept in memory and shown; the next level does not tell again.
  PlayerMan::Instance()->AddDiamonds(100, "test");
  EXPECT_EQ(PlayerMan::Instance()->GetDiamonds(), readable ? 4421 : 100);
  GameMan::Instance()->CheckAndEnterGameScene();
  for (int i = 0; i < 300 && !(InGameScene() && BrevoGameView::InScene(&engine().scenes().activeScene())); ++i) {
    Frames(1, DT);
  }
  Frames(30, DT);
  EXPECT_EQ(Notices(), 0) << "told once per run";
  EXPECT_EQ(engine::KeyValueStore::Get().GetString(PlayerMan::PLAYER_KEY).find("4421") != std::string::npos,
            readable);

  // Nothing was moved aside or rewritten.
  if (readable) {
    EXPECT_EQ(ReadBytes(file()), before_);
  } else {
    EXPECT_TRUE(std::filesystem::is_directory(dataDir().path() / "store.db" / "inside"));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dataDir().path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
  }
}

// A store that opened writable and then refuses a save in the middle of a run: the player hears of
// it before the next run, not during this one, and the save goes in once the file takes writes.
class StoreNoticeWriteTest : public test::GameScreenTest {
 protected:
  int Notices() {
    int n = 0;
    for (engine::GameObject* root : engine().scenes().activeScene().GetRootGameObjects()) {
      n += static_cast<int>(root->GetComponentsInChildren<NoticeComponent>(true).size());
    }
    return n;
  }
};

TEST_F(StoreNoticeWriteTest, ASaveRefusedDuringARunIsToldBeforeTheNextRunAndStoredLater) {
  const std::string file = dataDir().file("store.db");
  ASSERT_EQ(engine::KeyValueStore::Get().state(), State::Writable);
  EXPECT_EQ(Notices(), 0) << "a store that saves says nothing";

  DragToStart();
  ASSERT_EQ(view->gameStep(), GameStep::Start);
  test::StoreHolder writer(file, {"BEGIN IMMEDIATE", "CREATE TABLE holder(x)"});
  ASSERT_TRUE(writer.holding());
  const std::int32_t before = PlayerMan::Instance()->GetDiamonds();
  PlayerMan::Instance()->AddDiamonds(100, "test");
  EXPECT_FALSE(engine::KeyValueStore::Get().isSaving());
  Frames(20, DT);
  EXPECT_EQ(Notices(), 0) << "not over the run in progress";

  GameMan::Instance()->CheckAndEnterGameScene();
  for (int i = 0; i < 300 && !(InGameScene() && BrevoGameView::InScene(&engine().scenes().activeScene())); ++i) {
    Frames(1, DT);
  }
  Frames(30, DT);
  EXPECT_EQ(Notices(), 1) << "told before the next run";

  writer.Release();
  PlayerMan::Instance()->AddDiamonds(1, "test");
  EXPECT_TRUE(engine::KeyValueStore::Get().isSaving());
  engine::KeyValueStore reader;
  ASSERT_TRUE(reader.Open(file));
  std::string error;
  const auto stored = PlayerInfoJson::Read(reader.GetString(PlayerMan::PLAYER_KEY), &error);
  ASSERT_TRUE(stored) << error;
  EXPECT_EQ(stored->diamonds, before + 101);
}

}  // namespace
}  // namespace brevo
