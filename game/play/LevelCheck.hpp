#pragma once
// Whether a level template can be played, judged from its JSON alone, without building a scene
// object: it parses, its root carries a BrevoLevelComponent, it has a finish marker (tag "Success"
// with a Success component) and a road (tag "Bg" with a collider), the templates it nests load,
// every number in it is finite once read as a float, and no collider size is negative.
// Start-up checks every level of the level table this way, so a broken level stops the game with
// the file named instead of being met half-built in a run; the level start checks the one it is
// about to build again for safety, in case the file changed since.
// Pitfall: a clean check does not promise a clean build (a field of the wrong kind is found only
// by the builder); it promises that what is built can be run to its finish.
#include "game/data/ConfigRecords.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brevo {

class LevelCheck {
 public:
  // GamePrefix + "Prefabs/Levels/Level " + id.
  static std::string TemplatePath(std::int32_t id);
  // The same under another game's prefix ("Brevo/"), for a check that runs before the game is selected.
  static std::string TemplatePath(const std::string& gamePrefix, std::int32_t id);

  // What a check asks of a template. Every one must be safe to build: its templates load and every
  // number is finite, no size negative. A level of the table must also be playable to its end: a
  // BrevoLevelComponent on its root, a finish and a road. (A level start asks only for safety: a
  // level without a finish is measured as 100 units and played, as it always was.)
  enum class Rules { Safe, Playable };

  // Why the parsed template at `path` breaks the rules; nothing when it keeps them. Nested
  // templates are read through the template cache, where the build will find them.
  static std::optional<std::string> Problem(const nlohmann::ordered_json& doc, const std::string& path,
                                            Rules rules = Rules::Playable);
  // The same for the file at `path`, read and parsed here (missing, unreadable, empty or not JSON
  // is a problem too), checked while it is parsed, with no document built. The level itself is not
  // cached: it is built once, when it is played.
  static std::optional<std::string> ProblemOfFile(const std::string& path);

  // Checks the template of every level of the selected game, on a few threads, logging each broken
  // one with its file and the fault on the calling thread; false when any is broken.
  static bool CheckAll(const std::vector<LevelConfig>& levels);
  // The same for the levels of the game under `gamePrefix`; it reads no game state, so it may run on
  // a worker while the game selects itself.
  static bool CheckAll(const std::vector<LevelConfig>& levels, const std::string& gamePrefix);

  // One CheckAll, shared: Start hands the files out to a few threads at once, any thread may take
  // some of them with Help (the one about to wait for the verdict, say), and Finish, called once,
  // helps, waits for every file and logs the faults in the table's order on its own thread.
  class Batch {
   public:
    static std::shared_ptr<Batch> Start(const std::vector<LevelConfig>& levels, const std::string& gamePrefix);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Checks files until none is left to take.
    void Help();
    // False when any level is broken.
    bool Finish();
    // Every file has been checked.
    bool isDone() const;

   private:
    Batch(const std::vector<LevelConfig>& levels, const std::string& gamePrefix);

    std::vector<std::int32_t> ids_;
    std::vector<std::string> paths_;
    std::vector<std::optional<std::string>> problems_;
    std::atomic<std::size_t> next_{0};
    mutable std::mutex mutex_;
    std::condition_variable allDone_;
    std::size_t done_ = 0;  // files checked, under mutex_
    std::vector<std::thread> threads_;
  };
};

}  // namespace brevo
