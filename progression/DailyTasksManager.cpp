/*
 * Keeps the current day's record and turns game events into completed tasks. The event handlers
 * lead to Complete, which changes the record, tells the subscribers and then stores it; loading
 * and regained focus are the two places where the record is replaced by one for a new day. The
 * priority list is not part of the stored data, so it has to be set on each new record before
 * GetActiveTask is called. UIDailyTasksCompleteAction is the receiving end, comparing its own task
 * with the active one.
 */
#include "progression/DailyTasksManager.h"

#include <algorithm>

#include "app/prefs/GameDataManager.h"
#include "app/records/ContestRecords.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/platform/Time.h"

namespace game {

const char* DailyTaskName(DailyTasksEnum task) {
  switch (task) {
    case DailyTasksEnum::None:
      return "None";
    case DailyTasksEnum::NoUse1:
      return "NoUse1";
    case DailyTasksEnum::ContestCreatingOrVoting:
      return "ContestCreatingOrVoting";
    case DailyTasksEnum::InstaContest:
      return "InstaContest";
    case DailyTasksEnum::DailyChallenge:
      return "DailyChallenge";
    case DailyTasksEnum::DressLikeWinner:
      return "DressLikeWinner";
  }
  // Reached only by a value that has no case above, for instance an unknown number cast to the
  // enum.
  return "None";
}

DailyTasksState::DailyTasksState(engine::DateTime day)
    : unixTime_(Time::ToUnixTime(day.Date())), activeDate_(day.Date()) {}

// Tasks go through AddCompletedTask, so duplicates in the stored list collapse: InstaContest,
// DailyChallenge, InstaContest becomes the first two.
DailyTasksState DailyTasksState::FromStored(const DailyTasksData& stored) {
  DailyTasksState state;
  state.unixTime_ = stored.unixTime;
  state.activeDate_ = Time::ToDateTimeLocal(stored.unixTime);
  for (DailyTasksEnum task : stored.tasksCompletedList) state.AddCompletedTask(task);
  return state;
}

DailyTasksData DailyTasksState::ToStored() const {
  DailyTasksData stored;
  stored.unixTime = unixTime_;
  stored.tasksCompletedList = tasksCompleted_;
  return stored;
}

bool DailyTasksState::AddCompletedTask(DailyTasksEnum task) {
  if (IsCompletedTask(task)) return false;
  tasksCompleted_.push_back(task);
  return true;
}

bool DailyTasksState::IsCompletedTask(DailyTasksEnum task) const {
  return std::find(tasksCompleted_.begin(), tasksCompleted_.end(), task) != tasksCompleted_.end();
}

// A list that was never set throws, while an empty one gives None. With InstaContest before
// DailyChallenge and only InstaContest done, the result is DailyChallenge; the order in which
// tasks were done plays no part.
DailyTasksEnum DailyTasksState::GetActiveTask() const {
  if (!priorityList_) throw std::logic_error("First set PriorityList");
  for (DailyTasksEnum task : *priorityList_) {
    if (!IsCompletedTask(task)) return task;
  }
  return DailyTasksEnum::None;
}

void DailyTasksManager::Awake() {
  LoadState();
}

void DailyTasksManager::LoadState() {
  // Leaves loaded_ false, which makes Start try again and keeps Complete and SaveState idle until
  // then.
  if (gameData == nullptr || clock == nullptr) return;
  const engine::DateTime today = clock->LocalNow().Date();
  std::optional<DailyTasksData> stored = gameData->GetDailyTasksState();
  std::optional<DailyTasksState> state;
  if (stored) state = DailyTasksState::FromStored(*stored);
  // A record of another day, earlier or later (the clock was set back), is replaced.
  if (!state || state->ActiveDate().Date() != today) state = DailyTasksState(today);
  // A fresh record is not written here; the store keeps the old day until the next save, and
  // loading that again would simply replace it once more.
  CurrentState = std::move(*state);
  // The state holds its own copy, so later edits to priorityList take effect at the next load or
  // day change.
  CurrentState.SetPriority(priorityList);
  loaded_ = true;
  std::string done;
  for (DailyTasksEnum task : CurrentState.TaskCompleted()) {
    if (!done.empty()) done += "|";
    done += DailyTaskName(task);
  }
  const engine::DateTime day = CurrentState.ActiveDate();
  engine::PlatformLog::Info("Daily tasks loaded: #" + std::to_string(day.Month()) + "/" +
                            std::to_string(day.Day()) + "/" + std::to_string(day.Year()) + " " + done);
}

void DailyTasksManager::SaveState() {
  // The loaded_ test keeps the default, empty record from overwriting the stored one.
  if (gameData != nullptr && loaded_) gameData->SaveDailyTasksState(CurrentState.ToStored());
}

void DailyTasksManager::Start() {
  // Second chance for gameData and clock that were set after Awake.
  if (!loaded_) LoadState();
  if (loaded_) Tell();
}

void DailyTasksManager::OnEnable() {
  EventBus::Subscribe(this);
}
void DailyTasksManager::OnDisable() {
  EventBus::Unsubscribe(this);
}

void DailyTasksManager::Tell() {
  const DailyTasksState& state = CurrentState;
  EventBus::RaiseEvent<IDailyTasksChangeListener>(
      [&state](IDailyTasksChangeListener* l) { l->OnDailyTaskStatusChanged(state); });
}

// Besides LoadState, this is where the day is compared. Subscribers are told because the active
// task may have moved back to the start of the list.
void DailyTasksManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus || !loaded_ || clock == nullptr) return;
  const engine::DateTime today = clock->LocalNow().Date();
  if (CurrentState.ActiveDate().Date() == today) return;
  CurrentState = DailyTasksState(today);
  CurrentState.SetPriority(priorityList);
  Tell();
}

