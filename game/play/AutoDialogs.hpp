#pragma once
// How the bot answers the dialogs a player meets between levels: one row per dialog template with
// the choice a keen player makes (take the video offers, spin the wheel and wait for its prize,
// claim, open every chest) and the button that gets out of it. Only the topmost dialog is
// answered, one press at a time, as only it takes touches; nothing is pressed while a rewarded
// video is on its way. A dialog that stays on top for STUCK_SECONDS is closed through its way
// out; a dialog the table does not know is closed by its close or ok button. Both say so in a
// warning line. Every dialog opened ("DialogPoped") is written down by its template's name.
//
// Pitfall: the names are the templates' root objects ("WheelView"), which is what the dialog
// manager holds; a template renamed without its row is met as an unknown dialog.
#include "game/frame/TTEventSubscription.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace brevo {

class AutoDialogs {
 public:
  // What a row did with its dialog this frame.
  enum class Answer { Pressed, Waiting };
  using Act = Answer (*)(engine::GameObject& dialog);
  // A row answers with act, or without one by pressing the first of its buttons that shows.
  struct Row {
    const char* dialog;                   // the template's path; its root object bears the last part
    Act act;                              // the keen player's move, when pressing is not enough
    std::array<const char*, 3> buttons;   // in order of preference
    const char* escape;                   // pressed when the dialog stays too long; nullptr: none
  };

  // Time on top (unscaled, videos not counted) before a dialog is taken to be stuck.
  static constexpr float STUCK_SECONDS = 30.0f;
  // Between two presses, as a finger would.
  static constexpr float PRESS_INTERVAL = 0.5f;
  // The endings of the buttons tried on a dialog without a row, in this order.
  static constexpr const char* CLOSE_ENDINGS[] = {"Close", "Ok", "Back"};

  static std::span<const Row> Table();
  static const Row* Find(const std::string& dialog);
  // The first showing, pressable button of that name at or under node (nullptr when none).
  static engine::Button* FindButton(engine::GameObject* node, const std::string& name);
  // Presses the first of the names found under dialog.
  static Answer PressFirst(engine::GameObject& dialog, std::initializer_list<const char*> names);
  static Answer PressFirst(engine::GameObject& dialog, std::span<const char* const> names);

  AutoDialogs() = default;
  AutoDialogs(const AutoDialogs&) = delete;
  AutoDialogs& operator=(const AutoDialogs&) = delete;

  // Starts writing down the dialogs opened from now on.
  void Listen();
  // Answers the topmost dialog; false when no dialog is open.
  bool Update();
  // The dialogs opened since the last call, oldest first.
  std::vector<std::string> TakeOpened();

 private:
  void OnDialogPoped(const TTEvent& e);
  // Presses the way out of a dialog that stays too long or is not in the table.
  bool PressWayOut(engine::GameObject& dialog, const Row* row, const std::string& why);

  TTEventSubscription events_;
  std::vector<std::string> opened_;
  std::uint64_t topId_ = 0;  // the instance on top, 0 for none
  float topSeconds_ = 0.0f;
  float lastPress_ = -1.0f;
  bool warnedNoWayOut_ = false;
};

}  // namespace brevo
