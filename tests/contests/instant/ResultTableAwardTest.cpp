// The result table's award of the player's stars: two seconds after the table is set up, with the mode
// and the contest id the table was set up with, never what the contest holds by then.

#include <gtest/gtest.h>

#include "app/root/IProgressAwards.h"
#include "contests/instant/ResultTablePopUp.h"
#include "tests/contests/instant/InstantFixture.h"

namespace game::testing {
namespace {

class FakeAwards final : public IProgressAwards {
 public:
  std::vector<int> awarded;
  engine::Task<void> Award(int points) override {
    awarded.push_back(points);
    return engine::Task<void>::Completed();
  }
  engine::Task<void> AwardOne() override { return Award(1); }
};

class ResultTableAwardTest : public InstantTest {
 protected:
  ResultTableAwardTest() { EventBus::Subscribe(&awards); }
  FakeAwards awards;
};

TEST_F(ResultTableAwardTest, TheOfflineStarsComeTwoSecondsAfterTheTable) {
  ResultTablePopUp::WaitAndShowAward(3, InstaContestMode::Offline, std::nullopt).Forget();
  Seconds(1.9);
  EXPECT_TRUE(awards.awarded.empty());
  Seconds(0.2);
  EXPECT_EQ(awards.awarded, (std::vector<int>{3}));
}

TEST_F(ResultTableAwardTest, AnOnlineResultWithoutAContestIdAwardsNothing) {
  engine::ScopedLogCapture log;
  ResultTablePopUp::WaitAndShowAward(5, InstaContestMode::Online, std::nullopt).Forget();
  Seconds(3);
  EXPECT_TRUE(awards.awarded.empty()) << "no contest id: the once-per-contest award cannot be kept";
  EXPECT_TRUE(log.Contains("the online result has no contest id; no award"));
}

// The award follows the mode the table was set up in: a contest that is left meanwhile (the player
// entered the offline contest before the two seconds were over) does not turn it into another award.
TEST_F(ResultTableAwardTest, TheAwardKeepsTheModeOfItsTable) {
  InstaContestOnlineManager& on = MakeOnline();
  InstaContestOfflineManager& off = MakeOffline();
  engine::GameObject& go = engine.scene().CreateGameObject("InstaContestSwitchManagers");
  go.SetActive(false);
  auto& sw = go.AddComponent<InstaContestSwitchManagers>();
  sw.icMonoManagers = {engine::Ref<engine::Component>(&on), engine::Ref<engine::Component>(&off)};
  go.SetActive(true);
  engine::ScopedLogCapture log;
  ResultTablePopUp::WaitAndShowAward(5, InstaContestMode::Online, 41).Forget();
  sw.OnEnter(InstaContestMode::Offline);
  Seconds(3);
  EXPECT_TRUE(awards.awarded.empty()) << "an online result is never awarded as a plain award";
  EXPECT_TRUE(log.Contains("no progress controller in the scene; no award"));
}

}  // namespace
}  // namespace game::testing
