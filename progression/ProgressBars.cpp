/*
 * Draws the star total on the reward and status bars and keeps the main menu's pair current.
 * ProgressViewController registers a handler with ProgressController, and each change starts
 * coroutines that wait for a suitable screen before they draw. Screen switches arrive over
 * EventBus and only set the fields those waits poll. RewardProgressBar remembers what it last
 * drew, so that UpdateProgress can animate from there. The coroutines hold Refs and look them up
 * again after a wait, because the widgets may be gone by then.
 */
#include "progression/ProgressBars.h"

#include <algorithm>
#include <exception>

#include "app/root/GManager.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAwaiter.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/popups/PopUp.h"
#include "progression/ProgressController.h"

namespace game {
namespace {

// The catch sits inside the handler, so a manager that throws a std::exception costs a warning and
// the click handler still returns normally.
void CallPopUp(PopUpName name) {
  EventBus::RaiseEvent<IPopUpManager>([name](IPopUpManager* manager) {
    try {
      manager->OnCallPopUp(name);
    } catch (const std::exception& e) {
      engine::PlatformLog::Warning(std::string("progress bars: ") + e.what());
    }
  });
}

std::string Fraction(int value, int threshold) {
  return std::to_string(value) + "/" + std::to_string(threshold);
}

}  // namespace

void ProgressStatusText::SetStatus(const ProgressStatus* value) {
  if (value == nullptr) return;
  status = *value;
  hasStatus = true;
  SetText();
}

void ProgressStatusText::SetText() {
  if (!hasStatus) return;
  // The key itself is the fallback: it is what the player sees if no localization manager answers
  // the event.
  std::string text = status.TextKey;
  EventBus::RaiseEvent<ILocalizationManager>(
      [&](ILocalizationManager* l) { text = l->GetText(status.TextKey); });
  TMPProWithFont::SetText(text);
  SetGlowColor(status.TextColor);
}

void RewardProgressBar::ShowLabel(int value, int threshold) {
  if (engine::Text* label = progressText.Get()) label->text = Fraction(value, threshold);
}

void RewardProgressBar::SetProgress(int progress, int startBase, int shiftBase, int threshold) {
  // The cast widens the sum to 64 bits before the addition, so large totals cannot overflow int.
  // With shiftBase 3, progress 25 and startBase 20, the value passed on is 8.
  const int position = RewardStepRemainder(static_cast<int64_t>(shiftBase) + progress - startBase, threshold);
  previousProgressBarValue = position;
  if (engine::Slider* slider = progressBar.Get()) {
    slider->SetMaxValue(static_cast<float>(threshold));
    slider->SetValueWithoutNotify(static_cast<float>(position));
  }
  if (engine::Text* points = progressPointsText.Get()) points->text = std::to_string(progress);
  ShowLabel(position, threshold);
  previousProgressValue = progress;
}

engine::Task<void> RewardProgressBar::UpdateProgress(int progress, int startBase, int shiftBase,
                                                     int threshold, engine::CancellationToken token) {
  // Both Refs are taken before the wait; after it, this may no longer exist and is not used.
  engine::Ref<RewardProgressBar> self = this;
  engine::Ref<engine::Slider> slider = progressBar;
  if (engine::Slider* s = slider.Get()) {
    s->SetMaxValue(static_cast<float>(threshold));
    // Puts the slider back to the position last drawn, so the fill starts from what the player saw
    // before the award.
    s->SetValueWithoutNotify(static_cast<float>(previousProgressBarValue));
  }
  ShowLabel(previousProgressBarValue, threshold);
  const int remainder =
      RewardStepRemainder(static_cast<int64_t>(shiftBase) + progress - startBase, threshold);
  // Fills the whole bar when the remainder is 0 or the gain spans at least one threshold. With a
  // threshold of 10, a remainder of 0 gives target 10, a gain of 13 gives 10 whatever the
  // remainder, and a gain of 3 with remainder 4 gives 4.
  const int target =
      (remainder == 0 || progress - previousProgressValue >= threshold) ? threshold : remainder;
  if (engine::Slider* s = slider.Get()) {
    engine::TweenHandle fill = engine::UiTweens::Value(*s, static_cast<float>(target), 1.0f);
    fill.SetEase(engine::Ease::OutCubic);
    // Cancelling ends the wait but not the method: the code below still writes the final label and
    // the remembered values.
    std::function<bool()> over = [fill, token] {
      return !fill.IsActive() || token.IsCancellationRequested();
    };
    co_await engine::WaitUntil(over);
  }
  RewardProgressBar* bar = self.Get();
  if (bar == nullptr) co_return;
  if (engine::Text* points = bar->progressPointsText.Get()) points->text = std::to_string(progress);
  bar->ShowLabel(target, threshold);
  // Keeps the remainder, not the target: after a bar shown full at 10/10 with remainder 0, the
  // next animation starts from 0.
  bar->previousProgressBarValue = remainder;
  bar->previousProgressValue = progress;
}

void RewardProgressBar::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (opensInfo) CallPopUp(PopUpName::ProgressPointsInfo);
}

