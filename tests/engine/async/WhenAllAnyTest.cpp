/*
 * Checks the two ways of joining tasks: WhenAll, which waits for the whole set and returns results
 * in argument order, and WhenAny, which reports the index of the first to end. Helper coroutines
 * end after a chosen number of frames, so stepping the driver fixes the order in which they
 * finish. The failure cases show which error reaches the caller and which one goes to the log.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using asynctest::PhasedDriver;

Task<int> ValueAfter(int frames, int value) {
  co_await DelayFrame(frames);
  co_return value;
}

Task<int> FailAfter(int frames, std::string message) {
  co_await DelayFrame(frames);
  throw std::runtime_error(message);
}

TEST(WhenAll, ResultsComeInArgumentOrderOnceTheSlowestEnds) {
  PhasedDriver driver;
  std::vector<Task<int>> tasks;
  tasks.push_back(ValueAfter(3, 30));
  tasks.push_back(ValueAfter(1, 10));
  tasks.push_back(Task<int>::FromResult(0));
  Task<std::vector<int>> all = WhenAll(std::move(tasks));
  // After two steps only the three-frame task is still pending, and it alone holds back the
  // result.
  driver.Step(2);
  EXPECT_FALSE(all.IsCompleted());
  driver.Step(1);
  ASSERT_TRUE(all.IsSucceeded());
  // The tasks ended in the order 0, 10, 30, so this order can only come from their places in the
  // vector.
  EXPECT_EQ(all.GetResult(), (std::vector<int>{30, 10, 0}));
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsSucceeded());
}

TEST(WhenAll, AFailureIsThrownAfterEveryTaskEnded) {
  PhasedDriver driver;
  std::vector<Task<int>> tasks;
  tasks.push_back(ValueAfter(3, 1));
  tasks.push_back(FailAfter(2, "second"));
  tasks.push_back(FailAfter(1, "third"));
  Task<std::vector<int>> all = WhenAll(std::move(tasks));
  driver.Step(2);
  // Both failures have happened by now, but the value task needs a third step and WhenAll waits
  // for it.
  EXPECT_FALSE(all.IsCompleted());
  driver.Step(1);
  ASSERT_TRUE(all.IsFaulted());
  try {
    all.GetResult();
    FAIL();
  } catch (const std::runtime_error& error) {
    // "third" failed a step earlier; the error thrown is the first by argument position, not by
    // time.
    EXPECT_STREQ(error.what(), "second");
  }
}

TEST(WhenAll, VoidTasksAndMixedWaits) {
  PhasedDriver driver;
  CompletionSource<void> signal;
  Task<void> all = WhenAll(NextFrame(), Delay(0.75), signal.Task());
  driver.Step(3);
  EXPECT_FALSE(all.IsCompleted());
  // The signal is the last thing missing, and setting it completes the joined task at once,
  // without another step.
  signal.TrySetResult();
  EXPECT_TRUE(all.IsSucceeded());

  std::vector<Task<void>> tasks;
  // AsTask turns the different wait types into Task<void>, so that one vector can hold them.
  tasks.push_back(AsTask(DelayFrame(2)));
  tasks.push_back(AsTask(WaitForEndOfFrame()));
  Task<void> vectorAll = WhenAll(std::move(tasks));
  driver.Step(1);
  EXPECT_FALSE(vectorAll.IsCompleted());
  driver.Step(1);
  EXPECT_TRUE(vectorAll.IsSucceeded());
}

TEST(WhenAny, GivesTheIndexOfTheFirstToEnd) {
  PhasedDriver driver;
  std::vector<Task<int>> tasks;
  tasks.push_back(ValueAfter(3, 0));
  tasks.push_back(ValueAfter(2, 0));
  tasks.push_back(ValueAfter(5, 0));
  // The waits are 3, 2 and 5 frames, so index 1 wins on the second step. All values are 0, so the
  // result cannot be mistaken for a task's value.
  Task<size_t> any = WhenAny(std::move(tasks));
  driver.Step(1);
  EXPECT_FALSE(any.IsCompleted());
  driver.Step(1);
  ASSERT_TRUE(any.IsSucceeded());
  EXPECT_EQ(any.GetResult(), 1u);
  driver.Step(5);  // the losers still finish quietly
  EXPECT_EQ(any.GetResult(), 1u);
}

TEST(WhenAny, WaitUntilOrTimeout) {
  PhasedDriver driver;
  bool ready = false;
  Task<size_t> timedOut = WhenAny(WaitUntil([&] { return ready; }), Delay(0.5, DelayType::Unscaled));
  driver.Step(2);
  ASSERT_TRUE(timedOut.IsCompleted());
  EXPECT_EQ(timedOut.GetResult(), 1u);

  Task<size_t> arrived = WhenAny(WaitUntil([&] { return ready; }), Delay(0.5, DelayType::Unscaled));
  // The condition is looked at during a step, so changing the flag beforehand lets the wait at
  // index 0 win.
  ready = true;
  driver.Step(1);
  EXPECT_EQ(arrived.GetResult(), 0u);
  // An already finished task wins at once.
  EXPECT_EQ(WhenAny(NextFrame(), Task<void>::Completed()).GetResult(), 1u);
}

TEST(WhenAny, TheFirstOnesErrorIsThrownAndALaterErrorIsLogged) {
  PhasedDriver driver;
  ScopedLogCapture capture;
  std::vector<Task<int>> tasks;
  tasks.push_back(FailAfter(2, "loser failed"));
  tasks.push_back(FailAfter(1, "winner failed"));
  Task<size_t> any = WhenAny(std::move(tasks));
  driver.Step(1);
  ASSERT_TRUE(any.IsFaulted());
  EXPECT_THROW(any.GetResult(), std::runtime_error);
  EXPECT_FALSE(capture.Contains("loser failed"));
  driver.Step(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "loser failed"));
  // The winner's error was delivered through the joined task; the loser's had nobody left to read
  // it, so the log is its only outlet.
  EXPECT_FALSE(capture.Contains("winner failed"));
}

TEST(WhenAny, NoTasksIsAnError) {
  // With nothing to wait for there is no index to give. The call itself returns normally and the
  // error waits in the task until GetResult.
  Task<size_t> any = WhenAny(std::vector<Task<void>>{});
  EXPECT_THROW(any.GetResult(), std::invalid_argument);
}

}  // namespace
}  // namespace engine
