/*
 * Runs coroutine sections through an AsyncGate and reads the order of entries and exits back from
 * a shared log. A section starts running as soon as it is called, so it either takes the gate or
 * joins its queue before the test's next statement. The driver then moves frames on, and each
 * section that leaves hands the gate to the next waiter. A PhasedDriver has to exist before a
 * section starts, because the delay inside needs a current scheduler. The tests that call the gate
 * directly need none.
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

// Holds the gate for `frames` frames, logging entry and exit; optionally fails while inside.
Task<void> Section(AsyncGate* gate, std::vector<std::string>* log, std::string name, int frames,
                   CancellationToken token = {}, bool fail = false) {
  // Only cancellation is caught here. The runtime_error thrown inside leaves the coroutine and
  // faults its task.
  try {
    // The raw gate pointer is used only here, before the first suspension, so a section that is
    // already waiting no longer depends on it.
    Task<GateLease> enter = gate->EnterAsync(token);
    // The lease lives until the end of the try block, so "out" is logged before the gate passes
    // on, and a throw releases it through unwinding.
    GateLease lease = co_await std::move(enter);
    log->push_back(name + " in");
    co_await DelayFrame(frames);
    if (fail) throw std::runtime_error(name + " failed inside");
    log->push_back(name + " out");
  } catch (const OperationCanceledException&) {
    log->push_back(name + " canceled");
  }
}

TEST(AsyncGate, WaitersEnterOneAtATimeInArrivalOrder) {
  PhasedDriver driver;
  AsyncGate gate;
  std::vector<std::string> log;
  std::vector<Task<void>> sections;
  // "a" enters at once and takes the count from 1 to 0, so "b" and "c" queue.
  for (const char* name : {"a", "b", "c"}) sections.push_back(Section(&gate, &log, name, 1));
  EXPECT_EQ(gate.CurrentCount(), 0);
  EXPECT_EQ(gate.WaitingCount(), 2u);
  // Each section holds the gate for one frame and the handover happens in the frame of the exit:
  // "a" leaves in frame 1, "b" in frame 2, "c" in frame 3.
  driver.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, ACancelledWaiterLeavesTheQueueAndTheNextOneEnters) {
  PhasedDriver driver;
  AsyncGate gate;
  CancellationTokenSource source;
  std::vector<std::string> log;
  Task<void> a = Section(&gate, &log, "a", 1);
  Task<void> b = Section(&gate, &log, "b", 1, source.Token());
  Task<void> c = Section(&gate, &log, "c", 1);
  // Cancel resumes "b" inside the call, which is why "b canceled" comes before "a out" and only
  // "c" is still counted as waiting.
  source.Cancel();
  EXPECT_EQ(gate.WaitingCount(), 1u);
  driver.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "b canceled", "a out", "c in", "c out"}));
  // Cancelling after entering changes nothing for the gate.
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, AnErrorInsideTheSectionStillReleases) {
  PhasedDriver driver;
  ScopedLogCapture capture;
  AsyncGate gate;
  std::vector<std::string> log;
  Task<void> failing = Section(&gate, &log, "a", 1, {}, true);
  Task<void> next = Section(&gate, &log, "b", 1);
  // In frame 1 "a" throws after its delay and "b" enters; in frame 2 "b" leaves. "a out" is never
  // logged.
  driver.Step(2);
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "b in", "b out"}));
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, TryEnterReleaseAndTheirMisuse) {
  ScopedLogCapture capture;
  AsyncGate gate;
  EXPECT_TRUE(gate.TryEnter());
  EXPECT_FALSE(gate.TryEnter());
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 1);
  EXPECT_THROW(gate.Release(), std::logic_error);
  {
    ASSERT_TRUE(gate.TryEnter());
    // The lease takes over the entry made by TryEnter and does not enter again. Its destructor
    // then releases a second time, and the count must still end at 1, not 2.
    GateLease lease(gate);
    gate.Release();  // released by hand too: the lease's own release is the misuse, logged not thrown
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "released"));
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, ACancelledTokenNeverQueues) {
  AsyncGate gate;
  CancellationTokenSource source;
  source.Cancel();
  // With the gate held, a live token would queue here. After the release the gate is free, yet the
  // cancelled token still does not take it, so the count stays 1.
  ASSERT_TRUE(gate.TryEnter());
  Task<void> wait = gate.WaitAsync(source.Token());
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_EQ(gate.WaitingCount(), 0u);
  gate.Release();
  EXPECT_TRUE(gate.WaitAsync(source.Token()).IsCanceled());
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncGate, ALeaseOutlivingItsGateReleasesSafely) {
  PhasedDriver driver;
  std::vector<std::string> log;
  Task<void> holder;
  Task<void> waiter;
  {
    AsyncGate gate;
    holder = Section(&gate, &log, "a", 2);
    waiter = Section(&gate, &log, "b", 1);
  }
  // "a" leaves in frame 2 and "b" in frame 3, both after the gate object is gone, so what they
  // share has to outlive it.
  driver.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in", "b out"}));
}

TEST(AsyncGate, TearingDownTheSchedulerReleasesTheGateToTheNextWaiterSafely) {
  AsyncGate gate;
  std::vector<std::string> log;
  Task<void> holder;
  Task<void> waiter;
  {
    PhasedDriver driver;
    holder = Section(&gate, &log, "a", 5);
    waiter = Section(&gate, &log, "b", 1);
  }
  // The holder's frame was destroyed, its lease handed the gate on; the next holder could not queue a
  // wait on a scheduler that is gone, so it failed instead of hanging, and released the gate again.
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "b in"}));
  // The holder ends as canceled without running its catch block, so the log has no "a canceled".
  EXPECT_TRUE(holder.IsCanceled());
  EXPECT_TRUE(waiter.IsFaulted());
  EXPECT_THROW(waiter.GetResult(), std::logic_error);
  EXPECT_EQ(gate.CurrentCount(), 1);
}

}  // namespace
}  // namespace engine
