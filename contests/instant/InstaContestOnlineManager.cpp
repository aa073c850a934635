/*
 * Drives a contest along the server's timetable. OnEnter fetches the schedule through
 * RequestPrepareAnswer, which starts the phase loop InstaContestTimeManagerCo; the loop moves the
 * status when a time is reached, while the request chains set Voting and Resulting once their data
 * is stored. ChangeManagerStatus stores each status, tells the listeners and then runs its
 * actions. The schedule and loop sources are linked to the request source, and that one to
 * lifetime_, so a return to WaitingUserActivity stops them all. The chains that use the manager
 * hold a Ref and look it up again after waiting, since it may be gone by then.
 */
#include "contests/instant/InstaContestOnlineManager.h"

#include <exception>

#include "app/root/IInstaContestInfoUpdateListener.h"
#include "contests/instant/InstaContestSceneCalls.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"

namespace game {
namespace {

constexpr const char* kMode = "Online";

// The payload is looked at only after the response code and its presence are checked; a negative
// returnCode is a refusal even when the transport succeeded.
template <class T>
bool IsGood(const ApiResult<T>& result) {
  return APIWrapper::IsResponceOK(result.first) && result.second && result.second->returnCode >= 0;
}

std::string LongTime(engine::DateTime value) {
  return engine::FormatDateTime(value, "yyyy-MM-dd HH:mm:ss");
}

// A cancelled wait ends the chain quietly: true when it was cancelled.
engine::Task<bool> Wait(double seconds, engine::CancellationToken token) {
  const bool canceled = co_await engine::SuppressCancellationThrow(engine::Delay(seconds, token));
  co_return canceled;
}

}  // namespace

void InstaContestOnlineManager::Start() {
  if (services.clock == nullptr)
    engine::PlatformLog::Warning("InstaContestOnlineManager: no clock was set; no contest runs");
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
}

void InstaContestOnlineManager::OnDestroy() {
  destroying_ = true;
  lifetime_->Cancel();
  if (mainContestLoop_) mainContestLoop_->Cancel();
  RestoreDisplaySleep();
}

// Without a clock the value stays the same on each call, so the phase loop never sees time
// advance.
engine::DateTime InstaContestOnlineManager::Now() const {
  return services.clock != nullptr ? services.clock->UtcNow() : engine::DateTime();
}

// Before Start has created a request source, the lifetime token stands in, so a chain can still be
// stopped when the manager is destroyed.
engine::CancellationToken InstaContestOnlineManager::RequestsToken() const {
  return ctsServerRequests_ ? ctsServerRequests_->Token() : lifetime_->Token();
}

void InstaContestOnlineManager::ChangeManagerStatus(InstaContestStatus status) {
  DebugLog::LogFormat("IC: {0} -> {1}", ToString(currentStatus_), ToString(status));
  currentStatus_ = status;
  insta_contest::RaiseStatus(InstaContestMode::Online, status);
  switch (status) {
    case InstaContestStatus::WaitingUserActivity: {
      // Cancelling this source also reaches the schedule chain, the phase loop and pending votes,
      // whose tokens come from it. The fresh source is for the next contest, as a cancelled one
      // stays cancelled.
      if (ctsServerRequests_) ctsServerRequests_->Cancel();
      ctsServerRequests_ = std::make_shared<engine::CancellationTokenSource>(
          engine::CancellationTokenSource::CreateLinked({lifetime_->Token()}));
      if (scheduleChain_) scheduleChain_->Cancel();
      scheduleChain_.reset();
      StopLoop();
      ResetData();
      RestoreDisplaySleep();
      break;
    }
    case InstaContestStatus::SelectingDoll:
      insta_contest::SetMenuMode(MenuMode::InstaContest);
      break;
    case InstaContestStatus::Dressing:
      KeepDisplayAwake();
      break;
    case InstaContestStatus::SendDressingData: {
      RestoreDisplaySleep();
      // The doll is read before the podium opens: opening the game screens resets them.
      std::optional<std::string> dollText;
      // The flag is set only when the game screens open during SelectingDoll. Otherwise no doll
      // was dressed for this contest, and the register request goes out without one.
      if (isUserDressupDoll_) {
        if (std::optional<DollData> doll = insta_contest::CurrentDollData()) dollText = engine::ToJson(*doll);
      }
      insta_contest::OpenPodium();
      insta_contest::CallPopUp(PopUpName::ICServerRequest);
      RequestDollRegisterAnswer(this, std::move(dollText), RequestsToken()).Forget();
      break;
    }
    case InstaContestStatus::RequestingDolls:
      // Registration may still be under way here; RequestParticipants waits for the participant id
      // itself before it asks for the dolls.
      RequestParticipants(this, false, RequestsToken()).Forget();
      insta_contest::ClosePopUp(PopUpName::ICServerRequest);
      break;
    case InstaContestStatus::RequestingResult:
      insta_contest::CallPopUp(PopUpName::ICServerRequest);
      RequestParticipants(this, true, RequestsToken()).Forget();
      break;
    case InstaContestStatus::Resulting:
      insta_contest::ClosePopUp(PopUpName::ICServerRequest);
      break;
    case InstaContestStatus::Voting:
    case InstaContestStatus::Done:
    case InstaContestStatus::Off:
      break;
  }
}

void InstaContestOnlineManager::StopLoop() {
  DebugLog::LogFormat("InstaContestTimeManagerCo[{0}] : try stop -> {1}", kMode,
                      mainContestLoop_ ? "break" : "not run");
  if (mainContestLoop_) mainContestLoop_->Cancel();
  mainContestLoop_.reset();
}

void InstaContestOnlineManager::ResetData() {
  DebugLog::LogFormat("ICM_Reset[{0}] datas", kMode);
  isUserDressupDoll_ = false;
  currentTimeInfo_.reset();
  currentPerformDolls_.reset();
  currentResultTable_.reset();
}

// A filled backup also means the display is already being kept awake. With a time-out of 30, the
// first call saves 30 and sets -1; without the check a second call would save -1, and the restore
// would leave the display on for good.
void InstaContestOnlineManager::KeepDisplayAwake() {
  if (screenSleepTimeoutBackup_ || services.displaySleep == nullptr) return;
  screenSleepTimeoutBackup_ = services.displaySleep->SleepTimeout();
  services.displaySleep->SetSleepTimeout(kNeverSleep);
}

void InstaContestOnlineManager::RestoreDisplaySleep() {
  if (screenSleepTimeoutBackup_ && services.displaySleep != nullptr) {
    services.displaySleep->SetSleepTimeout(*screenSleepTimeoutBackup_);
  }
  screenSleepTimeoutBackup_.reset();
}

void InstaContestOnlineManager::OnEnter() {
  // One schedule chain and one phase loop at a time: a second entry replaces the running ones.
  if (scheduleChain_) scheduleChain_->Cancel();
  if (mainContestLoop_) StopLoop();
  // Linked to the request token so that going back to waiting also stops a schedule request still
  // on its way.
  scheduleChain_ = std::make_shared<engine::CancellationTokenSource>(
      engine::CancellationTokenSource::CreateLinked({RequestsToken()}));
  RequestPrepareAnswer(this, scheduleChain_->Token()).Forget();
}

void InstaContestOnlineManager::OnExit() {
  if (currentStatus_ == InstaContestStatus::WaitingUserActivity) return;
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
  insta_contest::SetMenuMode(MenuMode::Default);
}

// Opening the game screens while a doll is being selected counts as starting to dress. In any
// other status only the menu mode is reset, so isUserDressupDoll_ stays as it was.
void InstaContestOnlineManager::OnDressupInit() {
  if (currentStatus_ == InstaContestStatus::SelectingDoll) {
    ChangeManagerStatus(InstaContestStatus::Dressing);
    isUserDressupDoll_ = true;
  }
  insta_contest::SetMenuMode(MenuMode::Default);
}

void InstaContestOnlineManager::OnExitToMainMenu() {
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
}

void InstaContestOnlineManager::OnCastAllVotes() {
  throw std::logic_error("not implemented in the online contest: OnCastAllVotes");
}

// Several chains can fail in one contest. The first brings the status back to WaitingUserActivity,
// and the check keeps later ones from opening the main menu again.
void InstaContestOnlineManager::FallbackOnServerRequestsFailed() {
  if (!destroying_ && currentStatus_ != InstaContestStatus::WaitingUserActivity) ReturnToMainMenu();
}

void InstaContestOnlineManager::ReturnToMainMenu() {
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
  insta_contest::OpenMainMenu();
}

engine::Task<void> InstaContestOnlineManager::RequestPrepareAnswer(
    engine::Ref<InstaContestOnlineManager> self, engine::CancellationToken token) {
  insta_contest::ShowMenuLoading();
  for (int attempt = 0; attempt < MAX_RETRY; ++attempt) {
    const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    auto result = co_await APIWrapper::GetInstaContestPrepeareInfo(hardwareId);
    if (result.first == ResponceCode::TIME_OUT) continue;
    InstaContestOnlineManager* m = self.Get();
    if (m == nullptr || token.IsCancellationRequested()) co_return;
    if (!IsGood(result)) continue;
    const engine::DateTime now = m->Now();
    // The clock was read after the answer arrived, so the schedule is built on that moment and not
    // on the time of the first attempt.
    m->currentTimeInfo_ = InstaContestTimeInfo(now, *result.second);
    const InstaContestTimeInfo& info = *m->currentTimeInfo_;
    DebugLog::LogFormat("IC_Info[{0}]  {1}: [{2} .. {3}] [{4} .. {5}] {6}]", kMode, LongTime(now),
                        LongTime(info.ContestBegin), LongTime(info.ContestDressUpFinish),
                        LongTime(info.ContestVotingBegin), LongTime(info.ContestVotingResult),
                        LongTime(info.ContestFinish));
    // A copy is raised because a listener may trigger a reset of currentTimeInfo_, which would
    // leave the reference info dangling.
    const InstaContestTimeInfo told = info;
    EventBus::RaiseEvent<IInstaContestInfoUpdateListener>(
        [&told](IInstaContestInfoUpdateListener* l) { l->OnInstaContestPrepareResponce(told); });
    insta_contest::HideMenuLoading();
    // Listeners ran in between and may have destroyed the manager, so the earlier pointer is not
    // reused.
    m = self.Get();
    if (m == nullptr) co_return;
    m->scheduleChain_.reset();
    // The source is stored before the loop starts, so StopLoop can reach the loop from its first
    // step on.
    m->mainContestLoop_ = std::make_shared<engine::CancellationTokenSource>(
        engine::CancellationTokenSource::CreateLinked({m->RequestsToken()}));
    InstaContestTimeManagerCo(self, m->mainContestLoop_->Token()).Forget();
    co_return;
  }
  insta_contest::HideMenuLoading();
  if (InstaContestOnlineManager* m = self.Get()) m->scheduleChain_.reset();
  insta_contest::OpenMainMenu();
}

// Makes up to three attempts; a time-out, a refusal or a participant id below 1 uses one up. With
// no doll text the request still goes out, because the player may have registered earlier:
// already_registered then counts as success. If it is false, the answer is final and the contest
// is left without another try.
engine::Task<void> InstaContestOnlineManager::RequestDollRegisterAnswer(
    engine::Ref<InstaContestOnlineManager> self, std::optional<std::string> dollText,
    engine::CancellationToken token) {
  const bool dollSent = dollText.has_value();
  for (int attempt = 0; attempt < MAX_RETRY; ++attempt) {
    const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    auto result = co_await APIWrapper::RegisterInstaContestDoll(hardwareId, dollText.value_or(std::string()));
    if (result.first == ResponceCode::TIME_OUT) continue;
    InstaContestOnlineManager* m = self.Get();
    if (m == nullptr) co_return;
    if (token.IsCancellationRequested()) {
      m->FallbackOnServerRequestsFailed();
      co_return;
    }
    if (!IsGood(result) || result.second->data.participant_id < 1) continue;
    const ParticipantDoll& data = result.second->data;
    if (dollSent || data.already_registered) {
      // Storing the participant id is what releases a RequestParticipants chain waiting for it.
      if (m->currentTimeInfo_) {
        m->currentTimeInfo_->RegisterParticipantId = data.participant_id;
        m->currentTimeInfo_->ContestId = data.contest_id;
      }
      co_return;
    }
    DebugLog::LogFormat("[{0}] Registering doll, but dolldata is null and not registered before. Exit.",
                        kMode);
    m->FallbackOnServerRequestsFailed();
    co_return;
  }
  if (InstaContestOnlineManager* m = self.Get()) m->FallbackOnServerRequestsFailed();
}

engine::Task<void> InstaContestOnlineManager::RequestParticipants(engine::Ref<InstaContestOnlineManager> self,
                                                                  bool results,
                                                                  engine::CancellationToken token) {
  // A vanished manager also counts as true, so the wait ends instead of polling on; the check
  // after it then stops the chain.
  auto registered = [self] {
    InstaContestOnlineManager* m = self.Get();
    return m == nullptr || (m->currentTimeInfo_ && m->currentTimeInfo_->RegisterParticipantId.has_value());
  };
  const bool canceled = co_await engine::SuppressCancellationThrow(engine::WaitUntil(registered, token));
  if (canceled || token.IsCancellationRequested() || self.Get() == nullptr) co_return;
  for (int attempt = 0; attempt < MAX_RETRY; ++attempt) {
    const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    ApiResult<InstaContestParticipantsResponse> result;
    if (results) {
      result = co_await APIWrapper::GetInstaContestResults(hardwareId);
    } else {
      result = co_await APIWrapper::GetInstaContestParticipantDolls(hardwareId);
    }
    if (result.first == ResponceCode::TIME_OUT) continue;
    InstaContestOnlineManager* m = self.Get();
    if (m == nullptr) co_return;
    if (token.IsCancellationRequested()) {
      m->FallbackOnServerRequestsFailed();
      co_return;
    }
    if (!IsGood(result)) continue;
    const std::optional<int> me =
        m->currentTimeInfo_ ? m->currentTimeInfo_->RegisterParticipantId : std::nullopt;
    std::optional<InstaContestParticipantDolls> list;
    try {
      list.emplace(*result.second, me);
    } catch (const std::exception& e) {
      DebugLog::LogException(e);
    }
    // The constructor threw and emplace left the optional empty. Unlike a time-out, an answer that
    // cannot be turned into a list is not requested again.
    if (!list) {
      // A group nobody can show: the contest cannot go on for this player.
      m->FallbackOnServerRequestsFailed();
      co_return;
    }
    // Either table is stored before its status change, so listeners told of Resulting or Voting
    // can already read it.
    if (results) {
      m->currentResultTable_ = std::move(list);
      m->ChangeManagerStatus(InstaContestStatus::Resulting);
    } else {
      m->currentPerformDolls_ = std::move(list);
      m->ChangeManagerStatus(InstaContestStatus::Voting);
    }
    co_return;
  }
  if (InstaContestOnlineManager* m = self.Get()) m->FallbackOnServerRequestsFailed();
}

engine::Task<bool> InstaContestOnlineManager::RequestGiveVote(int participantId, int votes) {
  return RequestGiveVoteChain(participantId, votes, RequestsToken());
}

// Only a time-out leads to another attempt; any other answer settles the vote. Two time-outs and
// then a good answer give true, three time-outs give false. The token was taken when the vote was
// given, so leaving the contest meanwhile gives false even if the server accepted it.
engine::Task<bool> InstaContestOnlineManager::RequestGiveVoteChain(int participantId, int votes,
                                                                   engine::CancellationToken token) {
  for (int attempt = 0; attempt < MAX_RETRY; ++attempt) {
    const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    auto result = co_await APIWrapper::GiveInstaContestVote(hardwareId, participantId, votes);
    if (result.first == ResponceCode::TIME_OUT) continue;
    co_return !token.IsCancellationRequested() && IsGood(result);
  }
  co_return false;
}

// Works on a copy of the schedule, so a reset of currentTimeInfo_ cannot change the times under
// it. Take dressing from 12:00 to 12:05, voting from 12:06, the result at 12:10 and the end at
// 12:12. Entering at 12:03 selects a doll at once; entering at 12:07 skips that, goes to
// SendDressingData and, in the same pass, on to RequestingDolls. Phases change up to about half a
// second late, the length of one step.
engine::Task<void> InstaContestOnlineManager::InstaContestTimeManagerCo(
    engine::Ref<InstaContestOnlineManager> self, engine::CancellationToken token) {
  InstaContestOnlineManager* m = self.Get();
  if (m == nullptr || !m->currentTimeInfo_) co_return;
  DebugLog::LogFormat("InstaContestTimeManagerCo[{0}] : begined", kMode);
  const InstaContestTimeInfo info = *m->currentTimeInfo_;
  const engine::DateTime begin = info.ContestBegin;
  const engine::DateTime dressUpFinish = info.ContestDressUpFinish;
  const engine::DateTime votingBegin = info.ContestVotingBegin;
  const engine::DateTime result = info.ContestVotingResultBelated;
  const engine::DateTime finish = info.ContestFinishBelated;
  auto now = [self] {
    InstaContestOnlineManager* live = self.Get();
    return live != nullptr ? live->Now() : engine::DateTime();
  };
  // Every wait ends the loop when it is stopped (a return to waiting, a new entry, the manager's end).
  auto step = [self, token]() -> engine::Task<bool> {
    const bool canceled = co_await Wait(kLoopStepSeconds, token);
    co_return !canceled && self.Get() != nullptr;
  };

  if (now() >= finish) {
    DebugLog::LogFormat("[{0}] Timeup. Stop.", kMode);
    // Returning to the menu cancels this loop's own token, so nothing may follow but the return.
    m->ReturnToMainMenu();
    co_return;
  }
  while (now() < begin) {
    const bool go = co_await step();
    if (!go) co_return;
  }
  if (now() < dressUpFinish) self.Get()->ChangeManagerStatus(InstaContestStatus::SelectingDoll);
  // The status change may have led a listener back to waiting, which cancels this loop. Without
  // the check here and after the later changes, the loop would push an ended contest into its next
  // status.
  if (token.IsCancellationRequested()) co_return;
  while (now() < finish && now() < dressUpFinish) {
    const bool go = co_await step();
    if (!go) co_return;
  }
  if (now() < finish) self.Get()->ChangeManagerStatus(InstaContestStatus::SendDressingData);
  if (token.IsCancellationRequested()) co_return;
  while (now() < finish && now() < result) {
    InstaContestOnlineManager* live = self.Get();
    // The status test makes the request go out once: after the change the status is no longer
    // SendDressingData, and later passes just wait for the result time.
    if (now() >= votingBegin && live->currentStatus_ == InstaContestStatus::SendDressingData) {
      live->ChangeManagerStatus(InstaContestStatus::RequestingDolls);
      if (token.IsCancellationRequested()) co_return;
    }
    const bool go = co_await step();
    if (!go) co_return;
  }
  if (now() < finish) self.Get()->ChangeManagerStatus(InstaContestStatus::RequestingResult);
  if (token.IsCancellationRequested()) co_return;
  while (now() < finish) {
    const bool go = co_await step();
    if (!go) co_return;
  }
  m = self.Get();
  // The loop is over: it no longer counts as running, whatever the last step does.
  m->mainContestLoop_.reset();
  // Resulting means the table arrived in time; Done has no actions of its own, so the table stays
  // readable until the next return to waiting. In any other status there is nothing to show, and
  // the player goes back to the main menu.
  if (m->currentStatus_ == InstaContestStatus::Resulting) {
    m->ChangeManagerStatus(InstaContestStatus::Done);
  } else {
    m->ReturnToMainMenu();
  }
  DebugLog::LogFormat("InstaContestTimeManagerCo[{0}] : finished {1}", kMode, LongTime(begin));
}

}  // namespace game
