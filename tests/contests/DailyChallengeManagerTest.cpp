/*
 * Drives DailyChallengeManager and DatingInfoHolder on the fixture's manual clock, checking the
 * status, the stored preferences and what the doubles recorded. A typical test presets
 * preferences, builds a manager, hands it a queue and cool-down through Init, then enters and
 * quits dates or lets time pass. Preferences that decide the first status or date must be written
 * before Init. Tasks are forgotten rather than awaited, because the scripted source answers at
 * once unless an id is held. Tests that build a manager per loop round clear the scene and reset
 * the manager after each one, since the engine, the log and the preferences outlive the round.
 */
#include "contests/dating/DailyChallengeManager.h"

#include "engine/platform/DateTimeFormat.h"
#include "tests/contests/DatingFixture.h"

namespace game::testing {
namespace {

using engine::TimeSpan;
using Status = DatingStatus;

TEST_F(DatingTest, TheQueueKeepsEachIdOnceAtItsFirstPlaceAndTheNextIdWraps) {
  DailyChallengeManager& m = MakeManager({"a", "b"});
  // The built-in ids come first and the configured ones follow; "b" and "a" are already queued, so
  // only "c" and "d" are appended.
  m.Init(Config({"b", "c", "a", "d"})).Forget();
  EXPECT_EQ(m.DatingQueue(), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The last id "d" wraps to "a", and an id that is not in the queue, such as "gone", also leads
  // to the first entry.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a", "b"}, {"c", "d"}, {"d", "a"}, {"", "a"}, {"gone", "a"}};
  for (const auto& [id, next] : cases) EXPECT_EQ(m.GetNextId(id), next) << "after '" << id << "'";
}

TEST_F(DatingTest, AFirstRunOffersTheFirstDateWithTheSecondNext) {
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b", "c"})).Forget();
  EXPECT_EQ(m.CurrentStatus(), Status::CurrentDateReady);
  ASSERT_EQ(log.statuses, (std::vector<Status>{Status::CurrentDateReady}));
  auto info = m.GetCurrentDatingChallengeStateInfo();
  EXPECT_EQ(info->PrevDatingInfo->Id(), "");
  EXPECT_EQ(info->CurrentDatingInfo->Id(), "a");
  EXPECT_EQ(info->NextDatingInfo->Id(), "b");
  // With no earlier date the lookup still succeeds and gives null, so callers have to tell "no
  // date" from a failed lookup.
  auto prev = info->PrevDatingInfo->GetDatingChallengeInfo();
  ASSERT_TRUE(prev.IsCompleted());
  EXPECT_EQ(prev.GetResult(), nullptr);
}

TEST_F(DatingTest, OneQueuedDateIsAlsoTheNextOne) {
  DailyChallengeManager& m = MakeManager({"solo"});
  // The only queue entry is the built-in one, and its successor wraps round to itself.
  m.Init(Config({})).Forget();
  auto info = m.GetCurrentDatingChallengeStateInfo();
  EXPECT_EQ(info->CurrentDatingInfo->Id(), "solo");
  EXPECT_EQ(info->NextDatingInfo->Id(), "solo");
}

TEST_F(DatingTest, TheStoredLastDateChoosesTheCurrentOne) {
  struct Case {
    std::string last, current, next;
  };
  // "c" is last in the queue, so the current date wraps to "a"; after "b" comes "c" and the next
  // wraps to "a". An id no longer queued restarts at "a", yet the previous holder still carries
  // the stored id.
  for (const Case& c : {Case{"c", "a", "b"}, Case{"b", "c", "a"}, Case{"dropped", "a", "b"}}) {
    // Init picks the current date from this key. No finish time is stored, so no cool-down hides
    // the choice.
    prefs.SetString("LastDatingId", c.last);
    DailyChallengeManager& m = MakeManager();
    m.Init(Config({"a", "b", "c"})).Forget();
    auto info = m.GetCurrentDatingChallengeStateInfo();
    EXPECT_EQ(info->PrevDatingInfo->Id(), c.last);
    EXPECT_EQ(info->CurrentDatingInfo->Id(), c.current) << "last " << c.last;
    EXPECT_EQ(info->NextDatingInfo->Id(), c.next) << "last " << c.last;
    engine.scene().Clear();
    DailyChallengeManager::ResetForTests();
  }
}

TEST_F(DatingTest, AFinishedDateIsStoredCountedReportedAndCoolsDownInWholeSeconds) {
  DailyChallengeManager& m = MakeManager();
  CountdownLog countdown;
  m.SubscribeOnTimer(&countdown);
  // The second subscription must have no effect: a listener held twice would double the step count
  // and the finish count checked below.
  m.SubscribeOnTimer(&countdown);
  m.Init(Config({"a", "b", "c"})).Forget();
  m.DatingChallengeEnter();
  EXPECT_EQ(m.CurrentStatus(), Status::OnDate);
  EXPECT_EQ(menu.modes, (std::vector<MenuMode>{MenuMode::Dating}));
  // Only a date whose target was achieved counts as finished; without this call the quit would
  // store nothing.
  m.SetCurrentDatingChallengeTargetAchieved();
  m.DatingChallengeQuit();

  EXPECT_EQ(m.CurrentStatus(), Status::WaitingForNextDate);
  EXPECT_EQ(menu.modes, (std::vector<MenuMode>{MenuMode::Dating, MenuMode::Default}));
  EXPECT_EQ(prefs.GetInt("DatingCountFinished"), 1);
  EXPECT_EQ(prefs.GetString("LastDatingId"), "a");
  // The fixture's clock stands at 10:00 UTC and no offset is set here, so the text ends in +00:00,
  // after seven fractional digits.
  EXPECT_EQ(prefs.GetString("LastDatingFinished"), "2026-03-01T10:00:00.0000000+00:00");
  // Quitting clears the achievement, so the next date cannot count as finished on the strength of
  // this one.
  EXPECT_FALSE(m.CurrentDatingTargetAchieved());
  ASSERT_EQ(tracker.completed.size(), 1u);
  EXPECT_EQ(tracker.completed[0].action, "dating");
  EXPECT_EQ(tracker.completed[0].params, (ZTrackerParams{{"count", "1"}, {"datingid", "a"}}));
  auto waiting = m.GetCurrentDatingChallengeStateInfo();
  EXPECT_EQ(waiting->PrevDatingInfo->Id(), "a");
  // During the cool-down no date is current, while the next holder already names the one that will
  // be offered.
  EXPECT_EQ(waiting->CurrentDatingInfo->Id(), "");
  EXPECT_EQ(waiting->NextDatingInfo->Id(), "b");

  // The countdown reports the whole cool-down first, then once a second, and the date is ready after
  // 3600 whole seconds.
  ASSERT_FALSE(countdown.steps.empty());
  EXPECT_DOUBLE_EQ(countdown.steps.front(), 3600);
  // The steps run 3600, 3599 and so on down to 1, which makes 3600 reports after 3599 seconds, the
  // last of them 1.
  Seconds(3599);
  EXPECT_EQ(m.CurrentStatus(), Status::WaitingForNextDate);
  EXPECT_EQ(countdown.steps.size(), 3600u);
  EXPECT_DOUBLE_EQ(countdown.steps.back(), 1);
  EXPECT_EQ(countdown.finished, 0);
  Seconds(1);
  EXPECT_EQ(m.CurrentStatus(), Status::CurrentDateReady);
  EXPECT_EQ(countdown.finished, 1);
  EXPECT_EQ(m.GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo->Id(), "b");
  // Each transition is published once, and the end of the countdown publishes the ready status
  // without any call from the test.
  EXPECT_EQ(log.statuses, (std::vector<Status>{Status::CurrentDateReady, Status::OnDate, Status::WaitingForNextDate,
                                               Status::CurrentDateReady}));
}

TEST_F(DatingTest, ARestartDuringTheCoolDownWaitsForWhatIsLeft) {
  struct Case {
    int minutesAgo;
    int secondsAgo;
    Status status;
    double firstStep;
  };
  // Thirty minutes of the one-hour cool-down leave 1800 s. Sixty minutes and one second are past
  // it, so the date is ready at once and the zero marks a case that must give no step.
  for (const Case& c : {Case{30, 0, Status::WaitingForNextDate, 1800}, Case{60, 1, Status::CurrentDateReady, 0}}) {
    // Local time is paired with the clock's own offset, so the stored text names the right
    // instant.
    const engine::DateTime finished = clock.LocalNow() - TimeSpan(0, c.minutesAgo, c.secondsAgo);
    prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(finished, clock.UtcOffset()));
    prefs.SetString("LastDatingId", "a");
    DailyChallengeManager& m = MakeManager();
    CountdownLog countdown;
    m.SubscribeOnTimer(&countdown);
    m.Init(Config({"a", "b"})).Forget();
    EXPECT_EQ(m.CurrentStatus(), c.status) << c.minutesAgo << " min ago";
    if (c.firstStep > 0) {
      ASSERT_FALSE(countdown.steps.empty());
      EXPECT_DOUBLE_EQ(countdown.steps.front(), c.firstStep);
    } else {
      EXPECT_TRUE(countdown.steps.empty());
      EXPECT_EQ(m.GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo->Id(), "b");
    }
    // The log lives for this round only, so it is taken off the manager before it goes out of
    // scope.
    m.UnSubscribeOnTimer(&countdown);
    engine.scene().Clear();
    DailyChallengeManager::ResetForTests();
  }
}

TEST_F(DatingTest, TheStoredFinishTimeIsReadOnlyInTheRoundTripFormAndAsTheInstantItNames) {
  clock.SetUtcOffset(TimeSpan(2, 0, 0));
  DailyChallengeManager& m = MakeManager();
  // 11:30 at +02:00 and 10:30 at +01:00 are both 09:30 UTC, 30 minutes ago. 09:00Z is an hour ago,
  // and a text without an offset is read as device time, so 11:00 is 09:00 UTC as well.
  struct Case {
    const char* stored;
    double minutesAgo;
  };
  // The clock reads 10:00 UTC, 12:00 on the device.
  const Case cases[] = {{"2026-03-01T11:30:00.0000000+02:00", 30},
                        {"2026-03-01T10:30:00.0000000+01:00", 30},
                        {"2026-03-01T09:00:00.0000000Z", 60},
                        {"2026-03-01T11:00:00.0000000", 60}};
  // The manager reads the preference on each call, so the cases can share one manager that was
  // never initialised.
  for (const Case& c : cases) {
    prefs.SetString("LastDatingFinished", c.stored);
    EXPECT_DOUBLE_EQ(m.TimeFromLastDatingFinished().TotalMinutes(), c.minutesAgo) << c.stored;
  }
  // Text that cannot be read yields the Unix epoch, an instant so old that an hour's cool-down
  // counted from it is long over.
  const engine::DateTime epoch(engine::DateTime::kUnixEpochTicks, engine::DateTimeKind::Utc);
  // The form is strict: the second text differs from a valid one only in lacking the fractional
  // digits.
  for (const char* bad : {"2026-03-01 11:30", "2026-03-01T11:30:00+02:00", "yesterday", ""}) {
    prefs.SetString("LastDatingFinished", bad);
    EXPECT_EQ(m.LastFinishedDatingFinished(), epoch) << bad;
  }
}

TEST_F(DatingTest, QuittingWithoutThePhotoOffersTheSameBoyAgainAndStoresNothing) {
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  m.DatingChallengeEnter();
  m.DatingChallengeQuit();
  EXPECT_EQ(m.CurrentStatus(), Status::CurrentDateReady);
  EXPECT_EQ(m.GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo->Id(), "a");
  // The keys must be absent altogether, not merely hold a zero or an empty value.
  EXPECT_FALSE(prefs.HasKey("DatingCountFinished"));
  EXPECT_FALSE(prefs.HasKey("LastDatingId"));
  EXPECT_FALSE(prefs.HasKey("LastDatingFinished"));
  EXPECT_TRUE(tracker.completed.empty());
  EXPECT_EQ(menu.modes, (std::vector<MenuMode>{MenuMode::Dating, MenuMode::Default}));
}

TEST_F(DatingTest, EnteringOrQuittingOutOfTurnChangesNothing) {
  // A finish stored at the present moment leaves the whole hour to wait, so the manager starts in
  // neither the ready nor the on-date status.
  prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(clock.LocalNow(), clock.UtcOffset()));
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  ASSERT_EQ(m.CurrentStatus(), Status::WaitingForNextDate);
  // Entering needs a ready date and quitting needs one under way; otherwise both return before
  // they touch the menu or publish a status.
  m.DatingChallengeEnter();
  m.DatingChallengeQuit();
  EXPECT_EQ(m.CurrentStatus(), Status::WaitingForNextDate);
  EXPECT_TRUE(menu.modes.empty());
  EXPECT_EQ(log.statuses, (std::vector<Status>{Status::WaitingForNextDate}));
}

TEST_F(DatingTest, FocusRegainedAfterTheCoolDownOffersTheDateWithoutTheCancelledCountdownsEnd) {
  prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(clock.LocalNow(), clock.UtcOffset()));
  DailyChallengeManager& m = MakeManager();
  CountdownLog countdown;
  m.SubscribeOnTimer(&countdown);
  m.Init(Config({"a", "b"})).Forget();
  Seconds(10);
  // Losing focus cancels the countdown, so the frames that follow bring no steps.
  m.OnApplicationFocus(false);
  EXPECT_FALSE(m.TimerRunning());
  const size_t steps = countdown.steps.size();
  Seconds(5);
  EXPECT_EQ(countdown.steps.size(), steps);
  // Only the clock moves and no frame runs, as when the application is suspended. The hour has
  // passed by the time focus returns.
  clock.Advance(TimeSpan(2, 0, 0));
  m.OnApplicationFocus(true);
  EXPECT_EQ(m.CurrentStatus(), Status::CurrentDateReady);
  // These frames would let a surviving countdown report its end; the ready status came from the
  // focus check alone.
  Seconds(2);
  EXPECT_EQ(countdown.finished, 0);
}

