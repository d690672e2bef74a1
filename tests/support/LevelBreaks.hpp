#pragma once
// The ways tests break a shipped level template, and a copy of the shipped assets with one level
// broken, for the start-up check and the level start to meet.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevo::test {

struct LevelBreak {
  std::string name;
  std::string fault;  // a part of the error the game must give
  // Breaks only what start-up asks of a level of the table (a finish, a road, the level's
  // component); such a level is still safe to build.
  bool stillSafe = false;
  // The broken text made from the shipped one; nothing removes the file.
  std::function<std::optional<std::string>(const std::string& shipped)> make;
};

inline void PrintTo(const LevelBreak& b, std::ostream* os) { *os << b.name; }

const std::vector<LevelBreak>& LevelBreaks();
// Those of LevelBreaks that make a level unsafe to build.
std::vector<LevelBreak> UnsafeLevelBreaks();

// Breaks the template of level `id` in the assets folder `dir`.
void BreakLevel(const std::filesystem::path& dir, int id, const LevelBreak& how);
// Copies the folder `shipped` to `dir` and breaks the template of level `id` there.
void CopyAssetsWithBrokenLevel(const std::filesystem::path& shipped, const std::filesystem::path& dir, int id,
                               const LevelBreak& how);

}  // namespace brevo::test
