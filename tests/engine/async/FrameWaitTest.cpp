/*
 * Pins down the frame and phase at which each kind of frame wait resumes, and how waits end by
 * cancellation or error. Small coroutines await a wait and record a stamp or an outcome, while a
 * PhasedDriver steps frames and starts work inside chosen phases. The two parameterized suites run
 * the same checks over tables of waits, and the single tests cover ordering, clocks and
 * predicates. A driver must be alive when a wait is awaited, since the wait queues on the current
 * scheduler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"

namespace engine {
namespace {

using asynctest::PhasedDriver;
using asynctest::StampAfter;

// The wait is stored as a function, so it is created inside the component code of the chosen phase
// and not when the table is built. The expected stamp has the form "frame:phase".
struct TimingCase {
  const char* name;
  const char* queuedIn;  // phase of frame 1 whose component code starts the wait
  std::function<FrameWait()> wait;
  const char* resumesAt;
};

// Frames are 0.25 s with fixed steps at every 0.125 s, so frame 1 ends at 0.25 s after two fixed steps.
class FrameWaitTiming : public ::testing::TestWithParam<TimingCase> {};

// Six frames run past the latest expected stamp, 4:update, so a wait that resumed twice would add
// a second log entry and fail the comparison.
TEST_P(FrameWaitTiming, ResumesAtTheDocumentedPoint) {
  const TimingCase& c = GetParam();
  PhasedDriver driver;
  std::vector<std::string> log;
  Task<void> task;
  driver.At(1, c.queuedIn, [&] { task = StampAfter(c.wait(), &driver, &log, "w"); });
  driver.Step(6);
  EXPECT_EQ(log, std::vector<std::string>{std::string("w@") + c.resumesAt});
  EXPECT_TRUE(task.IsSucceeded());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, FrameWaitTiming,
    ::testing::Values(
        TimingCase{"NextFrame", "update", [] { return NextFrame(); }, "2:update"},
        TimingCase{"NextFrameFromLate", "late", [] { return NextFrame(); }, "2:update"},
        TimingCase{"NextFrameFromFixed", "fixed", [] { return NextFrame(); }, "2:update"},
        TimingCase{"DelayFrame3", "update", [] { return DelayFrame(3); }, "4:update"},
        TimingCase{"DelayFrame0DoesNotSuspend", "update", [] { return DelayFrame(0); }, "1:update"},
        TimingCase{"DelayFrameCountedAtLate", "update", [] { return DelayFrame(2, FrameTiming::LateUpdate); },
                   "3:late"},
        TimingCase{"YieldUpdateIsNextFrame", "update", [] { return Yield(FrameTiming::Update); }, "2:update"},
        TimingCase{"YieldLateSameFrame", "update", [] { return Yield(FrameTiming::LateUpdate); }, "1:late"},
        TimingCase{"EndOfFrameSameFrame", "update", [] { return WaitForEndOfFrame(); }, "1:end"},
        TimingCase{"EndOfFrameFromRender", "end", [] { return WaitForEndOfFrame(); }, "1:end"},
        TimingCase{"FixedAfterNextFixedStep", "update", [] { return WaitForFixedUpdate(); }, "2:fixed"},
        TimingCase{"DelayHalfSecond", "update", [] { return Delay(0.5); }, "3:update"},
        TimingCase{"DelayJustOverAFrame", "update", [] { return Delay(0.3); }, "3:update"},
        TimingCase{"DelayZeroIsNextFrame", "update", [] { return Delay(0.0); }, "2:update"},
        TimingCase{"DelayNegativeIsNextFrame", "update", [] { return Delay(-1.0); }, "2:update"},
        TimingCase{"WaitUntilTrueTestsNextFrame", "update", [] { return WaitUntil([] { return true; }); },
                   "2:update"},
        TimingCase{"WaitWhileFalseTestsNextFrame", "update", [] { return WaitWhile([] { return false; }); },
                   "2:update"}),
    [](const ::testing::TestParamInfo<TimingCase>& c) { return std::string(c.param.name); });

// Each pass queues its next wait while the update point is still resuming waits.
Task<void> StepThroughFrames(std::vector<uint64_t>* frames, int count) {
  for (int i = 0; i < count; ++i) {
    co_await NextFrame();
    frames->push_back(Scheduler::Current()->Frame());
  }
}

TEST(FrameWait, AWaitQueuedWhileItsPointRunsWaitsForTheNextFrame) {
  PhasedDriver driver;
  std::vector<uint64_t> frames;
  Task<void> task = StepThroughFrames(&frames, 3);
  driver.Step(5);
  // The task starts before frame 1, so its first wait ends there. If the update point also served
  // waits queued during its own run, the three entries would all be 1.
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

// Records the fixed clock after each of two waits; the second is queued from inside a fixed step.
Task<void> TwoFixedSteps(std::vector<double>* times) {
  co_await WaitForFixedUpdate();
  times->push_back(Scheduler::Current()->FixedTime());
  co_await WaitForFixedUpdate();
  times->push_back(Scheduler::Current()->FixedTime());
}

TEST(FrameWait, FixedWaitsResumeAfterEachFollowingStepEvenInOneFrame) {
  PhasedDriver driver;
  std::vector<double> times;
  Task<void> task;
  // By the update of frame 1 the steps at 0.125 s and 0.25 s have run. The second wait needs only
  // the next step, not the next frame, so both end within frame 2. The times can be compared
  // exactly because they are whole multiples of 0.125.
  driver.At(1, "update", [&] { task = TwoFixedSteps(&times); });
  driver.Step(3);
  // Frame 2 runs the steps ending at 0.375 s and 0.5 s.
  EXPECT_EQ(times, (std::vector<double>{0.375, 0.5}));
}

TEST(FrameWait, PredicateIsTestedOncePerFrameAtTheUpdatePoint) {
  PhasedDriver driver;
  std::vector<std::string> log;
  std::vector<std::string> tests;
  Task<void> task;
  driver.At(1, "update", [&] {
    // Queued in frame 1 but first tested in frame 2. The third test, in frame 4, returns true, and
    // the two frames after it show that a finished predicate is not called again.
    task = StampAfter(WaitUntil([&] {
                        tests.push_back(driver.Stamp());
                        return tests.size() == 3;
                      }),
                      &driver, &log, "until");
  });
  driver.Step(6);
  EXPECT_EQ(tests, (std::vector<std::string>{"2:update", "3:update", "4:update"}));
  EXPECT_EQ(log, std::vector<std::string>{"until@4:update"});
}

TEST(FrameWait, WaitsAtOnePointResumeInQueueOrderAndNotReadyOnesKeepTheirPlace) {
  PhasedDriver driver;
  std::vector<std::string> log;
  std::vector<Task<void>> tasks;
  driver.At(1, "update", [&] {
    // In frame 2, at 0.5 s, "b", "d" and "e" are ready and resume in the order they were queued.
    // "a" and "c" are due at 0.75 s; being passed over does not change their order, so frame 3
    // resumes "a" before "c".
    tasks.push_back(StampAfter(Delay(0.5), &driver, &log, "a"));
    tasks.push_back(StampAfter(NextFrame(), &driver, &log, "b"));
    tasks.push_back(StampAfter(Delay(0.5), &driver, &log, "c"));
    tasks.push_back(StampAfter(WaitUntil([] { return true; }), &driver, &log, "d"));
    tasks.push_back(StampAfter(Delay(0.25), &driver, &log, "e"));
  });
  driver.Step(4);
  EXPECT_EQ(log,
            (std::vector<std::string>{"b@2:update", "d@2:update", "e@2:update", "a@3:update", "c@3:update"}));
}

TEST(FrameWait, DelayReadsTheClockItWasGiven) {
  PhasedDriver driver;
  std::vector<std::string> log;
  std::vector<Task<void>> tasks;
  driver.SetTimeScale(0.0f);  // paused game
  tasks.push_back(StampAfter(Delay(0.5, DelayType::GameTime), &driver, &log, "game"));
  tasks.push_back(StampAfter(Delay(0.5, DelayType::Unscaled), &driver, &log, "unscaled"));
  tasks.push_back(StampAfter(Delay(2.0, DelayType::Realtime), &driver, &log, "real"));
  driver.Step(1);
  driver.AdvanceRealtime(2.0);  // a hitch: only the wall clock jumps
  // In frame 2 the unscaled clock reaches 0.5 s and the real one has passed 2.0 s, so both waits
  // end there. The game clock stands still through frame 5.
  driver.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"unscaled@2:update", "real@2:update"}));
  driver.SetTimeScale(1.0f);
  // Game time moves again from frame 6 and reaches 0.5 s in frame 7.
  driver.Step(2);
  EXPECT_EQ(log.back(), "game@7:update");
}

// The outcome stays empty while the wait is suspended, so a test can tell waiting, resumed and
// canceled apart. Other errors pass on to the task.
Task<void> AwaitWait(FrameWait wait, std::string* outcome) {
  try {
    co_await std::move(wait);
    *outcome = "resumed";
  } catch (const OperationCanceledException&) {
    *outcome = "canceled";
  }
}

// A row builds its wait from a token, so each test can pass one that is live or already cancelled.
struct CancelCase {
  const char* name;
  std::function<FrameWait(CancellationToken)> wait;
};

class FrameWaitCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(FrameWaitCancel, CancellingResumesAtOnceWithTheCancellationError) {
  PhasedDriver driver;
  CancellationTokenSource source;
  std::string outcome;
  Task<void> task = AwaitWait(GetParam().wait(source.Token()), &outcome);
  // Makes sure the wait really suspended; otherwise the cancellation below would prove nothing.
  ASSERT_EQ(outcome, "");
  source.Cancel();
  EXPECT_EQ(outcome, "canceled");
  // The coroutine caught the cancellation and ran to its end, so its task counts as succeeded.
  EXPECT_TRUE(task.IsSucceeded());
  outcome.clear();
  // Twenty frames pass the due points of the short waits, such as DelayFrame(2). A wait left in
  // the queue would resume a finished coroutine.
  driver.Step(20);  // the unlinked wait must never come back
  EXPECT_EQ(outcome, "");
}

TEST_P(FrameWaitCancel, AnAlreadyCancelledTokenThrowsWithoutSuspending) {
  PhasedDriver driver;
  CancellationTokenSource source;
  source.Cancel();
  std::string outcome;
  // No frame is stepped, so the outcome can only come from the start of the coroutine itself.
  Task<void> task = AwaitWait(GetParam().wait(source.Token()), &outcome);
  EXPECT_EQ(outcome, "canceled");
}

// Each row must still be waiting right after it starts: the predicates never let the wait end, and
// the timed delays last ten seconds.
INSTANTIATE_TEST_SUITE_P(
    EveryWait, FrameWaitCancel,
    ::testing::Values(
        CancelCase{"DelayFrame", [](CancellationToken token) { return DelayFrame(2, token); }},
        CancelCase{"DelayFrameLate",
                   [](CancellationToken token) { return DelayFrame(3, FrameTiming::LateUpdate, token); }},
        CancelCase{"Delay", [](CancellationToken token) { return Delay(10.0, token); }},
        CancelCase{"DelayRealtime",
                   [](CancellationToken token) { return Delay(10.0, DelayType::Realtime, token); }},
        CancelCase{"WaitUntil",
                   [](CancellationToken token) { return WaitUntil([] { return false; }, token); }},
        CancelCase{"WaitWhile",
                   [](CancellationToken token) { return WaitWhile([] { return true; }, token); }},
        CancelCase{"WaitForFixedUpdate", [](CancellationToken token) { return WaitForFixedUpdate(token); }},
        CancelCase{"WaitForEndOfFrame", [](CancellationToken token) { return WaitForEndOfFrame(token); }},
        CancelCase{"YieldLate",
                   [](CancellationToken token) { return Yield(FrameTiming::LateUpdate, token); }}),
    [](const ::testing::TestParamInfo<CancelCase>& c) { return std::string(c.param.name); });

// Like AwaitWait, but adds the frame and phase at which the coroutine went on.
Task<void> StampOutcome(FrameWait wait, const PhasedDriver* driver, std::string* outcome) {
  try {
    co_await std::move(wait);
    *outcome = "resumed@" + driver->Stamp();
  } catch (const OperationCanceledException&) {
    *outcome = "canceled@" + driver->Stamp();
  }
}

TEST(FrameWait, CancellingFromComponentCodeResumesTheAwaiterInsideThatCode) {
  PhasedDriver driver;
  CancellationTokenSource source;
  std::string outcome;
  Task<void> task = StampOutcome(Delay(10.0, source.Token()), &driver, &outcome);
  // The cancellation comes from late-update code of frame 3. The stamp "3:late" shows that the
  // awaiter ran inside Cancel and did not wait for the update point of frame 4.
  driver.At(3, "late", [&] { source.Cancel(); });
  driver.Step(2);
  EXPECT_EQ(outcome, "");
  driver.Step(1);
  EXPECT_EQ(outcome, "canceled@3:late");
}

TEST(FrameWait, PredicateThatCancelsItsOwnTokenEndsTheWaitOnce) {
  PhasedDriver driver;
  CancellationTokenSource source;
  std::string outcome;
  int tests = 0;
  // The predicate cancels its own wait while it is being tested, then returns false. The false
  // must not put the wait back in the queue: over three frames the predicate would then run three
  // times instead of once.
  Task<void> task = AwaitWait(WaitUntil(
                                  [&] {
                                    ++tests;
                                    source.Cancel();
                                    return false;
                                  },
                                  source.Token()),
                              &outcome);
  driver.Step(3);
  EXPECT_EQ(outcome, "canceled");
  EXPECT_EQ(tests, 1);
}

// Returns the error's message as the result, so the task succeeds and the test can compare text.
Task<std::string> AwaitForError(FrameWait wait) {
  try {
    co_await std::move(wait);
  } catch (const std::exception& error) {
    co_return std::string(error.what());
  }
  co_return std::string("no error");
}

TEST(FrameWait, APredicateErrorPassesToTheAwaiter) {
  PhasedDriver driver;
  Task<std::string> task =
      AwaitForError(WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); }));
  // The predicate throws when it is tested in frame 1. The error surfaces at the co_await and does
  // not escape from Step.
  driver.Step(2);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), "bad predicate");
}

TEST(FrameWait, AwaitingWithoutASchedulerFailsTheTask) {
  // Creating the wait without a scheduler is allowed, since that happens outside the coroutine's
  // try block; the error comes only when it is awaited.
  Task<std::string> task = AwaitForError(NextFrame());
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_NE(task.GetResult().find("no current scheduler"), std::string::npos);
}

// Gives true if the wait was cancelled and false if it ended normally; other errors go through to
// the task.
Task<bool> SuppressedWait(FrameWait wait) {
  Task<bool> suppressed = SuppressCancellationThrow(std::move(wait));
  bool canceled = co_await std::move(suppressed);
  co_return canceled;
}

TEST(FrameWait, SuppressCancellationThrowTurnsCancellationIntoAResult) {
  PhasedDriver driver;
  CancellationTokenSource source;
  // Uses the same source as the cancelled wait below, which works because this one has finished
  // before Cancel is called.
  Task<bool> completes = SuppressedWait(NextFrame(source.Token()));
  driver.Step(1);
  ASSERT_TRUE(completes.IsCompleted());
  EXPECT_FALSE(completes.GetResult());

  Task<bool> canceled = SuppressedWait(Delay(5.0, source.Token()));
  // Completes the wrapped wait at once, with no frame stepped in between.
  source.Cancel();
  ASSERT_TRUE(canceled.IsCompleted());
  EXPECT_TRUE(canceled.GetResult());

  // Other errors still pass through.
  Task<bool> failing = SuppressedWait(WaitUntil([]() -> bool { throw std::runtime_error("x"); }));
  driver.Step(1);
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.GetResult(), std::runtime_error);
}

}  // namespace
}  // namespace engine
