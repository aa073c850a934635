/*
 * Checks how the day's tasks are tracked, from the plain state object up to the manager and a view
 * bound to it. The first tests drive DailyTasksState alone; the rest build a DailyTasksManager in
 * a headless scene and feed it contest and dating events, over the event bus or by direct calls. A
 * completion moves the active task along the priority list, goes into the day's stored record and
 * reaches the listeners. The tests compare the manager's state, the list gathered by the listener
 * and the record in the preferences. Make has to run before a test uses the manager.
 */
#include <gtest/gtest.h>

#include "app/records/ContestRecords.h"
#include "engine/platform/Log.h"
#include "progression/DailyTasksManager.h"
#include "tests/progression/ProgressFixture.h"

namespace game::testing {
namespace {

using T = DailyTasksEnum;

// Keeps the active task as it was at the moment of each event, in order, so a test can see both
// how often the listeners were told and what they would have shown.
class ChangeListener final : public IDailyTasksChangeListener {
 public:
  void OnDailyTaskStatusChanged(const DailyTasksState& state) override {
    active.push_back(state.GetActiveTask());
  }
  std::vector<DailyTasksEnum> active;
};

class DailyTasksTest : public ProgressTest {
 protected:
  // Builds the manager on an object that stays inactive until its fields are set, because the
  // activation already loads the day's record through gameData and clock. A second call in one
  // test leaves the first object in the scene and points manager at the new one; this is how a
  // relaunch over the same preferences is played.
  DailyTasksManager& Make(std::vector<DailyTasksEnum> priority = {T::ContestCreatingOrVoting,
                                                                  T::DailyChallenge, T::InstaContest}) {
    engine::GameObject& object = engine.scene().CreateGameObject("DailyTasks");
    object.SetActive(false);
    manager = &object.AddComponent<DailyTasksManager>();
    manager->priorityList = std::move(priority);
    manager->gameData = &gameData;
    manager->clock = &clock;
    // The callback reads entryUrl when it is called, so a test can change the entry after Make.
    manager->sendedDollUrl = [this] { return entryUrl; };
    object.SetActive(true);
    EventBus::Subscribe(&listener);
    return *manager;
  }
  std::optional<DailyTasksData> Stored() { return gameData.GetDailyTasksState(); }

