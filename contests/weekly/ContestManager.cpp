/*
 * Keeps a local copy of the running contest in step with the server and passes the changes on over
 * the event bus. Init starts a loop that merges time and status replies into contestData_; once a
 * status is there, the contestants are fetched and stale pictures are cleared from the cache.
 * Sending a doll stores the contest id as a pending reward, and a later data change pays it out
 * when a newer contest has begun and the contest pop-up is showing. The long chains hold an
 * engine::Ref and look the manager up again after a wait, because it can be destroyed while they
 * are suspended.
 */
#include "contests/weekly/ContestManager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/prefs/GameDataManager.h"
#include "app/root/IGManager.h"
#include "app/saves/DollPreviewService.h"
#include "content/services/ContentServices.h"
#include "engine/async/FrameWait.h"
#include "engine/async/Scheduler.h"
#include "engine/core/DestroyToken.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IContestPlayerActionListener.h"
#include "foundation/bus/IContestServerTimeReceiver.h"
#include "foundation/bus/IContestStatusListener.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/RandomUtility.h"
#include "foundation/platform/LocalPathStorage.h"
#include "foundation/platform/Platform.h"
#include "foundation/popups/PopUp.h"
#include "net/APIWrapper.h"
#include "net/ContestUploadToken.h"
#include "net/GameDataManagerRemote.h"

