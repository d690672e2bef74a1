#pragma once
// Minimal until its own work lands: counts results for the popup scheduler, and picks the skin
// that an offer or the wheel may give.
#include "game/data/ConfigRecords.hpp"
#include "game/frame/PersistentSingleton.hpp"

#include <optional>

namespace brevo {

class PopupMan : public PersistentSingleton<PopupMan> {
 public:
  void AddResultCount() { ++resultCount; }
  // A skin chosen uniformly (the engine's random source) among those that are not reward-only,
  // not owned and not on trial; none when no skin is left.
  std::optional<SkinConfig> GetRandomSkinConfig() const;

  int resultCount = 0;
};

}  // namespace brevo