  DailyTasksManager* manager = nullptr;
  ChangeListener listener;
  std::string entryUrl;
};

TEST(DailyTasksStateTest, TheActiveTaskIsTheFirstListedTaskNotDone) {
  DailyTasksState state(engine::DateTime(2026, 3, 10, 15, 30, 0, 0, engine::DateTimeKind::Local));
  // With no priority list set there is no answer, so the call throws. An empty list, as at the end
  // of this test, is a valid setting and gives None.
  EXPECT_THROW(state.GetActiveTask(), std::logic_error);
  state.SetPriority({T::ContestCreatingOrVoting, T::DailyChallenge, T::InstaContest});
  EXPECT_EQ(state.GetActiveTask(), T::ContestCreatingOrVoting);
  EXPECT_TRUE(state.AddCompletedTask(T::ContestCreatingOrVoting));
  // The result tells whether the task was newly added; a repeat returns false and leaves the list
  // as it was.
  EXPECT_FALSE(state.AddCompletedTask(T::ContestCreatingOrVoting));
  EXPECT_EQ(state.GetActiveTask(), T::DailyChallenge);
  // A task outside the list is recorded and leaves the active task as it is.
  EXPECT_TRUE(state.AddCompletedTask(T::DressLikeWinner));
  EXPECT_EQ(state.GetActiveTask(), T::DailyChallenge);
  state.AddCompletedTask(T::DailyChallenge);
  state.AddCompletedTask(T::InstaContest);
  EXPECT_EQ(state.GetActiveTask(), T::None);
  DailyTasksState empty(engine::DateTime(2026, 3, 10, 0, 0, 0, 0, engine::DateTimeKind::Local));
  empty.SetPriority({});
  EXPECT_EQ(empty.GetActiveTask(), T::None);
}

TEST(DailyTasksStateTest, TheStoredFormIsTheLocalMidnightAndTheDoneTasksInOrder) {
  DailyTasksState state(engine::DateTime(2026, 3, 10, 15, 30, 0, 0, engine::DateTimeKind::Local));
  state.AddCompletedTask(T::InstaContest);
  state.AddCompletedTask(T::ContestCreatingOrVoting);
  const DailyTasksData stored = state.ToStored();
  // The time of 15:30 is dropped: 1773100800 is 20522 whole days of 86400 seconds, the midnight
  // that begins 2026-03-10. The list keeps the order of completion, so InstaContest (3) comes
  // before ContestCreatingOrVoting (2).
  EXPECT_EQ(engine::ToJson(stored), R"({"unixTime":1773100800,"tasksCompletedList":[3,2]})");
  DailyTasksState back = DailyTasksState::FromStored(stored);
  EXPECT_EQ(back.ActiveDate(), state.ActiveDate());
  EXPECT_EQ(back.TaskCompleted(), state.TaskCompleted());
}

TEST_F(DailyTasksTest, TheContestVoteThenTheInstantContestMoveTheActiveTaskAndAreStoredOnce) {
  Make({T::ContestCreatingOrVoting, T::InstaContest});
  engine.RunUntil([] { return false; }, 2);  // the start tells the listeners
  ASSERT_EQ(listener.active, std::vector<DailyTasksEnum>{T::ContestCreatingOrVoting});
  EXPECT_FALSE(Stored());  // a fresh day is stored only at its first completion
  engine::ScopedLogCapture log;
  EventBus::RaiseEvent<IContestPlayerActionListener>(
      [](IContestPlayerActionListener* l) { l->OnContestVote(); });
  EXPECT_TRUE(log.Contains("DailyTask 'ContestCreatingOrVoting' complete."));
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->tasksCompletedList, std::vector<DailyTasksEnum>{T::ContestCreatingOrVoting});
  // A second vote the same day: nothing.
  EventBus::RaiseEvent<IContestPlayerActionListener>(
      [](IContestPlayerActionListener* l) { l->OnContestVote(); });
  // Two entries: one from the start and one from the first vote. A repeated completion must not
  // raise the event again.
  EXPECT_EQ(listener.active.size(), 2u);
  EventBus::RaiseEvent<IInstaContestInfoUpdateListener>([](IInstaContestInfoUpdateListener* l) {
    l->OnInstaContestPrepareResponce(InstaContestTimeInfo{});
  });
  // With both listed tasks done the active task becomes None, and this last change is announced
  // too.
  EXPECT_EQ(listener.active,
            (std::vector<DailyTasksEnum>{T::ContestCreatingOrVoting, T::InstaContest, T::None}));
}

TEST_F(DailyTasksTest, TheContestStatusCompletesTheTaskWhenTheContestIsOffOrTheEntryIsInThisContest) {
  Make();
  manager->OnContestStatusChanged(true, ContestStatus::Active);
  manager->OnContestStatusChanged(true, ContestStatus::Preparation);  // no entry into this contest
  EXPECT_FALSE(manager->CurrentState.IsCompletedTask(T::ContestCreatingOrVoting));
  // The same status as in the call before now completes the task, so the entry alone made the
  // difference.
  entryUrl = "https://example.org/doll.png";
  manager->OnContestStatusChanged(true, ContestStatus::Preparation);
  EXPECT_TRUE(manager->CurrentState.IsCompletedTask(T::ContestCreatingOrVoting));

  // The stored record holds the contest task as done. Overwriting it and moving the clock on by a
  // day keeps the second manager from starting with the task already completed, which would make
  // the last check pass for the wrong reason.
  gameData.SaveDailyTasksState(DailyTasksData{});
  clock.Advance(engine::TimeSpan::FromDays(1));
  DailyTasksManager& next = Make();
  next.OnContestStatusChanged(false, ContestStatus::None);
  EXPECT_TRUE(next.CurrentState.IsCompletedTask(T::ContestCreatingOrVoting));
}

TEST_F(DailyTasksTest, OnlyAStatusWaitingForTheNextDateCountsAsTheDaysDate) {
  Make();
  // Sends the status over the bus rather than calling the manager, so its subscription is tested
  // as well.
  auto tell = [](DatingStatus status) {
    EventBus::RaiseEvent<IDatingChallengeUpdateListener>([status](IDatingChallengeUpdateListener* l) {
      l->OnDatingChallengeStatusUpdate(std::make_shared<DatingInfoResponse>(status, nullptr, nullptr, nullptr));
    });
  };
  for (DatingStatus status : {DatingStatus::NotDefined, DatingStatus::CurrentDateReady, DatingStatus::OnDate}) {
    tell(status);
    EXPECT_FALSE(manager->CurrentState.IsCompletedTask(T::DailyChallenge)) << DatingStatusName(status);
  }
  tell(DatingStatus::WaitingForNextDate);
  EXPECT_TRUE(manager->CurrentState.IsCompletedTask(T::DailyChallenge));
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->tasksCompletedList, std::vector<DailyTasksEnum>{T::DailyChallenge});
  // The startup of the next launch reports the wait again: still one date today.
  tell(DatingStatus::WaitingForNextDate);
  EXPECT_EQ(Stored()->tasksCompletedList, std::vector<DailyTasksEnum>{T::DailyChallenge});
}

