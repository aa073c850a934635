/*
 * Checks how cancellation travels from a source through its tokens to registered callbacks and
 * linked sources. Cancel does its work inside the call, so most tests need no frames and look at
 * the log or flags right after it. Only timed cancellation and the application exit token depend
 * on a current scheduler, which a PhasedDriver supplies for as long as it lives. Registrations are
 * owning handles: a callback stays hooked only while its handle is alive and not disposed.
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

TEST(Cancellation, CallbacksRunOnceInRegistrationOrderAndDisposedOnesNever) {
  CancellationTokenSource source;
  std::vector<std::string> log;
  CancellationToken token = source.Token();
  CancellationRegistration a = token.Register([&] { log.push_back("a"); });
  CancellationRegistration b = token.Register([&] { log.push_back("b"); });
  CancellationRegistration c = token.Register([&] { log.push_back("c"); });
  {
    // Leaving the scope destroys this handle, which unhooks the callback just as the explicit
    // Dispose does for "b".
    CancellationRegistration gone = token.Register([&] { log.push_back("gone"); });
  }
  b.Dispose();
  EXPECT_FALSE(token.IsCancellationRequested());
  source.Cancel();
  // The second Cancel must not run the callbacks again, so the log holds "a" and "c" once each.
  source.Cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
  // Registering on a cancelled token runs the callback at once.
  CancellationRegistration late = token.Register([&] { log.push_back("late"); });
  EXPECT_EQ(log.back(), "late");
}

TEST(Cancellation, ACallbackMayDisposeALaterOneAndAThrowingOneIsLogged) {
  ScopedLogCapture capture;
  CancellationTokenSource source;
  std::vector<std::string> log;
  // Declared before the first callback so that the lambda can capture it by reference; it gets its
  // real registration only afterwards.
  CancellationRegistration second;
  CancellationRegistration first = source.Token().Register([&] {
    log.push_back("first");
    // Runs while Cancel is going through the callbacks, so the removal has to take effect on a
    // pass already under way.
    second.Dispose();
  });
  second = source.Token().Register([&] { log.push_back("second"); });
  // The error neither leaves Cancel nor stops the pass: "last" still runs, and the message goes to
  // the log.
  CancellationRegistration thrower =
      source.Token().Register([] { throw std::runtime_error("callback failed"); });
  CancellationRegistration last = source.Token().Register([&] { log.push_back("last"); });
  source.Cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
  EXPECT_TRUE(capture.Contains(LogLevel::Exception, "callback failed"));
}

TEST(Cancellation, NoneIsNeverCancelled) {
  CancellationToken none = CancellationToken::None();
  EXPECT_FALSE(none.CanBeCanceled());
  EXPECT_FALSE(none.IsCancellationRequested());
  bool called = false;
  // Registering on a token that cannot be cancelled is allowed, and the callback is simply never
  // called.
  CancellationRegistration registration = none.Register([&] { called = true; });
  EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
  EXPECT_FALSE(called);
  EXPECT_EQ(none, CancellationToken());
}

TEST(Cancellation, TokensAndRegistrationsOutliveTheirSource) {
  CancellationToken token;
  CancellationRegistration registration;
  {
    CancellationTokenSource source;
    token = source.Token();
    registration = token.Register([] {});
  }
  // The token still reports that it can be canceled although its source is gone; the state it
  // reads outlives the source object.
  EXPECT_TRUE(token.CanBeCanceled());
  EXPECT_FALSE(token.IsCancellationRequested());
  registration.Dispose();
  // A source cancelled by its own callback's owner teardown.
  auto owner = std::make_unique<CancellationTokenSource>();
  // Taken before the teardown, because the owner can no longer be asked once its callback has
  // reset it.
  CancellationToken ownerToken = owner->Token();
  // The callback destroys the source while that source's Cancel is still on the stack, so Cancel
  // must not touch the source object after running callbacks.
  CancellationRegistration teardown = ownerToken.Register([&] { owner.reset(); });
  owner->Cancel();
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(ownerToken.IsCancellationRequested());
}

TEST(Cancellation, ALinkedSourceFollowsAnyParentButNotTheOtherWay) {
  // The first pass cancels parent a, the second parent b; either one alone has to cancel the
  // linked source and run its callback.
  for (int cancelled = 0; cancelled < 2; ++cancelled) {
    CancellationTokenSource a;
    CancellationTokenSource b;
    CancellationTokenSource linked = CreateLinkedTokenSource(a.Token(), b.Token());
    bool called = false;
    CancellationRegistration registration = linked.Token().Register([&] { called = true; });
    (cancelled == 0 ? a : b).Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested()) << "parent " << cancelled;
    EXPECT_TRUE(called);
  }
  CancellationTokenSource parent;
  CancellationTokenSource child = CreateLinkedTokenSource(parent.Token());
  child.Cancel();
  EXPECT_FALSE(parent.IsCancellationRequested());
}

TEST(Cancellation, LinkingToACancelledTokenCancelsAtOnceAndDisposeUnhooks) {
  CancellationTokenSource done;
  done.Cancel();
  // A token that can never be cancelled is accepted as a parent and adds nothing; the second,
  // already cancelled one cancels the new source during creation.
  CancellationTokenSource linked = CreateLinkedTokenSource(CancellationToken::None(), done.Token());
  EXPECT_TRUE(linked.IsCancellationRequested());

  CancellationTokenSource parent;
  CancellationTokenSource disposed = CreateLinkedTokenSource(parent.Token());
  CancellationToken token = disposed.Token();
  disposed.Dispose();
  // Disposing removed the hook on the parent, so this cancellation no longer reaches the token.
  parent.Cancel();
  EXPECT_FALSE(token.IsCancellationRequested());
  disposed.Cancel();  // no effect once disposed
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_TRUE(disposed.IsDisposed());
}

TEST(Cancellation, CancelAfterUsesTheChosenClockAndDisposeStopsIt) {
  PhasedDriver driver;
  CancellationTokenSource timed;
  CancellationTokenSource stopped;
  CancellationTokenSource replaced;
  timed.CancelAfter(0.5, DelayType::GameTime);
  stopped.CancelAfter(0.25);
  replaced.CancelAfter(0.25);
  replaced.CancelAfter(1.0);
  stopped.Dispose();
  driver.Step(1);
  EXPECT_FALSE(timed.IsCancellationRequested());
  driver.Step(1);
  EXPECT_TRUE(timed.IsCancellationRequested());
  EXPECT_FALSE(replaced.IsCancellationRequested());
  driver.Step(2);
  EXPECT_TRUE(replaced.IsCancellationRequested());
  driver.Step(4);
  EXPECT_FALSE(stopped.IsCancellationRequested());
}

TEST(Cancellation, CancelAfterWithoutASchedulerIsALogicError) {
  CancellationTokenSource source;
  // No driver exists in this test, so there is no scheduler to time the delay, and the call throws
  // instead of never firing.
  EXPECT_THROW(source.CancelAfter(1.0), std::logic_error);
}

TEST(Cancellation, ApplicationExitTokenBelongsToTheCurrentScheduler) {
  // Without a scheduler the exit token behaves like the None token and cannot be cancelled.
  EXPECT_FALSE(ApplicationExitToken().CanBeCanceled());
  PhasedDriver first;
  CancellationToken exit = ApplicationExitToken();
  CancellationTokenSource linked = CreateLinkedTokenSource(exit);
  EXPECT_FALSE(exit.IsCancellationRequested());
  // Cancelling all of a scheduler's work also cancels its exit token, and through it each source
  // linked to that token.
  first.GetScheduler().CancelAll();
  EXPECT_TRUE(exit.IsCancellationRequested());
  EXPECT_TRUE(linked.IsCancellationRequested());
  {
    PhasedDriver second;  // a fresh engine instance starts with a fresh exit token
    EXPECT_FALSE(ApplicationExitToken().IsCancellationRequested());
    // Acts on the current scheduler, which is the second one while its driver lives.
    TriggerApplicationExit();
    EXPECT_TRUE(ApplicationExitToken().IsCancellationRequested());
    EXPECT_TRUE(second.GetScheduler().ApplicationExitToken().IsCancellationRequested());
  }
  // Destroying the second driver makes the first scheduler current again, so drivers nest like a
  // stack.
  EXPECT_EQ(Scheduler::Current(), &first.GetScheduler());
}

}  // namespace
}  // namespace engine
