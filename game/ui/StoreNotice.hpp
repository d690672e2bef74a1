#pragma once
// Tells the player, once per run, that progress cannot be saved now: the store could only be read
// or runs from memory, or a write did not reach the file (engine::KeyValueStore keeps such writes
// and tries them again). The game view asks at a moment a dialog cannot break a run, while it
// waits for the first drag; a store that is saving again by then is not mentioned.
namespace brevo {

class StoreNotice {
 public:
  // The localization term of the message.
  static constexpr const char* TERM = "save_failed_tips";

  // The store does not keep the player's progress now (a store in memory by choice does).
  static bool Due();
  // Opens the one-button notice if it is due and was not shown in this run; true when it opened.
  static bool ShowIfDue();
};

}  // namespace brevo