TEST_F(DailyTasksTest, ARecordOfAnotherDayOrOneThatDoesNotParseStartsTheDayEmpty) {
  DailyTasksState yesterday(clock.LocalNow().AddDays(-1));
  yesterday.AddCompletedTask(T::ContestCreatingOrVoting);
  // Stored before Make, since the manager reads the record while it is activated. The date is one
  // day behind the clock, so the completed task must not carry over.
  gameData.SaveDailyTasksState(yesterday.ToStored());
  Make();
  EXPECT_TRUE(manager->CurrentState.TaskCompleted().empty());
  EXPECT_EQ(manager->CurrentState.ActiveDate(), clock.LocalNow().Date());

  // Written straight into the preference key, because saving through gameData would produce a
  // record that parses.
  prefs.SetString("DAILY_TASKS_STATE", "{not json");
  DailyTasksManager& again = Make();
  EXPECT_TRUE(again.CurrentState.TaskCompleted().empty());
}

TEST_F(DailyTasksTest, TodaysRecordIsReadBackAndANewDayAtFocusShowsTheFirstTaskAgainWithoutStoring) {
  Make();
  manager->OnContestVote();
  DailyTasksManager& reloaded = Make();
  EXPECT_TRUE(reloaded.CurrentState.IsCompletedTask(T::ContestCreatingOrVoting));
  EXPECT_EQ(reloaded.CurrentState.GetActiveTask(), T::DailyChallenge);
  const std::string storedBefore = prefs.GetString("DAILY_TASKS_STATE");
  clock.Advance(engine::TimeSpan::FromDays(1));
  // Emptied so that just an event raised from here on can satisfy the check after the focus call.
  listener.active.clear();
  reloaded.OnApplicationFocus(true);
  EXPECT_EQ(reloaded.CurrentState.GetActiveTask(), T::ContestCreatingOrVoting);
  EXPECT_FALSE(listener.active.empty());
  // The new day lives in memory until its first completion; the preferences still hold the record
  // of the day before.
  EXPECT_EQ(prefs.GetString("DAILY_TASKS_STATE"), storedBefore);
}

TEST_F(DailyTasksTest, TheViewShowsItsObjectsByWhetherItsTaskIsActive) {
  Make({T::ContestCreatingOrVoting, T::DressLikeWinner});
  engine::GameObject& viewObject = engine.scene().CreateGameObject("View");
  // Inactive until the fields are set, as in Make. The activation then brings both child objects
  // to the right state without a frame being run.
  viewObject.SetActive(false);
  engine::GameObject& active = engine.scene().CreateGameObject("Active", &viewObject.transform());
  engine::GameObject& done = engine.scene().CreateGameObject("Done", &viewObject.transform());
  auto& view = viewObject.AddComponent<UIDailyTasksCompleteAction>();
  view.taskType = T::ContestCreatingOrVoting;
  view.whenUncompletedTask = {&active};
  view.whenCompletedTask = {&done};
  view.dailyTasksManager = manager;
  viewObject.SetActive(true);
  EXPECT_TRUE(active.activeSelf());
  EXPECT_FALSE(done.activeSelf());
  // Sending a doll completes the same task as a vote does. DressLikeWinner becomes the active
  // task, and the view swaps its objects within this call.
  manager->OnContestSendDoll();
  EXPECT_FALSE(active.activeSelf());
  EXPECT_TRUE(done.activeSelf());
}

}  // namespace
}  // namespace game::testing
