/*
 * Turns the contest's status changes into what two views show: a message cloud whose texts and
 * countdown depend on its place, and a timeline that moves a slider along the time of day. Each
 * view has one cancellation source for its timer loop; starting a timer cancels the one before,
 * and disabling the view cancels it as well. The loops hold a Ref and look the view up again at
 * each step, because it may be gone after a wait. A cloud counts down only once it has the
 * schedule, which comes over the bus or, on enabling, from the current online manager.
 */
#include "contests/instant/InstaContestViews.h"

#include <cstdio>

#include "contests/instant/InstaContestSceneCalls.h"
#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {
namespace {

// The first localization manager's answer stands even when it is empty, which is why a flag is
// tested and not the text. Without a manager the result is empty.
std::string Text(const std::string& key) {
  std::string text;
  bool asked = false;
  EventBus::RaiseEvent<ILocalizationManager>([&](ILocalizationManager* l) {
    if (!asked) text = l->GetText(key);
    asked = true;
  });
  return text;
}

// Only "{0}" is the template's place for the theme; any other brace stays as it is.
std::string Format(const std::string& format, const std::string& value) {
  std::string out = format;
  const std::size_t at = out.find("{0}");
  // The 3 is the length of "{0}". Just the first one is filled: "{0}, {0}" with "Ice" gives "Ice,
  // {0}", and a format without it comes back unchanged.
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}

void Set(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->text = std::move(value);
}

}  // namespace

// With 75 seconds left the text is "01:15", and with exactly zero it is still "00:00"; the dots
// need a negative span.
std::string InstaContestMessageCloudTextsController::CountdownText(engine::TimeSpan remaining) {
  if (remaining.Ticks() < 0) return "...";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", remaining.Minutes(), remaining.Seconds());
  return buffer;
}

// The id is padded to three digits, so 7 gives "key.IC_Theme007".
std::string InstaContestMessageCloudTextsController::ThemeKey(int themeId) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "key.IC_Theme%03d", themeId);
  return buffer;
}

void InstaContestMessageCloudTextsController::Start() {
  // The dress-up cloud stays hidden until the Dressing status shows it.
  if (_place == MessageCloudTextsPalce::Dressup) SetAlpha(0);
}

void InstaContestMessageCloudTextsController::OnEnable() {
  if (!subscribed_) EventBus::Subscribe(this);
  subscribed_ = true;
  // A cloud on a screen that was off when the schedule came takes it from the contest now.
  if (!prepeareResponse) {
    IInstaContestManager* manager = insta_contest::CurrentManager();
    // An offline manager is passed over, since the cloud speaks for the online contest alone.
    if (manager != nullptr && manager->Mode() == InstaContestMode::Online && manager->CurrentTimeInfo()) {
      prepeareResponse = *manager->CurrentTimeInfo();
      SetTheme();
    }
  }
}

void InstaContestMessageCloudTextsController::OnDisable() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
  StopTimer();
}

void InstaContestMessageCloudTextsController::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = _canvasAlpha.Get()) group->alpha = alpha;
}

void InstaContestMessageCloudTextsController::OnInstaContestPrepareResponce(
    const InstaContestTimeInfo& info) {
  prepeareResponse = info;
  SetTheme();
  // A running countdown holds its own copy of the old end time, so it is stopped; the next status
  // that needs one starts it from the new schedule.
  StopTimer();
}

void InstaContestMessageCloudTextsController::OnInstaContestStatusUpdate(InstaContestMode mode,
                                                                         InstaContestStatus newStatus) {
  // The offline contest hides the cloud and returns before icStatus is stored, so that field holds
  // online statuses only.
  if (mode != InstaContestMode::Online) {
    SetAlpha(0);
    return;
  }
  using S = InstaContestStatus;
  using P = MessageCloudTextsPalce;
  switch (newStatus) {
    case S::Off:
    case S::WaitingUserActivity:
    case S::Done:
      SetAlpha(0);
      Set(_lineBottom, "");
      break;
    case S::SelectingDoll:
      if (_place == P::MainMenu) Set(_lineBottom, Text(KEY_STYLE));
      break;
    case S::Dressing:
      if (_place == P::Dressup) {
        SetAlpha(1);
        // Without a schedule StartTimer still stops the old countdown, then logs the miss and
        // returns, so the empty date is never counted to. The other statuses with a countdown rely
        // on this too.
        if (prepeareResponse)
          StartTimer(prepeareResponse->ContestDressUpFinish);
        else
          StartTimer({});
        SetTheme();
      }
      break;
    case S::SendDressingData:
      if (_place == P::Podium) {
        SetAlpha(1);
        Set(_lineTop, Text(KEY_WAITING));
        if (prepeareResponse)
          StartTimer(prepeareResponse->ContestVotingBegin);
        else
          StartTimer({});
      } else {
        // Dressing is over for the player, so the clouds away from the podium stop counting.
        StopTimer();
      }
      break;
    case S::RequestingDolls:
    case S::RequestingResult:
      StopTimer();
      break;
    case S::Voting:
      if (_place == P::Podium) {
        SetAlpha(1);
        if (prepeareResponse)
          StartTimer(prepeareResponse->ContestVotingResult);
        else
          StartTimer({});
        SetTheme();
      }
      break;
    case S::Resulting:
      if (_place == P::Podium) {
        SetAlpha(1);
        if (prepeareResponse)
          StartTimer(prepeareResponse->ContestFinish);
        else
          StartTimer({});
        Set(_lineTop, Text(KEY_RESULTING_STATE));
      }
      break;
  }
  icStatus = newStatus;
}

