#pragma once
// A simulated full-screen advert: what a presenter draws (the kind, a countdown, a skip button) and
// what it reacts to. The panel counts down on unscaled frame time, so a headless run finishes it on
// simulated time like any other frame.
namespace brevo {

class DesktopAdPanel {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  DesktopAdPanel(Kind kind, float seconds);

  Kind kind() const { return kind_; }
  float duration() const { return duration_; }
  float secondsLeft() const { return secondsLeft_; }
  // Whole seconds still to run, as a countdown label shows them.
  int CountdownSeconds() const;
  // Only a rewarded video offers a skip button.
  bool skippable() const { return kind_ == Kind::RewardedVideo; }
  bool skipped() const { return skipped_; }
  bool finished() const { return finished_; }

  // The skip button: a video ends at once, not watched. Ignored by an interstitial.
  void Skip();
  void Update(float unscaledDt);

 private:
  Kind kind_;
  float duration_;
  float secondsLeft_;
  bool skipped_ = false;
  bool finished_ = false;
};

}  // namespace brevo
