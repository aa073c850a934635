#pragma once
// The countdown text to the next date: it follows the dating challenge's countdown while it is enabled.

#include "content/services/DatingChallenge.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"

namespace DailyChallenge {

using game::DatingStatus;

/// "hh:mm:ss" under a day, "dd:hh:mm:ss" (days with at least two digits) from a day on; nothing below zero.
std::string DatingTimerText(engine::TimeSpan timeLeft);

class NewDatingChallengeTimer final
    : public engine::ComponentT<NewDatingChallengeTimer, game::EntityBehaviour>,
      public game::INextDatingTimerStepListener {
 public:
  NewDatingChallengeTimer() = default;
  NewDatingChallengeTimer(const NewDatingChallengeTimer& other)
      : ComponentT(other), timerText(other.timerText) {}

  engine::Ref<game::TMPProWithFont> timerText;

  void OnNextDatingTimerStep(engine::TimeSpan timeLeft) override { SetTime(timeLeft); }
  void OnTimerFinished() override;
  void SetTime(engine::TimeSpan timeLeft);
  /// The text last set ("" before the first step).
  const std::string& Shown() const { return shown_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string shown_;
  bool registered_ = false;
};

}  // namespace DailyChallenge

namespace game {
using DailyChallenge::NewDatingChallengeTimer;
}  // namespace game
