/*
 * Checks that one completion reaches the tasks handed out by a source and its copies. Awaiting
 * coroutines suspend on a task from Task() and are resumed inside the TrySet call that completes
 * it, so no frame driver is needed. The first completion wins and later attempts return false. If
 * the last copy of the source goes away without completing, the waiting coroutines are destroyed
 * rather than resumed, and their tasks end as canceled.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncTestSupport.h"

namespace engine {
namespace {

using asynctest::DestroyFlag;

// Turns the outcome of a task into one log line. The cancellation handler stands ahead of the
// general one, so a cancellation cannot end up logged as a failure.
Task<void> AwaitValue(Task<std::string> task, std::vector<std::string>* log, std::string name) {
  try {
    std::string value = co_await std::move(task);
    log->push_back(name + " got " + value);
  } catch (const OperationCanceledException&) {
    log->push_back(name + " canceled");
  } catch (const std::exception& error) {
    log->push_back(name + " failed " + error.what());
  }
}

TEST(CompletionSource, EveryAwaiterGetsTheValueInsideTrySetResultInWaitingOrder) {
  CompletionSource<std::string> source;
  std::vector<std::string> log;
  std::vector<Task<void>> awaiters;
  // Each call to Task() gives a separate task on the same completion, since awaiting consumes the
  // task it is given.
  for (const char* name : {"a", "b", "c"}) awaiters.push_back(AwaitValue(source.Task(), &log, name));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(source.IsCompleted());
  EXPECT_TRUE(source.TrySetResult("dress"));
  // The log is already full when TrySetResult returns. Each awaiter reads the whole value, so the
  // first must not move it away from the others.
  EXPECT_EQ(log, (std::vector<std::string>{"a got dress", "b got dress", "c got dress"}));
  EXPECT_TRUE(source.IsCompleted());
  // Completed once: later attempts change nothing, a late awaiter gets the value at once.
  EXPECT_FALSE(source.TrySetResult("other"));
  EXPECT_FALSE(source.TrySetCanceled());
  Task<void> late = AwaitValue(source.Task(), &log, "late");
  EXPECT_EQ(log.back(), "late got dress");
}

// One row of the outcome table: complete performs the completion and returns whether it took
// effect, and expected is the log text after the awaiter's name. The "Error" row, for example,
// expects "1 failed boom" and "2 failed boom".
struct OutcomeCase {
  const char* name;
  std::function<bool(CompletionSource<std::string>&)> complete;
  const char* expected;
  TaskStatus status;
};

class CompletionSourceOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(CompletionSourceOutcome, ReachesEveryAwaiter) {
  CompletionSource<std::string> source;
  std::vector<std::string> log;
  Task<void> first = AwaitValue(source.Task(), &log, "1");
  Task<void> second = AwaitValue(source.Task(), &log, "2");
  // Never awaited, to show that a task's status follows the source without anyone waiting on it.
  Task<std::string> unawaited = source.Task();
  EXPECT_TRUE(GetParam().complete(source));
  EXPECT_EQ(log, (std::vector<std::string>{std::string("1 ") + GetParam().expected,
                                           std::string("2 ") + GetParam().expected}));
  EXPECT_EQ(unawaited.Status(), GetParam().status);
  EXPECT_EQ(source.Status(), GetParam().status);
}

// The last row sets a cancellation exception through the error path and still expects Canceled,
// not Faulted. The row names become test name suffixes, so they must be unique and contain no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CompletionSourceOutcome,
    ::testing::Values(
        OutcomeCase{"Value", [](auto& s) { return s.TrySetResult("ok"); }, "got ok", TaskStatus::Succeeded},
        OutcomeCase{
            "Error",
            [](auto& s) { return s.TrySetException(std::make_exception_ptr(std::runtime_error("boom"))); },
            "failed boom", TaskStatus::Faulted},
        OutcomeCase{"Canceled", [](auto& s) { return s.TrySetCanceled(); }, "canceled", TaskStatus::Canceled},
        OutcomeCase{
            "CancellationAsError",
            [](auto& s) { return s.TrySetException(std::make_exception_ptr(OperationCanceledException())); },
            "canceled", TaskStatus::Canceled}),
    [](const ::testing::TestParamInfo<OutcomeCase>& c) { return std::string(c.param.name); });

// Separates the two ways a waiter can end: destroyed is set whenever the frame goes away, while
// resumed counts only frames that ran past the await.
Task<void> AwaitSignal(Task<void> signal, int* resumed, bool* destroyed) {
  DestroyFlag flag(destroyed);
  co_await std::move(signal);
  ++*resumed;
}

TEST(CompletionSource, VoidSourceAndCopiesShareOneCompletion) {
  CompletionSource<void> source;
  CompletionSource<void> copy = source;
  int resumed = 0;
  bool destroyed = false;
  Task<void> a = AwaitSignal(source.Task(), &resumed, &destroyed);
  Task<void> b = AwaitSignal(copy.Task(), &resumed, &destroyed);
  // Completing through the copy resumes the waiter of the original as well, and the original then
  // refuses a second completion.
  EXPECT_TRUE(copy.TrySetResult());
  EXPECT_EQ(resumed, 2);
  EXPECT_TRUE(source.IsCompleted());
  EXPECT_FALSE(source.TrySetResult());
}

TEST(CompletionSource, DroppingEveryCopyUncompletedFreesTheWaitersWithoutResumingThem) {
  // The counter and the flag are declared before the tasks, so they are still valid whenever a
  // coroutine frame is freed and writes through its pointers.
  int resumed = 0;
  bool destroyed = false;
  Task<void> waiter;
  Task<void> signal;
  {
    CompletionSource<void> source;
    CompletionSource<void> copy = source;
    waiter = AwaitSignal(source.Task(), &resumed, &destroyed);
    // Holding a task does not keep the source pending; this one turns canceled when both copies
    // leave the scope.
    signal = source.Task();
  }
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(resumed, 0);
  EXPECT_TRUE(waiter.IsCanceled());
  EXPECT_TRUE(signal.IsCanceled());
}

}  // namespace
}  // namespace engine