// Both arguments count from zero stars, since ApplyBars passes the whole total and a status's
// start value: 150 of 200 gives 0.75. At the last status the second argument is that status's own
// start, so 250 of 200 gives 1.25 and the clamp holds the bar at full.
void StatusProgressBar::SetProgress(int progress, int progressToNextStatus) {
  engine::Slider* slider = progressBar.Get();
  if (slider == nullptr) return;
  // A span of 0 (the first status starting at 0 and being the last) counts as reached: the bar is full.
  const float fraction = progressToNextStatus == 0
                             ? 1.0f
                             : static_cast<float>(progress) / static_cast<float>(progressToNextStatus);
  slider->SetValueWithoutNotify(std::clamp(fraction, 0.0f, 1.0f));
}

void StatusProgressBar::SetProgressStatus(const ProgressStatus* status) {
  if (ProgressStatusText* text = progressStatusText.Get()) text->SetStatus(status);
}

void StatusProgressBar::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  CallPopUp(PopUpName::ProgressStatusInfo);
}

void ProgressViewController::Awake() {
  EventBus::Subscribe(this);
  subscribed_ = true;
}

// Without a controller handlerId_ stays 0, which OnDestroy reads as not registered; the
// controller's ids start at 1. The handler captures a Ref, so a call that comes after the view is
// gone does nothing.
void ProgressViewController::Start() {
  ProgressController* controller = progressController.Get();
  if (controller == nullptr) return;
  engine::Ref<ProgressViewController> self = this;
  handlerId_ = controller->AddProgressChanged([self](IProgressController& pc) {
    if (ProgressViewController* view = self.Get()) view->OnProgressChanged(pc);
  });
}

void ProgressViewController::OnDestroy() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
  // Once GManager reports itself destroyed the controller is left alone, and the handler simply
  // stays registered.
  if (GManager::Destroyed()) return;
  if (ProgressController* controller = progressController.Get(); controller != nullptr && handlerId_ != 0) {
    controller->RemoveProgressChanged(handlerId_);
  }
}

// Only records the state. Coroutines already waiting in ApplyStatus and ApplyBars poll these
// fields and go on by themselves.
void ProgressViewController::OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) {
  currentScreen = screenName;
  isAllowActionOnCurrentScreen = HasFlag(allowAction, SreenSwitchAllowAction::ProgressChanged);
}

void ProgressViewController::OnProgressChanged(IProgressController& pc) {
  // Views never read an absent status: without a table there is nothing to draw.
  const ProgressStatus* status = pc.ProgressStatus();
  const ProgressStatus* next = pc.NextProgressStatus();
  if (status == nullptr) return;
  // The first call applies the status even if it did not change. Init raises its event with the
  // flag false, so without isFirstRun the name would stay unset until a rank-up.
  if (pc.IsLastChangedProgressLedChangedStatus() || isFirstRun) {
    isFirstRun = false;
    ApplyStatus(this, *status).Forget();
  }
  // The coroutine gets copies of the values, not the controller. Several changes made while
  // another screen is up therefore each wait with their own numbers.
  ApplyBars(this, pc.CurrentProgress(), *status, next != nullptr ? next->StartValue : status->StartValue)
      .Forget();
}

engine::Task<void> ProgressViewController::ApplyStatus(engine::Ref<ProgressViewController> self,
                                                       ProgressStatus status) {
  std::function<bool()> onMenu = [self] {
    ProgressViewController* view = self.Get();
    // A destroyed view also ends the wait; otherwise the predicate would be polled forever. Unlike
    // ApplyBars, this wait ignores whether the switch allowed progress changes.
    return view == nullptr || view->currentScreen == ScreenNames::MainMenu;
  };
  co_await engine::WaitUntil(onMenu);
  ProgressViewController* view = self.Get();
  if (view == nullptr) co_return;
  if (StatusProgressBar* bar = view->statusProgressBar.Get()) bar->SetProgressStatus(&status);
}

engine::Task<void> ProgressViewController::ApplyBars(engine::Ref<ProgressViewController> self, int progress,
                                                     ProgressStatus status, int nextStart) {
  std::function<bool()> allowed = [self] {
    ProgressViewController* view = self.Get();
    return view == nullptr ||
           (view->currentScreen == ScreenNames::MainMenu && view->isAllowActionOnCurrentScreen);
  };
  co_await engine::WaitUntil(allowed);
  ProgressViewController* view = self.Get();
  if (view == nullptr) co_return;
  if (RewardProgressBar* bar = view->rewardProgressBar.Get()) {
    bar->SetProgress(progress, status.StartValue, status.CumulativeLeftRewardsValue, status.RewardThreshold);
  }
  if (StatusProgressBar* bar = view->statusProgressBar.Get()) bar->SetProgress(progress, nextStart);
}

}  // namespace game
