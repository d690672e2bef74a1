#pragma once
// Named layers and which pairs of them collide. Every pair collides until told otherwise.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr int DEFAULT_LAYER = 0;

  LayerTable();

  // The index of a layer name; a new name takes the next free index. -1 for an empty name or a full
  // table (logged).
  int NameToIndex(std::string_view name);
  // The index of a known name, or -1; never adds one.
  int Find(std::string_view name) const;
  // "" for an unnamed or out-of-range layer.
  std::string IndexToName(int layer) const;

  void Ignore(int a, int b, bool ignore);
  bool Ignores(int a, int b) const;
  // Bumped on every change of the matrix, so that cached pairs can be dropped.
  std::uint32_t revision() const { return revision_; }

 private:
  static bool Valid(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

  std::array<std::string, LAYER_COUNT> names_;
  std::array<std::bitset<LAYER_COUNT>, LAYER_COUNT> ignored_{};
  std::uint32_t revision_ = 0;
};

}  // namespace engine