// A task already done today stops here, so repeated events cause no log line, notification or
// save. Subscribers are told before the save and should rely on the state they are handed, not on
// the stored record.
void DailyTasksManager::Complete(DailyTasksEnum task) {
  if (!loaded_ || !CurrentState.AddCompletedTask(task)) return;
  engine::PlatformLog::Info(std::string("DailyTask '") + DailyTaskName(task) + "' complete.");
  Tell();
  SaveState();
}

void DailyTasksManager::OnContestStatusChanged(bool contestEnable, ContestStatus contestStatus) {
  const bool preparation = contestStatus == ContestStatus::Preparation;
  // A disabled contest counts as done, so the task can't stay active and hold back those after it
  // in the list. While enabled, it counts only in Preparation with an entry already sent;
  // sendedDollUrl is tested first because calling an empty std::function throws.
  if (!contestEnable) {
    Complete(DailyTasksEnum::ContestCreatingOrVoting);
  } else if (preparation && sendedDollUrl && !sendedDollUrl().empty()) {
    Complete(DailyTasksEnum::ContestCreatingOrVoting);
  }
}

void DailyTasksManager::OnInstaContestPrepareResponce(
    const InstaContestTimeInfo& /*prepeareResponse*/) {
  Complete(DailyTasksEnum::InstaContest);
}

}  // namespace game

namespace game {

void UIDailyTasksCompleteAction::OnEnable() {
  EventBus::Subscribe(this);
  // Reads the state directly, since the manager may have told its subscribers before this view was
  // enabled.
  if (DailyTasksManager* manager = dailyTasksManager.Get()) OnDailyTaskStatusChanged(manager->CurrentState);
}

void UIDailyTasksCompleteAction::OnDisable() {
  EventBus::Unsubscribe(this);
}

void UIDailyTasksCompleteAction::OnDailyTaskStatusChanged(const DailyTasksState& newState) {
  DailyTasksEnum active = DailyTasksEnum::None;
  // Throws if the manager has not loaded yet and its state has no priority list; the scene objects
  // then stay as they are.
  try {
    active = newState.GetActiveTask();
  } catch (const std::logic_error& e) {
    engine::PlatformLog::Error(std::string("UIDailyTasksCompleteAction: ") + e.what());
    return;
  }
  // "Completed" here means not active. With InstaContest and DailyChallenge listed and neither
  // done, a DailyChallenge view shows its whenCompletedTask objects until InstaContest is done.
  const bool isActive = taskType == active;
  // The order matters for an object in both lists: the second loop decides its final state.
  for (auto& object : whenCompletedTask) {
    if (engine::GameObject* o = object.Get()) o->SetActive(!isActive);
  }
  for (auto& object : whenUncompletedTask) {
    if (engine::GameObject* o = object.Get()) o->SetActive(isActive);
  }
  // The actions run on each notification, not just when the active task changes, so they must
  // tolerate being repeated.
  if (isActive) {
    if (whenUncompletedTaskAction) whenUncompletedTaskAction();
    engine::PlatformLog::Info(std::string("Daily task #") + DailyTaskName(taskType) + " active action");
  } else {
    if (whenCompleteTaskAction) whenCompleteTaskAction();
    engine::PlatformLog::Info(std::string("Daily task #") + DailyTaskName(taskType) + " inactive action");
  }
}

}  // namespace game
