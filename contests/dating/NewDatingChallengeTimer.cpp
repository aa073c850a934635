/*
 * Formats the time left until the next date and writes it to a text field. While enabled, the
 * component is subscribed to the daily challenge manager, and each step it receives goes through
 * SetTime, which keeps the text for Shown even when no text field is set.
 */
#include "contests/dating/NewDatingChallengeTimer.h"

#include <cstdio>

#include "contests/dating/DailyChallengeManager.h"

namespace DailyChallenge {

std::string DatingTimerText(engine::TimeSpan timeLeft) {
  if (timeLeft < engine::TimeSpan::Zero()) timeLeft = engine::TimeSpan::Zero();
  char text[48];
  // Days appear only from one full day on: 25 hours gives "01:01:00:00", 59 seconds gives
  // "00:00:59".
  if (timeLeft.Days() <= 0) {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", timeLeft.Hours(), timeLeft.Minutes(),
                  timeLeft.Seconds());
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", timeLeft.Days(), timeLeft.Hours(),
                  timeLeft.Minutes(), timeLeft.Seconds());
  }
  return text;
}

void NewDatingChallengeTimer::SetTime(engine::TimeSpan timeLeft) {
  shown_ = DatingTimerText(timeLeft);
  if (game::TMPProWithFont* text = timerText.Get()) text->SetText(shown_);
}

void NewDatingChallengeTimer::OnTimerFinished() {
  SetTime(engine::TimeSpan::Zero());
  if (DailyChallengeManager* manager = DailyChallengeManager::Existing()) manager->UnSubscribeOnTimer(this);
  // Lowered so that a later OnDisable does not unsubscribe a second time.
  registered_ = false;
}

void NewDatingChallengeTimer::OnEnable() {
  if (DailyChallengeManager* manager = DailyChallengeManager::Existing()) {
    manager->SubscribeOnTimer(this);
    // Set only when a manager took the subscription; OnDisable relies on it.
    registered_ = true;
  }
}

void NewDatingChallengeTimer::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  // At shutdown the manager may be gone already; then there is nothing to leave.
  if (DailyChallengeManager* manager = DailyChallengeManager::Existing()) manager->UnSubscribeOnTimer(this);
}

}  // namespace DailyChallenge