namespace game {
namespace {

constexpr auto kRequestCooldown = std::chrono::seconds(5);

// With no pop-up manager subscribed the answer is false, so TryToGiveReward starts nothing and
// leaves the pending id for a later data change.
bool ContestPopUpShowing() {
  for (IPopUpManager* manager : EventBus::GetSubscribers<IPopUpManager>()) {
    if (manager != nullptr && manager->IsShowingPopUp(PopUpName::Contest)) return true;
  }
  return false;
}

// The first live root decides. Without one the answer is false, which keeps the reward chain
// waiting instead of letting it run before the game is up.
bool EverythingLoaded() {
  for (IGManager* root : EventBus::GetSubscribers<IGManager>()) {
    if (root != nullptr) return root->AllWasLoaded();
  }
  return false;
}

// The bus list holds plain IGlobalSubscriber pointers, so the first entry that casts to
// IPetsManager is taken. Null means that no list exists or nothing in it casts; SetReward then
// leaves the reward pending.
IPetsManager* PetsCatalogue() {
  const SubscribersList* list = EventBus::ListOf<IPetsManager>();
  if (list == nullptr) return nullptr;
  for (IGlobalSubscriber* s : list->List) {
    if (auto* pets = dynamic_cast<IPetsManager*>(s)) return pets;
  }
  return nullptr;
}

// Only what sits directly in the contest picture folder as a plain file may go: never a folder, a link
// or anything a path outside it names.
bool IsOwnPictureFile(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path folder = LocalPathStorage::GetContestImageCacheLocation();
  // Both sides are normalised as text, so "a/./b" and "a/b" count as the same folder. A file one
  // level deeper has another parent and is refused.
  if (path.parent_path().lexically_normal() != folder.lexically_normal()) return false;
  // symlink_status looks at the entry itself and not at what a link points to, so a link is
  // refused even when its target is a regular file. A missing file gives another type and is
  // refused too, and with ec no exception leaves this check.
  return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

}  // namespace

void ContestManager::Awake() {
  EventBus::Subscribe(this);
  if (services.clock == nullptr)
    engine::PlatformLog::Warning("ContestManager: no clock was set; the contestants are never refreshed");
}

void ContestManager::OnDestroy() {
  // Every chain of the manager ends with it; callers waiting on a contestants request are answered.
  lifetime_->Cancel();
  // The server time loop runs on this source, which InitChain links to the lifetime.
  updateToken_.Cancel();
  // Wakes the callers that joined a request still under way. RunContestantsRequest may answer the
  // same marker later; the Try form lets the second answer pass without effect.
  if (currentUpdateRequestTask_) currentUpdateRequestTask_->TrySetResult();
  EventBus::Unsubscribe(this);
}

engine::CancellationToken ContestManager::LifetimeToken() {
  return lifetime_->Token();
}

// Counts down locally between two server replies. Unscaled time is used so that a changed time
// scale does not bend the countdown, and it stops at zero: 0.01 left with a frame of 0.016 gives
// 0, not a negative wait.
void ContestManager::Update() {
  if (!contestData_.StatusLoaded()) return;
  const engine::Scheduler* scheduler = engine::Scheduler::Current();
  const float dt = scheduler != nullptr ? scheduler->UnscaledDeltaTime() : 0.0f;
  contestData_.TimeUntilNextStatus = std::max(0.0f, contestData_.TimeUntilNextStatus - dt);
}

// A reward chain may already be waiting in SetReward for this value; storing it lets that chain go
// on.
void ContestManager::SetContestConfig(const ContestConfig& contestConfig) {
  contestConfigs_ = contestConfig;
}

// Works once: a second call would start a second server time loop, so initStarted_ turns it away.
void ContestManager::Init() {
  if (initStarted_) return;
  initStarted_ = true;
  initTask_ = InitChain(this);
}

engine::Task<void> ContestManager::InitChain(engine::Ref<ContestManager> self) {
  ContestManager* m = self.Get();
  if (m == nullptr) co_return;
  // Linked to the lifetime, so the loop ends either when this source is cancelled or when the
  // manager goes.
  m->updateToken_ = engine::CancellationTokenSource::CreateLinked({m->LifetimeToken()});
  // The loop has to start before the wait below, because its replies fill the data that the wait
  // polls.
  LoopUpdateServerTime(self, m->updateToken_.Token()).Forget();
  // A manager that is gone also counts as loaded, otherwise the wait would have no condition left
  // to end it. The code after the wait tells the two cases apart.
  auto loaded = [self] {
    ContestManager* manager = self.Get();
    return manager == nullptr || manager->contestData_.StatusLoaded();
  };
  const bool canceled =
      co_await engine::SuppressCancellationThrow(engine::WaitUntil(loaded, m->LifetimeToken()));
  m = self.Get();
  if (canceled || m == nullptr) co_return;
  if (Platform* platform = m->services.platform) {
    if (auto* receiver = dynamic_cast<IContestServerTimeReceiver*>(platform->NotificationsManager())) {
      // The receiver gets the seconds as the server gave them, without the OVER_TIME that the
      // local countdown carries.
      receiver->OnGetServerTime(m->contestData_.TimeUntilNextStatusOriginal, m->contestData_.ContestStatus,
                                m->contestData_.MyId > 0);
    }
  }
  // Must come before the clean-up, which spares the pictures of the contestants listed at that
  // moment.
  auto update = m->UpdateContestantsData();
  co_await update;
  if (self.Get() == nullptr) co_return;
  ClearEarlierCachedImages(self).Forget();
}

// Asks for the server time, sleeps, and asks again until the token is cancelled. After a good
// reply it sleeps until the next status is due, but no longer than kMaxStatusWaitSeconds. After
// failures the sleep is kFailurePauseSeconds, then twice that, then four times, up to
// kFailurePauseCapSeconds; one good reply starts the series afresh.
engine::Task<void> ContestManager::LoopUpdateServerTime(engine::Ref<ContestManager> self,
                                                        engine::CancellationToken token) {
  double failurePause = 0;
  while (!token.IsCancellationRequested()) {
    const bool ok = co_await UpdateServerTime(self);
    ContestManager* m = self.Get();
    // The manager may have gone or the loop may have been cancelled during the request, so both
    // are checked before m is touched.
    if (m == nullptr || token.IsCancellationRequested()) co_return;
    double wait = 0;
    if (ok) {
      failurePause = 0;
      wait = std::min<double>(m->contestData_.TimeUntilNextStatus, kMaxStatusWaitSeconds);
    } else {
      // A server that is down is asked again after a pause that grows, not on every frame.
      failurePause =
          failurePause <= 0 ? kFailurePauseSeconds : std::min(failurePause * 2, kFailurePauseCapSeconds);
      wait = failurePause;
    }
    m->lastStatusWait_ = wait;
    const bool canceled =
        co_await engine::SuppressCancellationThrow(engine::Delay(wait, engine::DelayType::Realtime, token));
    if (canceled) co_return;
  }
}

// True means that a reply was merged. A bad response code, a manager that has gone or a caught
// exception gives false, which the loop answers with its growing pause.
engine::Task<bool> ContestManager::UpdateServerTime(engine::Ref<ContestManager> self) {
  try {
    const std::string userId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    auto reply = co_await APIWrapper::GetServerTimeFashingContest(userId);
    ContestManager* m = self.Get();
    if (m == nullptr) co_return false;
    if (!APIWrapper::IsResponceOK(reply.first)) co_return false;
    // Caught just below, so an accepted code without a body is logged and counts as a failure.
    if (!reply.second) throw std::runtime_error("the time reply has no data");
    // Listeners hear of a new contest or status only; a reply that merely refreshes the countdown
    // stays silent.
    if (m->MergeResponse(reply.second->Data())) m->OnDataChanged();
    co_return true;
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Contest:RequestServerTime fail. ") + e.what());
  }
  co_return false;
}

// Returns whether the contest id or the status changed. The times are taken over in either case
// and do not count as a change.
bool ContestManager::MergeResponse(const ContestTimeResponse::ContestTimeData& data) {
  bool changed = false;
  if (data.contestId != contestData_.ContestId) {
    contestData_.ContestId = data.contestId;
    // Pairs dealt from an earlier contest are never voted on in this one.
    votePairsContensants_.clear();
    changed = true;
  }
  // A number that is neither Preparation nor Active leaves the last known status in place.
  const auto status = static_cast<ContestStatus>(data.contestStatus);
  if (status != contestData_.ContestStatus &&
      (status == ContestStatus::Preparation || status == ContestStatus::Active)) {
    contestData_.ContestStatus = status;
    changed = true;
  }
  // A negative time is taken as zero: a reply of -3 gives an original of 0 and a countdown of
  // OVER_TIME. The countdown carries that extra so that the next request falls after the change
  // and not right on it.
  const float seconds = static_cast<float>(std::max(0, data.timeUntilNextStatus));
  contestData_.TimeUntilNextStatus = seconds + ContestServerData::OVER_TIME;
  contestData_.TimeUntilNextStatusOriginal = seconds;
  return changed;
}

// The values are copied before the event, so every listener gets the same pair even if one of them
// changes the manager. A refilled contestants list comes through here as well, which gives a
// pending reward another chance.
void ContestManager::OnDataChanged() {
  const bool enable = enableContest_;
  const ContestStatus status = contestData_.ContestStatus;
  EventBus::RaiseEvent<IContestStatusListener>(
      [enable, status](IContestStatusListener* l) { l->OnContestStatusChanged(enable, status); });
  TryToGiveReward();
}

// Callers that arrive during a request share it. Otherwise a new one starts only five seconds
// after the start of the last, whether that one succeeded or not: after a request at second 0 that
// ended at second 2, a call at second 4 returns at once with the old list, and a call at second 5
// asks again.
engine::Task<void> ContestManager::UpdateContestantsData() {
  if (currentUpdateRequestTask_ && !currentUpdateRequestTask_->IsCompleted()) {
    // Held in a local because the member may be reset while this caller is suspended.
    auto shared = currentUpdateRequestTask_->Task();
    co_await shared;
    co_return;
  }
  if (services.clock == nullptr) co_return;
  const engine::DateTime now = services.clock->UtcNow();
  if (requestedOnce_ && now - lastRequestTime_ < engine::TimeSpan::FromSeconds(5)) co_return;
  requestedOnce_ = true;
  lastRequestTime_ = now;
  auto marker = std::make_shared<engine::CompletionSource<void>>();
  // Stored before the request starts, so a caller arriving in the meantime finds it and joins.
  currentUpdateRequestTask_ = marker;
  // Every caller, the first one too, waits on the marker: it is answered even when the request itself
  // never returns because the manager went away.
  RunContestantsRequest(this, marker).Forget();
  // Taken from the local marker and not from the member, which is already empty if the request
  // ended without suspending.
  auto shared = marker->Task();
  co_await shared;
}

engine::Task<void> ContestManager::RunContestantsRequest(
    engine::Ref<ContestManager> self, std::shared_ptr<engine::CompletionSource<void>> marker) {
  // A cancel ends the run quietly and other exceptions are logged. Neither may leave this block,
  // since the marker is answered after it.
  try {
    ContestManager* m = self.Get();
    if (m != nullptr) {
      auto request = RequestContestants(self, m->LifetimeToken());
      co_await request;
    }
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Contest: contestants request failed: ") + e.what());
  }
  // Whatever happened, the callers sharing this request are answered and later refreshes may run.
  marker->TrySetResult();
  // Only its own marker is removed, so a late end cannot drop the marker of a newer request.
  if (ContestManager* m = self.Get(); m != nullptr && m->currentUpdateRequestTask_ == marker) {
    m->currentUpdateRequestTask_.reset();
  }
}

// Only a timeout is tried again; other failures end the request and leave the list as it was.
// Since attempt starts at 0, kContestantsRetries counts the repeats after the first try: a value
// of 2 would mean three requests in all.
engine::Task<void> ContestManager::RequestContestants(engine::Ref<ContestManager> self,
                                                      engine::CancellationToken token) {
  const std::string userId = GameDataManagerRemote::GetAndSaveRemoteUserID();
  std::string packageName;
  if (ContestManager* m = self.Get()) packageName = m->services.packageNameCrossPlatform;
  for (int attempt = 0;; ++attempt) {
    auto reply = co_await APIWrapper::GetContestantsDataFashingContest(userId, packageName);
    ContestManager* m = self.Get();
    if (m == nullptr || token.IsCancellationRequested()) co_return;
    if (reply.first == ResponceCode::TIME_OUT) {
      if (attempt >= kContestantsRetries) {
        DebugLog::LogWarning("Contest: the contestants request ran out of time " +
                             std::to_string(attempt + 1) + " times; the list stays as it was");
        co_return;
      }
      // A cancel during this pause is thrown and ends in RunContestantsRequest. After the pause
      // the loop looks the manager up again, so m is not used across it.
      co_await engine::Delay(kContestantsRetryPauseSeconds, engine::DelayType::Realtime, token);
      continue;
    }
    if (!APIWrapper::IsResponceOK(reply.first) || !reply.second) co_return;
    const auto& data = reply.second->Data();
    // The list is replaced before the event, so listeners that read it see the new contestants.
    m->SetContestants(data.Contestants(), data.MyId(), data.Id());
    m->OnDataChanged();
    co_return;
  }
}

// Sorts indices and not the contestants, so the list keeps its order and only Position is written.
// Scores 10, 30, 30 give the order 1, 2, 0 and so the positions 3, 1, 2; the stable sort places
// equal scores in list order.
void ContestManager::RankByScore(std::vector<ContestContestantData>& contestants) {
  std::vector<std::size_t> order(contestants.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return contestants[a].score > contestants[b].score; });
  for (std::size_t place = 0; place < order.size(); ++place) {
    contestants[order[place]].Position = static_cast<int>(place) + 1;
  }
}

// A refresh within the same contest keeps the pairs already dealt, with the data they had then;
// another contest id drops them. newContestants must not be the stored list itself, which is
// cleared before the copy.
void ContestManager::SetContestants(const std::vector<ContestContestantData>& newContestants, int myId,
                                    int contestId) {
  if (contestId != contestData_.contestantsContestId) votePairsContensants_.clear();
  contestData_.contestantsContestId = contestId;
  contestData_.MyId = myId;
  contestData_.contestants.clear();
  contestData_.contestants.insert(contestData_.contestants.end(), newContestants.begin(),
                                  newContestants.end());
  RankByScore(contestData_.contestants);
}

std::string ContestManager::GenerateTrueSecretDoll(const std::vector<std::uint8_t>& imageInfo) {
  return ContestUploadToken::Compute(imageInfo);
}

void ContestManager::DeletePreviousMyPicture(const std::string& url) const {
  if (url.empty()) return;
  const std::string path = LocalPathStorage::GetContestImageCacheLocationFromUrl(url);
  if (path.empty()) return;
  std::error_code ec;
  // Looks at the entry itself, so a picture that was never cached or is already gone ends here
  // without a warning.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  if (!IsOwnPictureFile(path)) return;
  // remove also returns false when there was nothing to delete; only a set ec is a real failure.
  if (!std::filesystem::remove(path, ec) && ec) {
    DebugLog::LogWarning("Failed to delete from cache: " + ec.message());
  }
}

engine::Task<std::string> ContestManager::SendDoll(Data::DollPreviewWithDollData dollImageData) {
  return SendDollChain(this, std::move(dollImageData));
}

// Returns the contest id as text once the entry is stored, and an empty string on every failure it
// detects. The cached picture of the earlier entry is removed first, whatever becomes of the
// upload; the saved state is replaced only after the server has accepted the new one.
engine::Task<std::string> ContestManager::SendDollChain(engine::Ref<ContestManager> self,
                                                        Data::DollPreviewWithDollData data) {
  ContestManager* m = self.Get();
  if (m == nullptr || m->services.gameData == nullptr) co_return std::string();
  if (std::optional<ContestSendDollState> saved = m->services.gameData->GetContestManagerState()) {
    m->DeletePreviousMyPicture(saved->SendDollUrl);
  }
  if (data.Texture == nullptr) {
    DebugLog::LogError("SendDoll: there is no picture to send.");
    co_return std::string();
  }
  std::vector<std::uint8_t> bytes = data.Texture->EncodeToPNG();
  // The doll's description travels inside the picture as JSON. Without one the plain PNG is sent.
  if (data.DollData) {
    bytes = Saves::Preview::DollPreviewService::AddDataToPreview(bytes, Data::DollPreviewWithDollData::KEY,
                                                                 engine::ToJson(*data.DollData));
  }
  if (bytes.size() < kMinUploadBytes) {
    // The token covers bytes 100 to 109: a shorter picture has nothing the server could check.
    DebugLog::LogError("SendDoll: the picture is too short to send (" + std::to_string(bytes.size()) +
                       " bytes).");
    co_return std::string();
  }
  // Has to be computed from the final bytes, after the doll data is added and before the vector is
  // moved into the request.
  std::string token = GenerateTrueSecretDoll(bytes);
  const int stars = m->services.gameData->GetDollStar();
  const std::string userId = GameDataManagerRemote::GetAndSaveRemoteUserID();
  auto reply = co_await APIWrapper::SendDollFashingContest(userId, std::move(bytes), std::move(token), stars);
  m = self.Get();
  if (m == nullptr) co_return std::string();
  if (!APIWrapper::IsResponceOK(reply.first)) {
    DebugLog::LogError("SendDoll ServerFail.");
    co_return std::string();
  }
  if (!reply.second || reply.second->Data().participantId <= 0 || reply.second->Data().savedImage.empty()) {
    // An answer that names no entry is no entry: nothing is stored and the caller hears the failure.
    DebugLog::LogError("SendDoll ServerFail: the reply names no entry.");
    co_return std::string();
  }
  const auto& sent = reply.second->Data();
  if (sent.contestId != m->contestData_.ContestId) {
    engine::PlatformLog::Error("MergeResponse(ContestSendDollResponse): change contestId detected.");
  }
  m->contestData_.mySendDollId = sent.participantId;
  ContestSendDollState state;
  // The manager's own id is stored, the one GetSendedDollUrl later compares against.
  state.ContestId = m->contestData_.ContestId;
  state.SendDollUrl = sent.savedImage;
  m->services.gameData->SaveContestManagerState(state);
  // Marks the reward as owed. Sent during contest 7, it stays at 7 until the merged contest id is
  // greater.
  m->services.gameData->SavePendingRewardContestId(m->contestData_.ContestId);
  EventBus::RaiseEvent<IContestPlayerActionListener>(
      [](IContestPlayerActionListener* l) { l->OnContestSendDoll(); });
  co_return std::to_string(m->contestData_.ContestId);
}

// The reply's code is not looked at: listeners are told as soon as the request has come back.
engine::Task<void> ContestManager::Vote(int participantId) {
  const std::string userId = GameDataManagerRemote::GetAndSaveRemoteUserID();
  auto reply = co_await APIWrapper::VoteFashingContest(userId, participantId, false);
  (void)reply;
  EventBus::RaiseEvent<IContestPlayerActionListener>(
      [](IContestPlayerActionListener* l) { l->OnContestVote(); });
}

// Gives the url only while the saved entry belongs to the current contest; an entry from an
// earlier one yields an empty string.
std::string ContestManager::GetSendedDollUrl() {
  if (services.gameData == nullptr) return {};
  std::optional<ContestSendDollState> state = services.gameData->GetContestManagerState();
  if (!state || state->ContestId != contestData_.ContestId || state->SendDollUrl.empty()) return {};
  return state->SendDollUrl;
}

// Deals pairs from a shuffled copy and shuffles anew only when the queue is empty, so no list
// entry appears twice within one deal. Five contestants give two pairs and one sits out until the
// next deal. With an empty queue and fewer than two contestants it throws std::out_of_range, which
// callers must expect.
ContestantVotePair ContestManager::GetContestantPair() {
  if (votePairsContensants_.empty()) {
    if (contestData_.contestants.size() < 2) throw std::out_of_range("contestants count");
    std::vector<ContestContestantData> copy = contestData_.contestants;
    RandomUtility::ShuffleList(copy);
    while (copy.size() > 1) {
      // The pair copies both entries before they are popped off the end.
      ContestantVotePair pair{copy[copy.size() - 2], copy[copy.size() - 1]};
      copy.pop_back();
      copy.pop_back();
      votePairsContensants_.push_back(std::move(pair));
    }
  }
  ContestantVotePair pair = std::move(votePairsContensants_.front());
  votePairsContensants_.pop_front();
  return pair;
}

engine::Task<std::vector<std::string>> ContestManager::GetTopContestants() {
  engine::Ref<ContestManager> self = this;
  auto loaded = [self] {
    ContestManager* m = self.Get();
    return m == nullptr || m->contestData_.StatusLoaded();
  };
  // The cancel is not suppressed here, so a caller still waiting when the manager is destroyed
  // gets the exception. A failed request, by contrast, gives an empty list.
  co_await engine::WaitUntil(loaded, LifetimeToken());
  const std::string userId = GameDataManagerRemote::GetAndSaveRemoteUserID();
  auto reply = co_await APIWrapper::GetTopFromFashingWeekend(userId);
  if (APIWrapper::IsResponceOK(reply.first) && reply.second && reply.second->IsSuccess()) {
    co_return reply.second->Data().ImageUrls();
  }
  co_return std::vector<std::string>();
}

// Works in two passes: first it collects the files to delete, then it removes them one per frame.
// The inner block keeps the manager pointer and the directory iterator from living on into the
// frames that follow.
engine::Task<void> ContestManager::ClearEarlierCachedImages(engine::Ref<ContestManager> self) {
  std::vector<std::filesystem::path> doomed;
  {
    ContestManager* m = self.Get();
    if (m == nullptr) co_return;
    const std::filesystem::path folder = LocalPathStorage::GetContestImageCacheLocation();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) co_return;
    // Spared are the pictures of the listed contestants and that of the player's own saved entry,
    // which need not be in the list.
    std::vector<std::string> kept;
    for (const ContestContestantData& c : m->contestData_.contestants) {
      kept.push_back(LocalPathStorage::GetContestImageCacheLocationFromUrl(c.pictureUrl));
    }
    if (m->services.gameData != nullptr) {
      if (auto state = m->services.gameData->GetContestManagerState()) {
        kept.push_back(LocalPathStorage::GetContestImageCacheLocationFromUrl(state->SendDollUrl));
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::filesystem::path path = entry.path();
      // Paths are compared as text, so a picture is kept only if LocalPathStorage spells its path
      // exactly as the directory walk does.
      if (std::find(kept.begin(), kept.end(), path.string()) != kept.end()) continue;
      if (IsOwnPictureFile(path)) doomed.push_back(path);
    }
  }
  for (const auto& path : doomed) {
    std::error_code ec;
    // The first real failure ends the whole pass; a file that has vanished in the meantime does
    // not.
    if (!std::filesystem::remove(path, ec) && ec) {
      DebugLog::LogError("Contest: the picture clean-up stopped: " + ec.message());
      co_return;
    }
    // One file per frame spreads the disk work, and the manager may have gone by the time the
    // frame comes.
    co_await engine::NextFrame();
    if (self.Get() == nullptr) co_return;
  }
}

// Runs on every data change, so it must be cheap and repeatable: a chain still under way is left
// alone, which keeps one pending reward from being paid twice.
void ContestManager::TryToGiveReward() {
  if (!ContestPopUpShowing()) return;
  if (giveRewardTask_.IsValid() && !giveRewardTask_.IsCompleted()) return;
  giveRewardTask_ = TryToGiveRewardInternal(this);
}

engine::Task<void> ContestManager::TryToGiveRewardInternal(engine::Ref<ContestManager> self) {
  ContestManager* m = self.Get();
  if (m == nullptr || m->services.gameData == nullptr) co_return;
  // The last reward is forgotten first, so that GetCurrentContestRewardId waits for the new one.
  m->currentContestReward_.reset();
  const int pending = m->services.gameData->GetPendingRewardContestId();
  // -1 stands for no reward owed. With 7 pending nothing happens while the contest is still 7;
  // from contest 8 on the chain continues.
  if (pending == -1 || pending >= m->contestData_.ContestId) co_return;
  engine::CancellationToken token = m->LifetimeToken();
  co_await engine::WaitUntil([] { return EverythingLoaded(); }, token);
  co_await engine::Delay(1.0, token);
  std::optional<ContestReward> reward = co_await SetReward(self, pending);
  m = self.Get();
  // Without a reward the pending id stays stored, so a later data change tries again.
  if (m == nullptr || !reward) co_return;
  GameDataManager& data = *m->services.gameData;
  // From here to the event there is no wait, so clearing the debt and adding the pet cannot be
  // split by a destroyed manager.
  data.ClearPendingRewardContestId();
  data.AddUnlockItem(Category::pet, reward->rewardId, GameDataManager::GLOBAL_ITEMS_NAME);
  data.AddNewItem(Category::pet, reward->rewardId, GameDataManager::GENERAL_ITEMS_NAME);
  // Set before the pop-up is called, since GetCurrentContestRewardId waits for this value.
  m->currentContestReward_ = reward;
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* p) { p->OnCallPopUp(PopUpName::GiveContestReward); });
}

