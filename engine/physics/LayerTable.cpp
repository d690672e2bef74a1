#include "engine/physics/LayerTable.hpp"

#include "engine/core/Log.hpp"

namespace engine {

LayerTable::LayerTable() { names_[DEFAULT_LAYER] = "Default"; }

int LayerTable::Find(std::string_view name) const {
  for (int i = 0; i < LAYER_COUNT; ++i) {
    if (!names_[i].empty() && names_[i] == name) return i;
  }
  return -1;
}

int LayerTable::NameToIndex(std::string_view name) {
  if (name.empty()) {
    Log::Error("layer name is empty");
    return -1;
  }
  if (const int known = Find(name); known >= 0) return known;
  for (int i = 0; i < LAYER_COUNT; ++i) {
    if (names_[i].empty()) {
      names_[i] = std::string(name);
      return i;
    }
  }
  Log::Error("no free layer for \"{}\": all {} are named", name, LAYER_COUNT);
  return -1;
}

std::string LayerTable::IndexToName(int layer) const { return Valid(layer) ? names_[layer] : std::string(); }

void LayerTable::Ignore(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) {
    Log::Error("IgnoreLayerCollision: layers {} and {} must be between 0 and {}", a, b, LAYER_COUNT - 1);
    return;
  }
  if (ignored_[a][b] == ignore) return;
  ignored_[a][b] = ignore;
  ignored_[b][a] = ignore;
  ++revision_;
}

bool LayerTable::Ignores(int a, int b) const { return Valid(a) && Valid(b) && ignored_[a][b]; }

}  // namespace engine
