/*
 * Checks that the event bus finds a subscriber under the interfaces it implements, and that
 * senders can be told apart by their kind. One class implements seven interfaces and writes each
 * notification down as a line of text. The tests subscribe it once, raise events by interface type
 * and compare the collected lines, so both the receiver and the arguments are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/bus/EventBus.h"
#include "foundation/bus/IChildAgreement.h"
#include "foundation/bus/IContestRewardPopUp.h"
#include "foundation/bus/IContestStatusListener.h"
#include "foundation/bus/IEventsSender.h"
#include "foundation/bus/IPreviewItemController.h"
#include "foundation/bus/IRewardsSystemRewardingReadyListener.h"
#include "foundation/bus/IStickersDollSetsProgressChanged.h"

namespace game {
namespace {

/// Hears every interface of the later subsystems that this folder declares, and writes down what it heard.
class Everything final : public IPreviewItemController,
                         public IRewardsSystemRewardingReadyListener,
                         public IStickersDollSetsProgressChanged,
                         public IContestStatusListener,
                         public IContestRewardPopUp,
                         public IEventsSender,
                         public IChildAgreement {
 public:
  // The id defaults to empty, which stands for a sender that has none to give yet.
  explicit Everything(EventsSenderTypeEnum type, std::string id = {}) : type_(type), id_(std::move(id)) {}
  void OnChooseCategory(Category category) override {
    // Enums are written as numbers, here and below, so a value without a named enumerator can be
    // recorded as well.
    heard.push_back("category " + std::to_string(static_cast<int32_t>(category)));
  }
  void OnRemoveLastItemPreview() override { heard.push_back("remove last preview"); }
  void OnClickPreviewFrame(int id) override { heard.push_back("frame " + std::to_string(id)); }
  void OnRewardingReady(int readyCount) override { heard.push_back("ready " + std::to_string(readyCount)); }
  void OnProgressDataReady() override { heard.push_back("progress ready"); }
  void OnProgressChanged(const std::string& setName) override { heard.push_back("set " + setName); }
  void OnContestStatusChanged(bool contestEnable, ContestStatus status) override {
    heard.push_back(std::string("contest ") + (contestEnable ? "on " : "off ") +
                    std::to_string(static_cast<int32_t>(status)));
  }
  void SetPetId(int id) override { heard.push_back("pet " + std::to_string(id)); }
  // The two sender queries return data and write nothing down, so IEventsSender is tested through
  // the subscriber list instead of the log.
  EventsSenderTypeEnum SenderType() const override { return type_; }
  std::string SenderId() const override { return id_; }
  void OnSetAge(AgeStatus status) override { heard.push_back("age " + std::to_string(static_cast<int32_t>(status))); }

  std::vector<std::string> heard;

 private:
  EventsSenderTypeEnum type_;
  std::string id_;
};

class BusInterfacesTest : public ::testing::Test {
 protected:
  // The bus is shared by the whole process. The reset before a test drops what others left behind;
  // the one after it drops pointers to listeners that lived on the test's stack, which the sender
  // test never unsubscribes itself.
  BusInterfacesTest() { EventBus::ResetForTests(); }
  ~BusInterfacesTest() override { EventBus::ResetForTests(); }
};

// Each interface must be known to the bus: a subscriber implementing it is registered under it, so a
// raise of that interface reaches it (an interface the bus does not know would reach nobody).
TEST_F(BusInterfacesTest, ASubscriberIsReachedUnderEveryInterfaceItImplements) {
  Everything listener(EventsSenderTypeEnum::Unknown);
  EventBus::Subscribe(&listener);

  EventBus::RaiseEvent<IPreviewItemController>([](IPreviewItemController* c) { c->OnRemoveLastItemPreview(); });
  EventBus::RaiseEvent<IRewardsSystemRewardingReadyListener>(
      [](IRewardsSystemRewardingReadyListener* l) { l->OnRewardingReady(3); });
  // Two calls in one raise: the callback gets the interface pointer and may use it freely.
  EventBus::RaiseEvent<IStickersDollSetsProgressChanged>([](IStickersDollSetsProgressChanged* l) {
    l->OnProgressDataReady();
    l->OnProgressChanged("set_10");
  });
  // The -1 shows that a negative status arrives unchanged, as "contest on -1".
  EventBus::RaiseEvent<IContestStatusListener>(
      [](IContestStatusListener* l) { l->OnContestStatusChanged(true, static_cast<ContestStatus>(-1)); });
  EventBus::RaiseEvent<IContestRewardPopUp>([](IContestRewardPopUp* p) { p->SetPetId(7); });
  EventBus::RaiseEvent<IChildAgreement>([](IChildAgreement* c) { c->OnSetAge(static_cast<AgeStatus>(2)); });

  // The lines must come in the order of the raises above. "set set_10" is the recorder's prefix
  // followed by the set's name.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"remove last preview", "ready 3", "progress ready", "set set_10",
                                                      "contest on -1", "pet 7", "age 2"}));
  // Compares the pointer itself: the list holds exactly this one listener, seen as an
  // IEventsSender.
  EXPECT_EQ(EventBus::GetSubscribers<IEventsSender>().ToList(), (std::vector<IEventsSender*>{&listener}));

  // One call ends the subscription; the raise below then adds nothing to the emptied log.
  EventBus::Unsubscribe(&listener);
  listener.heard.clear();
  EventBus::RaiseEvent<IChildAgreement>([](IChildAgreement* c) { c->OnSetAge(static_cast<AgeStatus>(1)); });
  EXPECT_TRUE(listener.heard.empty());
}

// The user registration goes through the senders in bus order and keeps the last id of each kind.
TEST_F(BusInterfacesTest, SendersAreFoundByTheirKind) {
  Everything attribution(EventsSenderTypeEnum::AppsFlyer, "af-1");
  Everything analytics(EventsSenderTypeEnum::FireBase);
  // Its kind matches neither check in the loop, so its id must not show up in either result.
  Everything other(EventsSenderTypeEnum::Unknown, "ignored");
  EventBus::Subscribe(&attribution);
  EventBus::Subscribe(&analytics);
  EventBus::Subscribe(&other);

  // Starting from "unset" tells a sender that was found with an empty id from one that was never
  // found.
  std::string attributionId = "unset";
  std::string analyticsId = "unset";
  // Each match overwrites the one before, so with two senders of one kind the later one would win.
  for (IEventsSender* sender : EventBus::GetSubscribers<IEventsSender>()) {
    if (sender->SenderType() == EventsSenderTypeEnum::AppsFlyer) attributionId = sender->SenderId();
    if (sender->SenderType() == EventsSenderTypeEnum::FireBase) analyticsId = sender->SenderId();
  }
  EXPECT_EQ(attributionId, "af-1");
  EXPECT_EQ(analyticsId, "");  // the analytics service has not told its id yet
  // Pins the numeric values, so reordering or inserting enumerators fails here.
  EXPECT_EQ(static_cast<int32_t>(EventsSenderTypeEnum::Unknown), 0);
  EXPECT_EQ(static_cast<int32_t>(EventsSenderTypeEnum::AppsFlyer), 1);
  EXPECT_EQ(static_cast<int32_t>(EventsSenderTypeEnum::FireBase), 2);
}

}  // namespace
}  // namespace game