// Takes the pet that the config names for the contest, or a random locked one if there is no such
// row or the player has that pet. An empty result means that nothing could be drawn.
// services.gameData must be set; the calling chain has checked it.
engine::Task<std::optional<ContestReward>> ContestManager::SetReward(engine::Ref<ContestManager> self,
                                                                     int prevContestId) {
  ContestManager* m = self.Get();
  if (m == nullptr) co_return std::nullopt;
  engine::CancellationToken token = m->LifetimeToken();
  auto configured = [self] {
    ContestManager* manager = self.Get();
    return manager == nullptr || manager->contestConfigs_.has_value();
  };
  co_await engine::WaitUntil(configured, token);
  m = self.Get();
  if (m == nullptr) co_return std::nullopt;
  GameDataManager& data = *m->services.gameData;
  // rows and row point into contestConfigs_, which SetContestConfig can replace during a wait, so
  // they must not be used after the draw below.
  const auto& rows = m->contestConfigs_->contestRewards;
  const auto row = std::find_if(rows.begin(), rows.end(), [prevContestId](const ContestReward& r) {
    return r.contestId == prevContestId;
  });
  // Whatever the config lacks, the player still gets a pet; the log says why it is a random one.
  if (row == rows.end()) {
    engine::PlatformLog::Warning("Contest: the contest config names no pet for contest " +
                                 std::to_string(prevContestId) + "; a random locked pet is given instead");
  } else if (data.IsUnlockItem(Category::pet, row->rewardId, GameDataManager::GLOBAL_ITEMS_NAME)) {
    engine::PlatformLog::Info("Contest: the pet " + std::to_string(row->rewardId) + " of contest " +
                              std::to_string(prevContestId) +
                              " is unlocked already; a random locked pet is given");
  } else {
    co_return *row;
  }
  IPetsManager* pets = PetsCatalogue();
  if (pets == nullptr) {
    engine::PlatformLog::Warning("Contest: nothing in the scene draws a pet; the reward waits");
    co_return std::nullopt;
  }
  const int drawn = co_await pets->GetRandomLockedPet();
  // A negative id means that no pet was drawn; the reward then stays pending.
  if (drawn < 0) co_return std::nullopt;
  ContestReward reward;
  reward.contestId = prevContestId;
  reward.rewardId = drawn;
  co_return reward;
}

// Suspends until a reward has been chosen, however long that takes. -1 comes back if the manager
// is gone when the wait ends; a cancelled wait throws to the caller.
engine::Task<int> ContestManager::GetCurrentContestRewardId() {
  engine::Ref<ContestManager> self = this;
  auto chosen = [self] {
    ContestManager* m = self.Get();
    return m == nullptr || m->currentContestReward_.has_value();
  };
  co_await engine::WaitUntil(chosen, LifetimeToken());
  ContestManager* m = self.Get();
  co_return m != nullptr && m->currentContestReward_ ? m->currentContestReward_->rewardId : -1;
}

}  // namespace game