void InstaContestMessageCloudTextsController::SetTheme() {
  const std::string format = Text(KEY_THEME_FORMAT);
  std::string theme;
  // An id of 0 or below means no theme. The line then shows the template with its place left
  // empty, or nothing at all when the theme word is off.
  if (prepeareResponse && prepeareResponse->ThemeId > 0) theme = Text(ThemeKey(prepeareResponse->ThemeId));
  Set(_lineTop, _includeThemeWord ? Format(format, theme) : theme);
}

void InstaContestMessageCloudTextsController::StopTimer() {
  // The loop watches the token, so the source is cancelled before it is let go.
  if (timerDownCorotine) timerDownCorotine->Cancel();
  timerDownCorotine.reset();
}

void InstaContestMessageCloudTextsController::StartTimer(engine::DateTime to) {
  StopTimer();
  if (!prepeareResponse) {
    DebugLog::LogError("InstaContestMessageCloudTexts DETECT miss prepeareResponse");
    return;
  }
  timerDownCorotine = std::make_unique<engine::CancellationTokenSource>();
  TimerDown(this, to, timerDownCorotine->Token()).Forget();
}

// Static, with a Ref in place of this, so the loop can outlive the view and notice that it is
// gone. It ends on cancellation, on a missing view or clock, or once the time has passed.
engine::Task<void> InstaContestMessageCloudTextsController::TimerDown(
    engine::Ref<InstaContestMessageCloudTextsController> self, engine::DateTime to,
    engine::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    InstaContestMessageCloudTextsController* cloud = self.Get();
    if (cloud == nullptr || cloud->clock == nullptr) co_return;
    const engine::TimeSpan remaining = to - cloud->clock->UtcNow();
    Set(cloud->_lineBottom, CountdownText(remaining));
    // Tested after the text is set, so the closing "..." is written once before the loop ends.
    if (remaining.Ticks() < 0) co_return;
    const bool stopped = co_await engine::SuppressCancellationThrow(engine::Delay(WAITING_STEP, token));
    if (stopped) co_return;
  }
}

// The date plays no part. For 13:30:15.500 the sum is 46800 + 1800 + 15, plus 0.5, which gives
// 48615.5.
float TimelinePopUp::SecondsOfDay(engine::DateTime value) {
  return static_cast<float>(value.Hour() * 3600 + value.Minute() * 60 + value.Second()) +
         static_cast<float>(value.Millisecond()) / 1000.0f;
}

void TimelinePopUp::Start() {
  SetAlpha(0);
}

void TimelinePopUp::OnEnable() {
  if (!subscribed_) EventBus::Subscribe(this);
  subscribed_ = true;
}

void TimelinePopUp::OnDisable() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
  StopTimer();
}

void TimelinePopUp::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = _canvasAlpha.Get()) group->alpha = alpha;
}

void TimelinePopUp::StopTimer() {
  if (timerDownCorotine) timerDownCorotine->Cancel();
  timerDownCorotine.reset();
}

void TimelinePopUp::OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) {
  if (mode != InstaContestMode::Online) return;
  IInstaContestManager* manager = insta_contest::CurrentManager();
  // Points at the manager's own optional and is null without an online manager, so both levels are
  // tested before a date is read.
  const std::optional<InstaContestTimeInfo>* info =
      manager != nullptr && manager->Mode() == InstaContestMode::Online ? &manager->CurrentTimeInfo()
                                                                        : nullptr;
  switch (newStatus) {
    case InstaContestStatus::Dressing:
      // Chosen before StartTimer, which sets the range on whichever slider is current.
      currentTimeline = timelineDress;
      if (engine::Slider* vote = timelineVote.Get(); vote && timelineDress)
        vote->SetValue(timelineDress->minValue());
      if (info && *info) StartTimer((*info)->ContestBegin, (*info)->ContestDressUpFinish);
      SetAlpha(1);
      break;
    case InstaContestStatus::Voting:
      currentTimeline = timelineVote;
      // Dressing is over, so its bar is shown full.
      if (engine::Slider* dress = timelineDress.Get()) dress->SetValue(dress->maxValue());
      // The bar runs to ContestVotingResultBelated, while the podium's cloud counts down to
      // ContestVotingResult; the two need not end together.
      if (info && *info) StartTimer((*info)->ContestVotingBegin, (*info)->ContestVotingResultBelated);
      SetAlpha(1);
      break;
    case InstaContestStatus::RequestingDolls:
    case InstaContestStatus::Resulting:
      StopTimer();
      SetAlpha(0);
      break;
    default:
      SetAlpha(0);
      break;
  }
}

void TimelinePopUp::StartTimer(engine::DateTime from, engine::DateTime to) {
  StopTimer();
  // The range is set before the loop starts to move the slider. From 10:00:00 to 10:01:00 it is
  // 36000 to 36060, so at 10:00:45 the value 36045 stands at three quarters.
  if (engine::Slider* line = currentTimeline.Get()) {
    line->SetMinValue(SecondsOfDay(from));
    line->SetMaxValue(SecondsOfDay(to));
  }
  timerDownCorotine = std::make_unique<engine::CancellationTokenSource>();
  Run(this, timerDownCorotine->Token()).Forget();
}

// Unlike the cloud's countdown, this loop does not stop at the end time; it runs until it is
// cancelled or the view or its clock is gone.
engine::Task<void> TimelinePopUp::Run(engine::Ref<TimelinePopUp> self, engine::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    TimelinePopUp* timeline = self.Get();
    if (timeline == nullptr || timeline->clock == nullptr) co_return;
    if (engine::Slider* line = timeline->currentTimeline.Get())
      line->SetValue(SecondsOfDay(timeline->clock->UtcNow()));
    const bool stopped = co_await engine::SuppressCancellationThrow(engine::Delay(WAITING_STEP, token));
    if (stopped) co_return;
  }
}

}  // namespace game
