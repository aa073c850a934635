/*
 * Runs a contest without a schedule as a chain of statuses. OnDressupEnter copies the player's
 * doll and starts the server request, whose answer is stored and moves the contest to Voting;
 * OnCastAllVotes then has the dolls ranked on the device and leads to Resulting.
 * ChangeManagerStatus is the one place that stores a status, tells the listeners and then runs its
 * actions. Going back to WaitingUserActivity cancels running requests and clears the dolls. Start
 * has to come first, because it creates the cancellation source the request statuses use.
 */
#include "contests/instant/InstaContestOfflineManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "contests/instant/InstaContestSceneCalls.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/RandomUtility.h"
#include "net/APIWrapper.h"
#include "net/GameDataManagerRemote.h"

namespace game {
namespace {

constexpr const char* kMode = "Offline";

// Scores below 6 give a fixed vote and draw nothing from random; higher ones draw between two
// values. An outfit of one dress and three other items scores 5 and gets 2.
int BandVotes(int score, engine::RandomGenerator& random) {
  if (score < 2) return 0;
  if (score < 4) return 1;
  if (score < 6) return 2;
  if (score < 8) return static_cast<int>(random.RangeInclusive(3, 4));
  return static_cast<int>(random.RangeInclusive(4, 5));
}

}  // namespace

void InstaContestOfflineManager::Start() {
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
}

// The flag goes up before the cancel, so a chain that wakes on it finds
// FallbackOnServerRequestsFailed doing nothing. ctsServerRequests_ is linked to lifetime_ and is
// cancelled along with it.
void InstaContestOfflineManager::OnDestroy() {
  destroying_ = true;
  lifetime_->Cancel();
}

const std::optional<InstaContestTimeInfo>& InstaContestOfflineManager::CurrentTimeInfo() const {
  throw std::logic_error("not implemented in the offline contest: InstaContestTimeInfo");
}

void InstaContestOfflineManager::OnExit() {
  throw std::logic_error("not implemented in the offline contest: OnExit");
}

void InstaContestOfflineManager::ChangeManagerStatus(InstaContestStatus status) {
  DebugLog::LogFormat("ICOffline[{0}]: {1} -> {2}", kMode, ToString(currentStatus_), ToString(status));
  currentStatus_ = status;
  insta_contest::RaiseStatus(InstaContestMode::Offline, status);
  switch (status) {
    case InstaContestStatus::WaitingUserActivity:
      // Chains already running keep the old source's token, so it is cancelled before a fresh one
      // replaces it; a cancelled source could not serve the next contest.
      if (ctsServerRequests_) ctsServerRequests_->Cancel();
      ctsServerRequests_ = std::make_shared<engine::CancellationTokenSource>(
          engine::CancellationTokenSource::CreateLinked({lifetime_->Token()}));
      // This mode has no phase loop; the stop only says so.
      DebugLog::LogFormat("InstaContestTimeManagerCo[{0}]: try stop -> {1}", kMode, "not run");
      DebugLog::LogFormat("ICM_Reset[{0}] datas", kMode);
      userDoll_.reset();
      currentPerformDolls_.reset();
      currentResultTable_.reset();
      break;
    case InstaContestStatus::SendDressingData: {
      std::optional<DollData> doll = insta_contest::CurrentDollData();
      // Leaving this case early keeps userDoll_ empty, and RequestDollDatesAnswer then builds the
      // group without the player.
      if (!doll) {
        engine::PlatformLog::Warning(
            "ICOffline: there is no dressed doll to enter; the podium shows the server's dolls only");
        break;
      }
      InstaContestantsDoll me;
      // A deep copy, as the saves make it: the podium must not see later edits of the record.
      if (const engine::Status copied = engine::FromJson(engine::ToJson(*doll), me.DollData); !copied) {
        engine::PlatformLog::Warning("ICOffline: the doll could not be copied: " + copied.Message());
        break;
      }
      me.IsMe = true;
      me.ProgressPoints = insta_contest::CurrentProgress();
      userDoll_ = std::move(me);
      break;
    }
    case InstaContestStatus::RequestingDolls:
      RequestDollDatesAnswer(this, ctsServerRequests_->Token()).Forget();
      insta_contest::ClosePopUp(PopUpName::ICServerRequest);
      break;
    case InstaContestStatus::RequestingResult:
      RequestResultTableAnswer(this, ctsServerRequests_->Token()).Forget();
      break;
    default:
      break;
  }
}

void InstaContestOfflineManager::OnEnter() {
  insta_contest::OpenPodium();
}

// The status check ignores a podium entered again in mid-contest. The doll is stored by the first
// change, before the second starts the request that puts it in the list.
void InstaContestOfflineManager::OnDressupEnter() {
  if (currentStatus_ != InstaContestStatus::WaitingUserActivity) return;
  ChangeManagerStatus(InstaContestStatus::SendDressingData);
  ChangeManagerStatus(InstaContestStatus::RequestingDolls);
}

void InstaContestOfflineManager::OnExitToMainMenu() {
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
}

void InstaContestOfflineManager::OnCastAllVotes() {
  ChangeManagerStatus(InstaContestStatus::RequestingResult);
}

engine::Task<bool> InstaContestOfflineManager::RequestGiveVote(int participantId, int votes) {
  if (currentPerformDolls_) {
    for (InstaContestantsDoll& entry : currentPerformDolls_->ContestantsDolls) {
      if (entry.ParticipantId == participantId) {
        entry.Votes += votes;
        break;
      }
    }
  }
  co_await engine::NextFrame();
  co_return true;
}

// In WaitingUserActivity the contest is already over, so a chain that ends late does not pull the
// player to the main menu.
void InstaContestOfflineManager::FallbackOnServerRequestsFailed() {
  if (destroying_ || currentStatus_ == InstaContestStatus::WaitingUserActivity) return;
  ChangeManagerStatus(InstaContestStatus::WaitingUserActivity);
  insta_contest::OpenMainMenu();
}

int InstaContestOfflineManager::OutfitScore(const DollData& doll) {
  int score = 0;
  for (const auto& [category, slot] : doll.DollState().DollItems()) {
    (void)slot;
    if (category == Category::None) continue;
    score += category == Category::dress ? 2 : 1;
  }
  return score;
}

// Votes are added to what the player already gave, and the IsMe entry is skipped as a voter
// because the player's ratings come through RequestGiveVote. With four voters, a player's doll
// scoring 5 gains 4 x 2 = 8, while a voter's doll with the same score gains 5 + 3 x 2 = 11.
// ParticipantId must be unique, or two entries would both take the self vote.
void InstaContestOfflineManager::VotingBots(InstaContestParticipantDolls& origTable,
                                            engine::RandomGenerator& random) {
  std::vector<InstaContestantsDoll>& list = origTable.ContestantsDolls;
  for (std::size_t v = 0; v < list.size(); ++v) {
    if (list[v].IsMe) continue;
    const int voter = list[v].ParticipantId;
    for (InstaContestantsDoll& entry : list) {
      entry.Votes +=
          entry.ParticipantId == voter ? kSelfVote : BandVotes(OutfitScore(entry.DollData), random);
    }
  }
}

// Equal votes keep their list order because the sort is stable. Ranking one table twice would add
// the simulated votes twice.
void InstaContestOfflineManager::RankResult(InstaContestParticipantDolls& table,
                                            engine::RandomGenerator& random) {
  VotingBots(table, random);
  std::stable_sort(
      table.ContestantsDolls.begin(), table.ContestantsDolls.end(),
      [](const InstaContestantsDoll& a, const InstaContestantsDoll& b) { return a.Votes > b.Votes; });
  table.SetPositionAndStars(std::nullopt);
}

engine::Task<void> InstaContestOfflineManager::RequestDollDatesAnswer(
    engine::Ref<InstaContestOfflineManager> self, engine::CancellationToken token) {
  for (int attempt = 0; attempt < MAX_RETRY; ++attempt) {
    const std::string hardwareId = GameDataManagerRemote::GetAndSaveRemoteUserID();
    auto result = co_await APIWrapper::GetInstaContestRandomDolls(hardwareId, kServerDolls);
    if (result.first == ResponceCode::TIME_OUT) continue;
    InstaContestOfflineManager* m = self.Get();
    if (m == nullptr) co_return;
    if (token.IsCancellationRequested()) {
      m->FallbackOnServerRequestsFailed();
      co_return;
    }
    if (!APIWrapper::IsResponceOK(result.first) || !result.second || result.second->returnCode < 0) continue;
    std::optional<InstaContestParticipantDolls> list;
    try {
      list.emplace(*result.second, std::nullopt);
    } catch (const std::exception& e) {
      DebugLog::LogException(e);
    }
    if (!list) {
      // The player's doll still walks alone rather than the contest stopping.
      list.emplace();
    }
    if (m->userDoll_) {
      InstaContestantsDoll me = *m->userDoll_;
      me.Votes = 0;
      list->ContestantsDolls.insert(list->ContestantsDolls.begin(), std::move(me));
    }
    // Numbering runs after the insert so that it covers the player's doll too; RequestGiveVote and
    // VotingBots both find entries by ParticipantId.
    list->RenumberParticipantId();
    m->currentPerformDolls_ = std::move(list);
    m->ChangeManagerStatus(InstaContestStatus::Voting);
    co_return;
  }
  if (InstaContestOfflineManager* m = self.Get()) m->FallbackOnServerRequestsFailed();
}

// One frame passes before ranking; a return to waiting within it cancels the token and ends the
// chain with no result. Ranking works in place, so afterwards the perform table is sorted as well,
// and the result table is a copy of it.
engine::Task<void> InstaContestOfflineManager::RequestResultTableAnswer(
    engine::Ref<InstaContestOfflineManager> self, engine::CancellationToken token) {
  const bool canceled = co_await engine::SuppressCancellationThrow(engine::NextFrame(token));
  InstaContestOfflineManager* m = self.Get();
  if (canceled || m == nullptr || !m->currentPerformDolls_) co_return;
  RankResult(*m->currentPerformDolls_, RandomUtility::rnd());
  m->currentResultTable_ = m->currentPerformDolls_;
  m->ChangeManagerStatus(InstaContestStatus::Resulting);
}

}  // namespace game
