/*
 * Shows the time left until the contest's next status as days, hours and minutes, and in the
 * derived panel also turns a clock picture. Enabling starts a coroutine for each job and disabling
 * cancels it through a token. Each coroutine shares ownership of its token, so the token outlives
 * the panel's own pointer and a restarted panel cannot wake an old loop.
 */
#include "contests/weekly/TimePanel.h"

#include <cmath>

#include "engine/async/FrameWait.h"
#include "engine/platform/TimeSpan.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {

std::string TimePanel::Format(float timeInSeconds, const std::string& day, const std::string& hour,
                              const std::string& minute) {
  // Negative time counts as zero. Parts that are zero are left out and seconds are dropped: 93784
  // s with the signs "d", "h" and "min" gives "1d 2h 3 min ", trailing space included, and
  // anything under a minute gives an empty text.
  const engine::TimeSpan span = engine::TimeSpan::FromSeconds(std::max(0.0f, timeInSeconds));
  std::string text;
  if (span.Days() > 0) text += std::to_string(span.Days()) + day + " ";
  if (span.Hours() > 0) text += std::to_string(span.Hours()) + hour + " ";
  if (span.Minutes() > 0) text += std::to_string(span.Minutes()) + " " + minute + " ";
  return text;
}

void TimePanel::OnChangeLanguage() {
  // The first non-null service supplies all three signs; without one the signs read earlier stay.
  for (ILocalizationManager* l : EventBus::GetSubscribers<ILocalizationManager>()) {
    if (l == nullptr) continue;
    minuteSign_ = l->GetText("key.min");
    hourSign_ = l->GetText("key.h");
    daySign_ = l->GetText("key.d");
    return;
  }
}

void TimePanel::OnEnable() {
  OnChangeLanguage();
  StartGetTime();
}

void TimePanel::OnDisable() {
  EndGetTime();
}

void TimePanel::StartGetTime() {
  // The running loop is cancelled first, so repeated calls leave one loop active.
  EndGetTime();
  gettingTime_ = std::make_shared<engine::CancellationTokenSource>();
  Loop(this, gettingTime_).Forget();
}

void TimePanel::EndGetTime() {
  if (gettingTime_) gettingTime_->Cancel();
  gettingTime_.reset();
}

engine::Task<void> TimePanel::Loop(engine::Ref<TimePanel> self,
                                   std::shared_ptr<engine::CancellationTokenSource> token) {
  // A cancel during the delay takes effect here, once the delay is over and before the text is
  // touched again.
  while (!token->IsCancellationRequested()) {
    TimePanel* panel = self.Get();
    if (panel == nullptr) co_return;
    // The language may have changed since the last refresh: its signs are read anew each time.
    panel->OnChangeLanguage();
    const float left =
        panel->contestManager != nullptr ? panel->contestManager->ContestData().TimeUntilNextStatus : 0;
    panel->SetReverseSettlementValue(left);
    co_await engine::Delay(kRefreshSeconds);
  }
}

void TimePanel::SetReverseSettlementValue(float timeInSeconds) {
  if (TMPProWithFont* text = timeText.Get())
    text->SetText(Format(timeInSeconds, daySign_, hourSign_, minuteSign_));
}

void TimePanelWithRotatingClock::OnEnable() {
  // The base starts the time text; the clock has its own token and stops separately.
  TimePanel::OnEnable();
  StartRotate();
}

void TimePanelWithRotatingClock::OnDisable() {
  TimePanel::OnDisable();
  StopRotate();
}

void TimePanelWithRotatingClock::StartRotate() {
  StopRotate();
  rotateTask_ = std::make_shared<engine::CancellationTokenSource>();
  Rotate(this, rotateTask_).Forget();
}

void TimePanelWithRotatingClock::StopRotate() {
  if (rotateTask_) rotateTask_->Cancel();
  rotateTask_.reset();
}

engine::Task<void> TimePanelWithRotatingClock::Rotate(
    engine::Ref<TimePanelWithRotatingClock> self, std::shared_ptr<engine::CancellationTokenSource> token) {
  // Waits, a frame at a time, for the clock's picture; then turns it every frame until cancelled.
  while (self.Get() != nullptr && !token->IsCancellationRequested()) {
    if (engine::GameObject* clock = self.Get()->spriteRenderer.Get()) {
      // Only the turn about z is kept: any tilt the picture had is dropped.
      float angle = std::fmod(clock->transform().localEulerAngles().z + self.Get()->rotationSpeed, 360.0f);
      if (angle < 0) angle += 360.0f;
      clock->transform().SetLocalEulerAngles({0, 0, angle});
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
