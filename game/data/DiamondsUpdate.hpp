#pragma once
// Payload of "UpdateDiamonds": the balance after the change and the change itself (negative when
// diamonds were spent), so that a counter can count from diamonds - delta up to diamonds, and
// whether the change asked to be heard (the audio rings for such a gain; the profile knows no
// sound).
#include "game/frame/TTEvent.hpp"

#include <cstdint>

namespace brevo {

class DiamondsUpdate : public ITTEventData {
 public:
  DiamondsUpdate(std::int32_t diamondsNow, std::int32_t change, bool withAudio = false)
      : diamonds(diamondsNow), delta(change), hasAudio(withAudio) {}
  std::int32_t diamonds = 0;
  std::int32_t delta = 0;
  bool hasAudio = false;
};

}  // namespace brevo