TEST_F(DatingTest, FocusRegainedDuringTheCoolDownCountsFromTheStoredFinish) {
  prefs.SetString("LastDatingFinished", engine::FormatRoundTrip(clock.LocalNow(), clock.UtcOffset()));
  DailyChallengeManager& m = MakeManager();
  CountdownLog countdown;
  m.SubscribeOnTimer(&countdown);
  m.Init(Config({"a", "b"})).Forget();
  m.OnApplicationFocus(false);
  // Twenty of the sixty minutes pass, so 2400 s remain. Resuming the old count instead would still
  // show about 3600.
  clock.Advance(TimeSpan(0, 20, 0));
  m.OnApplicationFocus(true);
  EXPECT_EQ(m.CurrentStatus(), Status::WaitingForNextDate);
  EXPECT_DOUBLE_EQ(countdown.steps.back(), 2400);
  EXPECT_TRUE(m.TimerRunning());
}

TEST_F(DatingTest, WithNoCoolDownAFinishedDateIsFollowedAtOnceByTheNext) {
  // "soon" does not parse as a time span, and Config then falls back to zero, so both texts mean
  // no cool-down.
  for (const char* coolDown : {"00:00:00", "soon"}) {
    DailyChallengeManager& m = MakeManager();
    m.Init(Config({"a", "b"}, coolDown)).Forget();
    m.DatingChallengeEnter();
    m.SetCurrentDatingChallengeTargetAchieved();
    // Drops the statuses from Init and entering, so the comparison covers the quit alone.
    log.statuses.clear();
    m.DatingChallengeQuit();
    // The quit publishes the ready status twice and never the waiting one.
    EXPECT_EQ(log.statuses, (std::vector<Status>{Status::CurrentDateReady, Status::CurrentDateReady})) << coolDown;
    EXPECT_EQ(m.CurrentStatus(), Status::CurrentDateReady);
    EXPECT_EQ(m.GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo->Id(), "b");
    EXPECT_EQ(prefs.GetString("LastDatingId"), "a");
    engine.scene().Clear();
    DailyChallengeManager::ResetForTests();
    // A stored last date of "a" would make the next round begin at "b".
    prefs.DeleteAll();
  }
}

