/*
 * Runs the cycle of dates: one is ready, the player is on it, then a cool-down passes before the
 * next. Init stores the config, queues its ids and picks the first status from the stored finish
 * time. Status changes go through ChangeManagerStatus, which points three shared holders at the
 * previous, current and next date, starts the countdown when waiting and tells the listeners.
 * Progress lives in the preferences, so finishing a date writes it there before the waiting status
 * is requested. Losing focus drops the countdown, and regaining it works the status out again from
 * the stored time.
 */
#include "contests/dating/DailyChallengeManager.h"

#include <algorithm>
#include <cctype>

#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IZTracker.h"
#include "menu/IMainMenuController.h"

namespace DailyChallenge {
namespace {

using engine::DateTime;
using engine::TimeSpan;

// Used as the finish time when none is stored or the text does not read: so far back that an
// ordinary cool-down has long passed.
const DateTime kEpoch(DateTime::kUnixEpochTicks, engine::DateTimeKind::Utc);

// The round-trip form exactly: "yyyy-MM-ddTHH:mm:ss.fffffff" and then "Z", "+hh:mm", "-hh:mm" or nothing.
bool IsRoundTripText(const std::string& text) {
  static const std::string kShape = "dddd-dd-ddTdd:dd:dd.ddddddd";
  if (text.size() < kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const char want = kShape[i];
    const char have = text[i];
    if (want == 'd' ? !std::isdigit(static_cast<unsigned char>(have)) : have != want) return false;
  }
  const std::string zone = text.substr(kShape.size());
  if (zone.empty() || zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
         std::isdigit(static_cast<unsigned char>(zone[1])) &&
         std::isdigit(static_cast<unsigned char>(zone[2])) && zone[3] == ':' &&
         std::isdigit(static_cast<unsigned char>(zone[4])) &&
         std::isdigit(static_cast<unsigned char>(zone[5]));
}

}  // namespace

DailyChallengeManager::DailyChallengeManager()
    : _prevDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _currentDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _nextDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _source(std::make_unique<engine::CancellationTokenSource>()) {}

// Settings are copied but the holders are made new, since with shared ones a status change in one
// manager would re-point the other's dates. The queue is not copied either; Awake fills it.
DailyChallengeManager::DailyChallengeManager(const DailyChallengeManager& other)
    : AbstractMonoSingleton(other),
      buildInDatingIds(other.buildInDatingIds),
      preferences(other.preferences),
      clock(other.clock),
      previewSource(other.previewSource),
      isEnabled_(other.isEnabled_),
      _prevDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _currentDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _nextDatingInfoHolder(std::make_shared<game::DatingInfoHolder>()),
      _source(std::make_unique<engine::CancellationTokenSource>()) {}

DailyChallengeManager::~DailyChallengeManager() {
  // Listeners that outlive the manager are told nothing more.
  _timerStepListeners.clear();
}

DailyChallengeManager* DailyChallengeManager::Existing() {
  if (Destroyed()) return nullptr;
  engine::Scene* scene = engine::Scene::Current();
  return scene != nullptr ? scene->FindFirstObjectOfType<DailyChallengeManager>() : nullptr;
}

void DailyChallengeManager::Reflect(engine::FieldVisitor& v) {
  v.Field("isEnabled", isEnabled_);
}

void DailyChallengeManager::Awake() {
  for (auto* holder :
       {_prevDatingInfoHolder.get(), _currentDatingInfoHolder.get(), _nextDatingInfoHolder.get()}) {
    holder->SetSource(previewSource);
  }
  // Queued before any config can arrive, so the built-in dates always come first.
  AddDatingChallenges(buildInDatingIds);
}

void DailyChallengeManager::OnEnable() {
  if (subscribed_) return;
  game::EventBus::Subscribe(this);
  subscribed_ = true;
}

void DailyChallengeManager::OnDisable() {
  if (!subscribed_) return;
  game::EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void DailyChallengeManager::OnSingletonDestroy() {
  StopTimer();
}

void DailyChallengeManager::Flush() {
  if (preferences == nullptr) return;
  if (const engine::Status saved = preferences->Save(); !saved) {
    engine::PlatformLog::Error("DailyChallengeManager: the dating state was not saved: " + saved.Message());
  }
}

// --- stored values ---

engine::TimeSpan DailyChallengeManager::NextDatingCoolDown() const {
  return _dailyChallengesResources ? _dailyChallengesResources->DatingCoolDown : TimeSpan::Zero();
}

int DailyChallengeManager::DatingCountFinished() const {
  return preferences != nullptr ? preferences->GetInt(DatingCountFinishedKey, 0) : 0;
}

void DailyChallengeManager::SetDatingCountFinished(int count) {
  if (preferences == nullptr) return;
  preferences->SetInt(DatingCountFinishedKey, count);
  Flush();
}

std::string DailyChallengeManager::LastFinishedDatingId() const {
  return preferences != nullptr ? preferences->GetString(LastDatingIdKey, "") : std::string();
}

void DailyChallengeManager::SetLastFinishedDatingId(const std::string& id) {
  if (preferences == nullptr) return;
  preferences->SetString(LastDatingIdKey, id);
  Flush();
}

engine::DateTime DailyChallengeManager::LastFinishedDatingFinished() const {
  if (preferences == nullptr || !preferences->HasKey(LastDatingFinishedKey)) return kEpoch;
  const std::string text = preferences->GetString(LastDatingFinishedKey, "");
  std::optional<engine::ParsedDateTime> parsed =
      IsRoundTripText(text) ? engine::ParseDateTimeParts(text) : std::nullopt;
  if (!parsed) {
    engine::PlatformLog::Warning("DailyChallengeManager: the stored finish time '" + text +
                                 "' does not read; the next date is ready");
    return kEpoch;
  }
  // A text without an offset is taken as a local reading as it stands. One with an offset goes
  // through UTC: 12:00 at +02:00 is 10:00 UTC and reads 13:00 on a device at +03:00.
  if (!parsed->offset) return parsed->clock;
  // A time written with its offset is the instant it names, read on this device's clock.
  const DateTime utc = DateTime(parsed->clock.Ticks(), engine::DateTimeKind::Utc) - *parsed->offset;
  return clock != nullptr ? clock->ToLocal(utc) : utc;
}

void DailyChallengeManager::SetLastFinishedDatingFinished(engine::DateTime localTime) {
  if (preferences == nullptr) return;
  // The offset is stored with the local time so that the same instant can still be found after the
  // device changes its time zone.
  const TimeSpan offset = clock != nullptr ? clock->UtcOffset() : TimeSpan::Zero();
  preferences->SetString(LastDatingFinishedKey, engine::FormatRoundTrip(localTime, offset));
  Flush();
}

engine::TimeSpan DailyChallengeManager::TimeFromLastDatingFinished() const {
  const DateTime now = clock != nullptr ? clock->LocalNow() : kEpoch;
  return now - LastFinishedDatingFinished();
}

// --- queue ---

void DailyChallengeManager::AddDatingChallenges(const std::vector<std::string>& ids) {
  // Queue order is the order in which dates are offered, and an id already queued keeps its place:
  // a, b followed by b, c gives a, b, c.
  for (const std::string& id : ids) {
    if (std::find(datingQueue.begin(), datingQueue.end(), id) == datingQueue.end()) datingQueue.push_back(id);
  }
}

std::string DailyChallengeManager::GetNextId(const std::string& id) const {
  // No date queued at all: there is no next date (and no current one).
  if (datingQueue.empty()) return {};
  // The queue is a ring: with a, b, c the date after a is b, and after c it is a again. An empty
  // or unknown id starts at the front, which covers a player who has finished nothing. A single
  // date follows itself.
  const auto it = std::find(datingQueue.begin(), datingQueue.end(), id);
  if (it == datingQueue.end() || id.empty()) return datingQueue.front();
  const auto next = std::next(it);
  return next != datingQueue.end() ? *next : datingQueue.front();
}

// --- status ---

engine::Task<void> DailyChallengeManager::Init(
    const game::DailyChallengesResources& dailyChallengesResources) {
  // Once a config is stored a further one is ignored, so the queue and the cool-down do not change
  // under a running date.
  if (!isEnabled_ || _dailyChallengesResources) return engine::Task<void>::Completed();
  // Must come before StatusByClock, which reads the cool-down from here.
  _dailyChallengesResources = dailyChallengesResources;
  std::vector<std::string> ids;
  for (const auto& date : dailyChallengesResources.datingChallenges) ids.push_back(date.datingId);
  AddDatingChallenges(ids);
  if (datingQueue.empty()) {
    engine::PlatformLog::Warning("DailyChallengeManager: no date is queued; there is no date to offer");
    return engine::Task<void>::Completed();
  }
  return ChangeManagerStatus(StatusByClock());
}

// The comparison is strict: at exactly the cool-down the answer is still waiting, and
// ChangeManagerStatus then finds nothing remaining and moves on to ready.
DatingStatus DailyChallengeManager::StatusByClock() const {
  return TimeFromLastDatingFinished() > NextDatingCoolDown() ? DatingStatus::CurrentDateReady
                                                             : DatingStatus::WaitingForNextDate;
}

void DailyChallengeManager::RequestStatus(DatingStatus status) {
  ChangeManagerStatus(status).Forget();
}

engine::Task<void> DailyChallengeManager::ChangeManagerStatus(DatingStatus status) {
  _currentStatus = status;
  engine::PlatformLog::Info("DailyChallengeManager: status " + std::string(game::DatingStatusName(status)));
  const std::string last = LastFinishedDatingId();
  // Every SetId completes at once, so the holders are re-pointed before anything else runs.
  switch (status) {
    case DatingStatus::OnDate:
    case DatingStatus::CurrentDateReady: {
      // With a, b, c queued and a finished last, previous is a, current b and next c. Being on the
      // date gives the same ids, as nothing is finished yet.
      const std::string current = GetNextId(last);
      _prevDatingInfoHolder->SetId(last).Forget();
      _currentDatingInfoHolder->SetId(current).Forget();
      _nextDatingInfoHolder->SetId(GetNextId(current)).Forget();
      break;
    }
    case DatingStatus::WaitingForNextDate:
      _prevDatingInfoHolder->SetId(last).Forget();
      // No date is current while waiting: after a, the current id is empty and next is b, which
      // becomes current once the wait ends.
      _currentDatingInfoHolder->SetId({}).Forget();
      _nextDatingInfoHolder->SetId(GetNextId(last)).Forget();
      break;
    case DatingStatus::NotDefined:
      break;
  }
  if (status == DatingStatus::WaitingForNextDate) {
    // With an 8 hour cool-down and 3 hours gone, the timer gets 5 hours. With nothing left, a
    // nested change to ready runs at once and tells the listeners before the raise below does.
    const TimeSpan remaining = NextDatingCoolDown() - TimeFromLastDatingFinished();
    if (remaining <= TimeSpan::Zero()) {
      RequestStatus(DatingStatus::CurrentDateReady);
    } else {
      engine::Ref<DailyChallengeManager> self(this);
      StartTimer(remaining, [self] {
        if (DailyChallengeManager* manager = self.Get())
          manager->RequestStatus(DatingStatus::CurrentDateReady);
      }).Forget();
    }
  }
  game::EventBus::RaiseEvent<game::IDatingChallengeUpdateListener>(
      [this](game::IDatingChallengeUpdateListener* l) {
        l->OnDatingChallengeStatusUpdate(GetCurrentDatingChallengeStateInfo());
      });
  return engine::Task<void>::Completed();
}

std::shared_ptr<DatingInfoResponse> DailyChallengeManager::GetCurrentDatingChallengeStateInfo() {
  // Hands over the live holders, not copies, so the next status change re-points the same objects.
  return std::make_shared<DatingInfoResponse>(_currentStatus, _prevDatingInfoHolder, _currentDatingInfoHolder,
                                              _nextDatingInfoHolder);
}

// --- entering, quitting, finishing ---

void DailyChallengeManager::DatingChallengeEnter() {
  if (_currentStatus != DatingStatus::CurrentDateReady) return;
  _currentDatingTargetAchieved = false;
  RequestStatus(DatingStatus::OnDate);
  game::EventBus::RaiseEvent<game::IMainMenuController>(
      [](game::IMainMenuController* menu) { menu->SetMode(game::MenuMode::Dating); });
}

void DailyChallengeManager::DatingChallengeQuit() {
  if (_currentStatus != DatingStatus::OnDate) return;
  // Quitting without reaching the target stores nothing, so the same date is ready again with no
  // cool-down.
  if (_currentDatingTargetAchieved) {
    FinishCurrentDating();
  } else {
    RequestStatus(DatingStatus::CurrentDateReady);
  }
  game::EventBus::RaiseEvent<game::IMainMenuController>(
      [](game::IMainMenuController* menu) { menu->SetMode(game::MenuMode::Default); });
}

void DailyChallengeManager::FinishCurrentDating() {
  _currentDatingTargetAchieved = false;
  const int count = DatingCountFinished() + 1;
  SetDatingCountFinished(count);
  // Read before the waiting status is requested, since that empties the current holder.
  const std::string id = _currentDatingInfoHolder->Id();
  SetLastFinishedDatingId(id);
  // The id and the time must be stored before RequestStatus below, which works out the holders and
  // the remaining wait from them; with the old id the date just finished would come up as next
  // again.
  SetLastFinishedDatingFinished(clock != nullptr ? clock->LocalNow() : kEpoch);
  const game::ZTrackerParams parameters = {{"count", std::to_string(count)}, {"datingid", id}};
  game::TrackCompletedAction(EVENT_ACTION, &parameters);
  RequestStatus(DatingStatus::WaitingForNextDate);
}

// --- countdown ---

void DailyChallengeManager::SubscribeOnTimer(game::INextDatingTimerStepListener* listener) {
  if (listener == nullptr) return;
  // The pointer is kept without ownership, so a listener has to unsubscribe before it is
  // destroyed. Adding one twice still gives one call per step.
  if (std::find(_timerStepListeners.begin(), _timerStepListeners.end(), listener) ==
      _timerStepListeners.end()) {
    _timerStepListeners.push_back(listener);
  }
}

void DailyChallengeManager::UnSubscribeOnTimer(game::INextDatingTimerStepListener* listener) {
  _timerStepListeners.erase(std::remove(_timerStepListeners.begin(), _timerStepListeners.end(), listener),
                            _timerStepListeners.end());
}

void DailyChallengeManager::StopTimer() {
  if (_source) _source->Cancel();
}

engine::Task<void> DailyChallengeManager::StartTimer(engine::TimeSpan timeSpan,
                                                     std::function<void()> callback) {
  StopTimer();
  _source = std::make_unique<engine::CancellationTokenSource>();
  return RunTimer(this, timeSpan, std::move(callback), _source->Token());
}

engine::Task<void> DailyChallengeManager::RunTimer(engine::Ref<DailyChallengeManager> self,
                                                   engine::TimeSpan timeSpan, std::function<void()> callback,
                                                   engine::CancellationToken token) {
  // Each run takes a number so that an older one ending late leaves timerRunning_ alone: if run 2
  // has begun when run 1 sees its cancellation, 1 no longer matches timerRun_.
  const uint64_t run = ++self->timerRun_;
  self->timerRunning_ = true;
  const TimeSpan step = TimeSpan::FromSeconds(1);
  TimeSpan remaining = timeSpan;
  try {
    while (remaining.TotalSeconds() > 0) {
      // The step is reported before the wait: 3 seconds give 3, 2, 1 and then the finish, while
      // 2.5 give 2.5, 1.5, 0.5 and also finish after three waits. The time left is counted in
      // waits, not read from the clock.
      for (game::INextDatingTimerStepListener* listener : self->Listeners())
        listener->OnNextDatingTimerStep(remaining);
      co_await engine::Delay(1.0, engine::DelayType::GameTime, token);
      if (self.Get() == nullptr) co_return;
      remaining -= step;
    }
  } catch (const engine::OperationCanceledException&) {
    if (DailyChallengeManager* manager = self.Get(); manager != nullptr && manager->timerRun_ == run) {
      manager->timerRunning_ = false;
    }
    co_return;
  }
  DailyChallengeManager* manager = self.Get();
  if (manager == nullptr || token.IsCancellationRequested()) co_return;
  if (manager->timerRun_ == run) manager->timerRunning_ = false;
  // The callback runs before the listeners hear of the finish, so the next date is already ready
  // when they are told. It may also lead to the manager's removal, so the Ref is read again
  // afterwards.
  if (callback) callback();
  if (DailyChallengeManager* after = self.Get()) {
    for (game::INextDatingTimerStepListener* listener : after->Listeners()) listener->OnTimerFinished();
  }
}

// --- focus ---

void DailyChallengeManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    StopTimer();
    return;
  }
  // A date in progress is left alone, since StatusByClock answers just ready or waiting and would
  // end it. Before Init, or with an empty queue, there is no date to offer.
  if (!Initialised() || datingQueue.empty() || _currentStatus == DatingStatus::OnDate) return;
  RequestStatus(StatusByClock());
}

}  // namespace DailyChallenge
