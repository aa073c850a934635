#include "foundation/bus/EventBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

class IPing : public virtual IGlobalSubscriber {
 public:
  virtual void Ping(std::vector<std::string>& seen) = 0;
};
GAME_BUS_INTERFACE(IPing);

class IPong : public virtual IGlobalSubscriber {
 public:
  virtual void Pong(std::vector<std::string>& seen) = 0;
};
GAME_BUS_INTERFACE(IPong);

// An intermediate bus interface: subscribers of ILoudPing are registered under IPing too.
class ILoudPing : public IPing {
 public:
  virtual void Shout() = 0;
};
GAME_BUS_INTERFACE(ILoudPing);

class INeverSubscribed : public virtual IGlobalSubscriber {};
GAME_BUS_INTERFACE(INeverSubscribed);

namespace {

using ::testing::ElementsAre;

class Node : public IPing, public IPong {
 public:
  explicit Node(std::string name) : name_(std::move(name)) {}
  void Ping(std::vector<std::string>& seen) override {
    seen.push_back(name_);
    if (onPing) onPing();
  }
  void Pong(std::vector<std::string>& seen) override { seen.push_back(name_ + ".pong"); }
  std::function<void()> onPing;

 private:
  std::string name_;
};

class Loud : public ILoudPing {
 public:
  void Ping(std::vector<std::string>& seen) override { seen.push_back("loud"); }
  void Shout() override { ++shouts; }
  int shouts = 0;
};

class EventBusTest : public ::testing::Test {
 protected:
  EventBusTest() { EventBus::ResetForTests(); }
  ~EventBusTest() override { EventBus::ResetForTests(); }
  void Raise() {
    EventBus::RaiseEvent<IPing>([&](IPing* p) { p->Ping(seen); });
  }
  SubscribersList& ListOf() {
    // Peek through an enumeration: ToList leaves it idle.
    return *list_;
  }
  std::vector<std::string> seen;
  SubscribersList* list_ = nullptr;
};

TEST_F(EventBusTest, ObjectWithTwoInterfacesHearsBothAndDuplicatesCount) {
  Node a("a");
  EventBus::Subscribe(&a);
  EventBus::Subscribe(&a);
  Raise();
  EventBus::RaiseEvent<IPong>([&](IPong* p) { p->Pong(seen); });
  EXPECT_THAT(seen, ElementsAre("a", "a", "a.pong", "a.pong"));
  seen.clear();
  EventBus::Unsubscribe(&a);
  Raise();
  EXPECT_THAT(seen, ElementsAre("a"));
}

TEST_F(EventBusTest, IntermediateInterfacesAreRegisteredToo) {
  Loud loud;
  EventBus::Subscribe(&loud);
  Raise();
  EventBus::RaiseEvent<ILoudPing>([](ILoudPing* l) { l->Shout(); });
  EXPECT_THAT(seen, ElementsAre("loud"));
  EXPECT_EQ(loud.shouts, 1);
}

TEST_F(EventBusTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
  engine::ScopedLogCapture log;
  Node a("a"), b("b");
  a.onPing = [] { throw std::runtime_error("handler failed"); };
  EventBus::Subscribe(&a);
  EventBus::Subscribe(&b);
  Raise();
  EXPECT_THAT(seen, ElementsAre("a", "b"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "handler failed"));
  seen.clear();
  Raise();  // the list is idle again, so the next raise works the same
  EXPECT_THAT(seen, ElementsAre("a", "b"));
}

TEST_F(EventBusTest, UnsubscribingALaterSubscriberDuringARaiseStillCallsItThisTime) {
  Node a("a"), b("b"), c("c");
  a.onPing = [&] { EventBus::Unsubscribe(&b); };
  for (Node* n : {&a, &b, &c}) EventBus::Subscribe(n);
  Raise();
  EXPECT_THAT(seen, ElementsAre("a", "b", "c"));
  seen.clear();
  Raise();
  EXPECT_THAT(seen, ElementsAre("a", "c"));
  auto subscribers = EventBus::GetSubscribers<IPing>().ToList();
  EXPECT_EQ(subscribers.size(), 2u);  // no null slot left behind
}

TEST_F(EventBusTest, ASubscriberAddedDuringARaiseIsCalledByTheNextOne) {
  Node a("a"), late("late");
  a.onPing = [&] {
    if (seen.size() == 1) EventBus::Subscribe(&late);
  };
  EventBus::Subscribe(&a);
  Raise();
  EXPECT_THAT(seen, ElementsAre("a"));
  seen.clear();
  Raise();
  EXPECT_THAT(seen, ElementsAre("a", "late"));
}

TEST_F(EventBusTest, NestedRaiseAfterAnUnsubscribeSkipsTheNullSlot) {
  Node a("a"), b("b"), c("c");
  bool nested = false;
  a.onPing = [&] { EventBus::Unsubscribe(&b); };
  c.onPing = [&] {
    if (nested) return;
    nested = true;
    Raise();
  };
  for (Node* n : {&a, &b, &c}) EventBus::Subscribe(n);
  Raise();
  // Outer: a, b (still in its snapshot), c; nested inside c: a and c (b's slot is gone).
  EXPECT_THAT(seen, ElementsAre("a", "b", "c", "a", "c"));
}

TEST_F(EventBusTest, RaisingAnInterfaceNobodySubscribedDoesNothing) {
  engine::ScopedLogCapture log;
  EventBus::RaiseEvent<INeverSubscribed>([](INeverSubscribed*) { FAIL(); });
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventBusTest, GetSubscribersWarnsOnlyForAnInterfaceNeverSubscribed) {
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  EXPECT_TRUE(EventBus::GetSubscribers<INeverSubscribed>().ToList().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Subscribers of 'INeverSubscribed' not registered."));
  log.Clear();
  Node a("a");
  EventBus::Subscribe(&a);
  EventBus::Unsubscribe(&a);
  EXPECT_TRUE(EventBus::GetSubscribers<IPing>().ToList().empty());
  EXPECT_TRUE(log.Lines().empty());
  DebugLog::SetEnable(false);
}

TEST_F(EventBusTest, GetSubscribersDoesNothingUntilItIsEnumerated) {
  DebugLog::SetEnable(true);
  engine::ScopedLogCapture log;
  // Made before anybody subscribed, and never enumerated: no warning, no list touched.
  { auto unused = EventBus::GetSubscribers<INeverSubscribed>(); }
  EXPECT_TRUE(log.Lines().empty());

  // Made before the first subscription, enumerated after it: the subscriber is found, no warning.
  Node a("a"), b("b");
  auto early = EventBus::GetSubscribers<IPing>();
  EventBus::Subscribe(&a);
  const SubscribersList* list = EventBus::ListOf<IPing>();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->Executing);
  // The snapshot is taken at the first enumeration, so a subscriber added in between is in it ...
  EventBus::Subscribe(&b);
  // ... and a removal in between takes effect at once (the list is not executing yet).
  EventBus::Unsubscribe(&a);
  EXPECT_EQ(list->List, (std::vector<IGlobalSubscriber*>{static_cast<IPing*>(&b)}));
  EXPECT_THAT(early.ToList(), ElementsAre(static_cast<IPing*>(&b)));
  EXPECT_FALSE(list->Executing);
  EXPECT_TRUE(log.Lines().empty());

  // The warning comes with the enumeration, once.
  auto never = EventBus::GetSubscribers<INeverSubscribed>();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(never.FirstOrDefault(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Subscribers of 'INeverSubscribed' not registered."));
  DebugLog::SetEnable(false);
}

TEST_F(EventBusTest, AnEnumerationStoppedEarlyLeavesTheListIdle) {
  Node a("a"), b("b"), c("c");
  EventBus::Subscribe(&a);
  EventBus::Subscribe(&b);
  EventBus::Subscribe(&c);
  const SubscribersList* list = EventBus::ListOf<IPing>();
  ASSERT_NE(list, nullptr);
  // Each way a caller can stop before the end: a loop that breaks, taking the first one only.
  {
    auto range = EventBus::GetSubscribers<IPing>();
    for (IPing* p : range) {
      EXPECT_TRUE(list->Executing);
      p->Ping(seen);
      break;
    }
  }
  EXPECT_FALSE(list->Executing);
  EXPECT_EQ(EventBus::GetSubscribers<IPing>().FirstOrDefault(), static_cast<IPing*>(&a));
  EXPECT_FALSE(list->Executing);
  // Idle again: a removal takes effect at once instead of leaving a null slot.
  EventBus::Unsubscribe(&a);
  EXPECT_EQ(list->List, (std::vector<IGlobalSubscriber*>{static_cast<IPing*>(&b), static_cast<IPing*>(&c)}));
  EXPECT_FALSE(list->_isNeedsCleanUp);
  // A removal while a stopped-early range is still alive is deferred, and compacted when it goes.
  {
    auto range = EventBus::GetSubscribers<IPing>();
    auto it = range.begin();
    EXPECT_EQ(*it, static_cast<IPing*>(&b));
    EventBus::Unsubscribe(&b);
    EXPECT_EQ(list->List.size(), 2u);
    EXPECT_EQ(list->List[0], nullptr);
  }
  EXPECT_EQ(list->List, (std::vector<IGlobalSubscriber*>{static_cast<IPing*>(&c)}));
  EXPECT_FALSE(list->Executing);
}

TEST_F(EventBusTest, RaiseAfterObjectInitializeWaitsForTheFirstSubscriptionAndAFrame) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  loop.AddSystem(engine::FrameStage::UpdateWaits, "bus", [] { EventBus::PollPendingRaises(); });
  int calls = 0;
  EventBus::RaiseEventAfterObjectInitialize<IPong>([&](IPong*) { ++calls; });
  loop.Tick(0.016);
  EXPECT_EQ(calls, 0);
  Node a("a");
  loop.AddSystem(engine::FrameStage::Update, "subscribe once", [&, done = false]() mutable {
    if (!done) EventBus::Subscribe(&a);
    done = true;
  });
  loop.Tick(0.016);  // subscribed in this frame's update: found at this frame's update point
  EXPECT_EQ(calls, 1);
  loop.Tick(0.016);
  EXPECT_EQ(calls, 1);
  // With a list present (even if empty) it raises before returning.
  EventBus::Unsubscribe(&a);
  int immediate = 0;
  EventBus::RaiseEventAfterObjectInitialize<IPong>([&](IPong*) { ++immediate; });
  EXPECT_EQ(immediate, 0);
  EventBus::Subscribe(&a);
  EventBus::RaiseEventAfterObjectInitialize<IPong>([&](IPong*) { ++immediate; });
  EXPECT_EQ(immediate, 1);
}

}  // namespace
}  // namespace game