TEST_F(DatingTest, AnEmptyQueueMeansNoDate) {
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({})).Forget();
  EXPECT_EQ(m.GetNextId(""), "");
  EXPECT_EQ(m.CurrentStatus(), Status::NotDefined);
  EXPECT_TRUE(log.statuses.empty());
  m.DatingChallengeEnter();
  // Regaining focus re-evaluates the cool-down, which must not turn an empty queue into a ready
  // date.
  m.OnApplicationFocus(true);
  EXPECT_EQ(m.CurrentStatus(), Status::NotDefined);
  EXPECT_TRUE(menu.modes.empty());
}

TEST_F(DatingTest, ADisabledChallengeStaysUndefined) {
  DailyChallengeManager& m = MakeManager();
  // The switch has to be set before Init, which then leaves the manager uninitialised and
  // publishes nothing.
  m.SetEnabled(false);
  m.Init(Config({"a"})).Forget();
  EXPECT_FALSE(m.Initialised());
  EXPECT_EQ(m.CurrentStatus(), Status::NotDefined);
  EXPECT_TRUE(log.statuses.empty());
}

TEST_F(DatingTest, ASecondInitIsIgnored) {
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a"})).Forget();
  // The second configuration neither extends the queue nor publishes another status.
  m.Init(Config({"z"})).Forget();
  EXPECT_EQ(m.DatingQueue(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(log.statuses.size(), 1u);
}

TEST_F(DatingTest, RePointingAHolderForgetsTheOldDate) {
  auto holder = std::make_shared<DatingInfoHolder>(&dates);
  holder->SetId("a").Forget();
  auto first = holder->GetDatingChallengeInfo();
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(DatingChallengeId(*first.GetResult()), "a");
  // The second lookup is answered from what the holder already has, so the source sees a single
  // load.
  auto again = holder->GetDatingChallengeInfo();
  EXPECT_EQ(dates.loads, (std::vector<std::string>{"a"}));
  // Setting the id it already has must not release the asset; only a real change of id does.
  holder->SetId("a").Forget();
  EXPECT_TRUE(dates.unloads.empty());
  holder->SetId("b").Forget();
  holder->SetId("").Forget();
  EXPECT_EQ(dates.unloads, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DatingTest, AHolderRePointedDuringItsLoadAnswersForTheNewId) {
  auto holder = std::make_shared<DatingInfoHolder>(&dates);
  // Merely indexing the map creates the completion source, which makes the load of "a" wait.
  dates.held["a"];
  holder->SetId("a").Forget();
  auto lookup = holder->GetDatingChallengeInfo();
  holder->SetId("b").Forget();
  // The answer for "a" arrives when the holder already points at "b". The waiting lookup drops it
  // and loads "b", so its caller gets the current id's date.
  dates.held["a"].TrySetResult(ScriptedDates::Info("a"));
  ASSERT_TRUE(lookup.IsCompleted());
  EXPECT_EQ(DatingChallengeId(*lookup.GetResult()), "b");
  EXPECT_EQ(dates.loads, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DatingTest, AnAssetThatAnswersToAnotherIdIsLookedForOnceMoreAndThenFails) {
  auto holder = std::make_shared<DatingInfoHolder>(&dates);
  // The asset is named after "x", so the id read back from it does not match the one requested.
  dates.answerAs["a"] = "x";
  holder->SetId("a").Forget();
  auto lookup = holder->GetDatingChallengeInfo();
  ASSERT_TRUE(lookup.IsCompleted());
  EXPECT_TRUE(lookup.IsFaulted());
  // One retry and no more: two loads of "a", then a fault instead of an endless search.
  EXPECT_EQ(dates.loads, (std::vector<std::string>{"a", "a"}));
}

TEST_F(DatingTest, ADateThatCannotBeHadFailsItsLookup) {
  auto holder = std::make_shared<DatingInfoHolder>(&dates);
  // The source answers with null for this id, and the holder turns that into a fault; only an
  // empty id may give a null result.
  dates.missing.push_back("a");
  holder->SetId("a").Forget();
  auto lookup = holder->GetDatingChallengeInfo();
  ASSERT_TRUE(lookup.IsCompleted());
  EXPECT_TRUE(lookup.IsFaulted());
}

TEST_F(DatingTest, ASnapshotKeepsItsStatusButFollowsTheHolders) {
  DailyChallengeManager& m = MakeManager();
  m.Init(Config({"a", "b"})).Forget();
  // The snapshot copies the status but shares the manager's holders. After the finish it still
  // says ready, while its current id is empty and its next id has moved on to "b".
  auto ready = m.GetCurrentDatingChallengeStateInfo();
  m.DatingChallengeEnter();
  m.SetCurrentDatingChallengeTargetAchieved();
  m.DatingChallengeQuit();
  EXPECT_EQ(ready->DatingStatus, Status::CurrentDateReady);
  EXPECT_EQ(ready->CurrentDatingInfo->Id(), "");
  EXPECT_EQ(ready->NextDatingInfo->Id(), "b");
}

}  // namespace
}  // namespace game::testing
