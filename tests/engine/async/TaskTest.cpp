/*
 * Exercises coroutine tasks from start to end: how far they run before the first wait, how
 * results, errors and cancellation reach the awaiter, and what becomes of a task whose handle or
 * scheduler goes away. Small coroutines leave their progress in logs, counters or flags passed by
 * pointer, so those locals have to outlive them. A test creates a PhasedDriver first, because
 * frame waits need a current scheduler, then starts the tasks and steps the driver to resume them.
 * Tests on tasks that never suspend do without a driver.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using asynctest::DestroyFlag;
using asynctest::PhasedDriver;
using asynctest::StampAfter;

// The two log entries bracket the wait, so a test can tell which half of the body has run.
Task<int> AddAfterFrame(std::vector<std::string>* log, int a, int b) {
  log->push_back("before wait");
  co_await NextFrame();
  log->push_back("after wait");
  co_return a + b;
}

TEST(Task, RunsEagerlyUntilItsFirstSuspension) {
  PhasedDriver driver;
  std::vector<std::string> log;
  Task<int> task = AddAfterFrame(&log, 2, 3);
  EXPECT_EQ(log, std::vector<std::string>{"before wait"});
  EXPECT_FALSE(task.IsCompleted());
  // Reading a pending task throws instead of blocking until the result is there.
  EXPECT_THROW(task.GetResult(), std::logic_error);
  driver.Step(1);
  EXPECT_EQ(log.back(), "after wait");
  ASSERT_TRUE(task.IsSucceeded());
  EXPECT_EQ(task.GetResult(), 5);
}

// The inner task is taken by value, so the outer coroutine's own frame keeps it alive across the
// wait.
Task<void> AwaitAndLog(Task<int> inner, std::vector<std::string>* log) {
  int value = co_await std::move(inner);
  log->push_back("outer got " + std::to_string(value));
}

TEST(Task, TheAwaiterResumesRightWhereTheAwaitedTaskEnds) {
  PhasedDriver driver;
  std::vector<std::string> log;
  // The inner task is an argument, so it runs up to its frame wait before the outer coroutine
  // starts, which puts its wait ahead of the one queued below.
  Task<void> outer = AwaitAndLog(AddAfterFrame(&log, 1, 1), &log);
  // Queued after the inner task's wait: it must run after the outer task's continuation.
  Task<void> other = StampAfter(NextFrame(), &driver, &log, "other");
  driver.Step(1);
  // With 1 + 1 the outer task logs 2. Its entry comes before "other", so the end of the inner task
  // resumes the awaiter directly rather than queueing it behind waits already due.
  EXPECT_EQ(log, (std::vector<std::string>{"before wait", "after wait", "outer got 2", "other@1:update"}));
}

Task<int> Immediate(int value) {
  co_return value;
}

// Covers both a temporary task and a named one; 4 + 6 gives the 10 the test expects.
Task<int> AwaitTwoFinished() {
  int a = co_await Immediate(4);
  Task<int> ready = Task<int>::FromResult(6);
  int b = co_await ready;
  co_return a + b;
}

TEST(Task, AwaitingAFinishedTaskDoesNotSuspend) {
  // No scheduler at all: any suspension would leave the task pending.
  Task<int> task = AwaitTwoFinished();
  ASSERT_TRUE(task.IsSucceeded());
  EXPECT_EQ(task.GetResult(), 10);
}

// The flag picks the side of the suspension the error comes from. An early throw is also stored in
// the returned task, because the body is a coroutine.
Task<int> ThrowAfterFrame(bool beforeWait) {
  if (beforeWait) throw std::runtime_error("early failure");
  co_await NextFrame();
  throw std::runtime_error("late failure");
}

Task<std::string> CatchFromInner(bool beforeWait) {
  try {
    int value = co_await ThrowAfterFrame(beforeWait);
    co_return "value " + std::to_string(value);
  } catch (const std::runtime_error& error) {
    co_return std::string("caught ") + error.what();
  }
}

TEST(Task, AnErrorCrossesTheAwaitToTheAwaiter) {
  PhasedDriver driver;
  ScopedLogCapture capture;
  Task<std::string> early = CatchFromInner(true);
  Task<std::string> late = CatchFromInner(false);
  // No step is needed here: the inner task failed before it ever suspended, so the catch block ran
  // during the call.
  ASSERT_TRUE(early.IsCompleted());
  EXPECT_EQ(early.GetResult(), "caught early failure");
  driver.Step(1);
  ASSERT_TRUE(late.IsCompleted());
  EXPECT_EQ(late.GetResult(), "caught late failure");
  EXPECT_TRUE(capture.Lines().empty()) << "an observed error must not be logged";
}

TEST(Task, StatusAndResultOfFinishedTasks) {
  Task<int> ok = Task<int>::FromResult(3);
  Task<int> faulted = Task<int>::FromException(std::make_exception_ptr(std::runtime_error("f")));
  Task<int> canceled = Task<int>::FromCanceled();
  EXPECT_TRUE(ok.IsSucceeded() && !ok.IsFaulted() && !ok.IsCanceled());
  EXPECT_TRUE(faulted.IsFaulted() && faulted.IsCompleted() && !faulted.IsCanceled());
  EXPECT_TRUE(canceled.IsCanceled() && canceled.IsCompleted() && !canceled.IsFaulted());
  EXPECT_EQ(ok.GetResult(), 3);
  // GetResult rethrows the stored exception with its own type, while a canceled task gives
  // OperationCanceledException.
  EXPECT_THROW(faulted.GetResult(), std::runtime_error);
  EXPECT_THROW(canceled.GetResult(), OperationCanceledException);
}

// The wait takes no token, so it lasts the whole frame even when cancellation was requested
// beforehand; only the check after it throws.
Task<void> CancelInside(CancellationToken token) {
  co_await NextFrame();
  token.ThrowIfCancellationRequested();
}

TEST(Task, ACancellationErrorMakesTheTaskCanceledNotFaulted) {
  PhasedDriver driver;
  CancellationTokenSource source;
  source.Cancel();
  Task<void> task = CancelInside(source.Token());
  driver.Step(1);
  EXPECT_TRUE(task.IsCanceled());
}

// A unique_ptr cannot be copied, so this compiles only if the result is moved the whole way to the
// awaiter.
Task<std::unique_ptr<int>> MakeBox(int value) {
  co_await NextFrame();
  co_return std::make_unique<int>(value);
}

Task<int> OpenBox() {
  std::unique_ptr<int> box = co_await MakeBox(8);
  co_return *box;
}

TEST(Task, MoveOnlyResultsPassThroughAnAwait) {
  PhasedDriver driver;
  Task<int> task = OpenBox();
  driver.Step(1);
  EXPECT_EQ(task.GetResult(), 8);
}

Task<std::vector<int>> Numbers() {
  co_await NextFrame();
  co_return std::vector<int>{1, 2, 3};
}

// Awaiting the named task, not a moved one, must leave its value in place. If the first await
// emptied the vector, the sum would be 3 + 0 instead of 3 + 3.
Task<size_t> AwaitTwiceByReference() {
  Task<std::vector<int>> numbers = Numbers();
  std::vector<int> first = co_await numbers;
  std::vector<int> second = co_await numbers;
  co_return first.size() + second.size();
}

TEST(Task, AwaitingTheSameTaskTwiceReadsTheSameValue) {
  PhasedDriver driver;
  Task<size_t> task = AwaitTwiceByReference();
  driver.Step(1);
  EXPECT_EQ(task.GetResult(), 6u);
}

Task<void> CountFrames(int* count, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    ++*count;
  }
}

TEST(Task, ADroppedTaskRunsToCompletion) {
  PhasedDriver driver;
  int count = 0;
  { Task<void> dropped = CountFrames(&count, 3); }
  // Three steps finish the loop; the two extra ones show that nothing counts past 3.
  driver.Step(5);
  EXPECT_EQ(count, 3);
}

// The message is taken by value because it is read after the wait, when a caller's temporary
// string would be gone.
Task<void> FailAfterFrame(std::string message) {
  co_await NextFrame();
  throw std::runtime_error(message);
}

Task<void> CancelAfterFrame() {
  co_await NextFrame();
  throw OperationCanceledException();
}

TEST(Task, AnErrorEscapingADroppedTaskIsLogged) {
  PhasedDriver driver;
  ScopedLogCapture capture;
  { Task<void> dropped = FailAfterFrame("dropped failure"); }
  { Task<void> droppedCanceled = CancelAfterFrame(); }
  Task<void> kept = FailAfterFrame("kept failure");
  driver.Step(1);
  // One step ends all three tasks, yet only one line appears: cancellation is not logged as an
  // error, and the kept task still has a holder who could read its failure.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "dropped failure"));
  // A held task's error is reported when it is let go without being read.
  { Task<void> release = std::move(kept); }
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "kept failure"));
  EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(Task, ForgetLogsTheEscapingErrorWhenItHappens) {
  PhasedDriver driver;
  ScopedLogCapture capture;
  FailAfterFrame("forgotten failure").Forget();
  CancelAfterFrame().Forget();
  EXPECT_TRUE(capture.Lines().empty());
  driver.Step(1);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Exception);
  EXPECT_EQ(capture.Lines()[0].text, "forgotten failure");

  // Forgetting a task that already failed logs at once, and only once.
  capture.Clear();
  Task<void> failed =
      Task<void>::FromException(std::make_exception_ptr(std::runtime_error("already failed")));
  failed.Forget();
  // Forget gives the task up, so the handle is empty afterwards even though the task had already
  // finished.
  EXPECT_FALSE(failed.IsValid());
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "already failed"));
}

// The condition is never true, so only the end of the scheduler can finish this wait. The flag
// object lives in the coroutine frame and reports when that frame is destroyed.
Task<void> WaitForever(bool* destroyed) {
  DestroyFlag flag(destroyed);
  co_await WaitUntil([] { return false; });
  ADD_FAILURE() << "resumed after its scheduler was destroyed";
}

Task<void> AwaitForever(Task<void> inner, bool* destroyed, bool* resumed) {
  DestroyFlag flag(destroyed);
  co_await std::move(inner);
  *resumed = true;
}

TEST(Task, DestroyingTheSchedulerFreesEveryWaitingChainWithoutResumingIt) {
  bool innerDestroyed = false;
  bool outerDestroyed = false;
  bool outerResumed = false;
  bool droppedDestroyed = false;
  // Declared outside the driver's block so that this handle is still there to be asked for its
  // state after the scheduler is gone.
  Task<void> outer;
  {
    PhasedDriver driver;
    outer = AwaitForever(WaitForever(&innerDestroyed), &outerDestroyed, &outerResumed);
    { Task<void> dropped = WaitForever(&droppedDestroyed); }
    driver.Step(2);
    EXPECT_FALSE(innerDestroyed);
  }
  EXPECT_TRUE(innerDestroyed);
  EXPECT_TRUE(outerDestroyed);
  EXPECT_TRUE(droppedDestroyed);
  EXPECT_FALSE(outerResumed);
  // The coroutine body never ran again to throw anything, but the surviving handle still reports
  // an end instead of staying pending.
  EXPECT_TRUE(outer.IsCanceled());
  EXPECT_EQ(Scheduler::Current(), nullptr);
}

Task<void> UseTokenAfterSourceDies(CancellationToken token, int* frames) {
  co_await NextFrame(token);
  ++*frames;
  co_await DelayFrame(2, token);
  ++*frames;
}

TEST(Task, WaitsKeepWorkingWhenTheirTokenSourceIsDestroyed) {
  PhasedDriver driver;
  int frames = 0;
  Task<void> task;
  {
    CancellationTokenSource source;
    task = UseTokenAfterSourceDies(source.Token(), &frames);
  }
  // NextFrame takes one step and DelayFrame(2) two more, so three steps reach both increments. The
  // token was passed by value and stays usable without its source.
  driver.Step(3);
  EXPECT_EQ(frames, 2);
  EXPECT_TRUE(task.IsSucceeded());
}

}  // namespace
}  // namespace engine
