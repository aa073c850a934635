// The star progression in the headless game against the game-server double: the daily entry star with its
// overlay, the rank-up that holds the start-up until the player closes it, the total's backup call to the
// server and the stored keys, with golden pictures of both overlays.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/root/GManager.h"
#include "app/root/IProgressAwards.h"
#include "contests/dating/DailyChallengeManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/CreatedDollsController.h"
#include "menu/DollsStateController.h"
#include "menu/MainMenuController.h"
#include "menu/MoveMoveCoroutineController.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/DailyTasksManager.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"
#include "progression/ProgressInfoPopUps.h"
#include "progression/ProgressRewardPopUp.h"
#include "progression/RewardsController.h"
#include "tests/e2e/game/GameLaunch.h"
#include "tests/e2e/game/GoldenImage.h"
#include "tests/e2e/game/ServedDeviceTest.h"

namespace game::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class ProgressE2eTest : public ServedDeviceTest<ProgressE2eTest> {
 public:
  static constexpr const char* kSuite = "progress-e2e";

 protected:
  ProgressE2eTest() : ServedDeviceTest(15) {}

  /// What an earlier run stored: its start yesterday and the star total it reached.
  void StartedYesterdayWith(int stars) {
    engine::SystemClock clock;
    engine::Preferences prefs(options_.paths.preferencesFile, clock);
    prefs.SetString("ENTER_GAME", std::to_string(clock.LocalNow().AddDays(-1).Ticks()));
    prefs.SetInt("global_dollstar", stars);
    ASSERT_TRUE(prefs.Save());
  }
  engine::Preferences Stored() const {
    static engine::SystemClock clock;
    return engine::Preferences(options_.paths.preferencesFile, clock);
  }
  /// The quantities of the star total's backups the server received.
  static std::vector<std::string> StarBackups() {
    std::vector<std::string> found;
    for (const auto& request : content_->Server().Recorder().Requests()) {
      if (request.path != "/add_inventory.php") continue;
      std::string id, quantity;
      for (const auto& part : request.parts) {
        if (part.name == "inventory_id") id = part.value;
        if (part.name == "quantity") quantity = part.value;
      }
      if (id == "global_dollstar") found.push_back(quantity);
    }
    return found;
  }
  void ExpectGolden(GameLaunch& game, const std::string& name) {
    std::shared_ptr<engine::Texture> frame = game.Frame();
    ASSERT_NE(frame, nullptr);
    // The dolls behind the dimmed overlay breathe in their idle loops, whose phase follows when each
    // finished loading; their edges may move by a pixel. What the overlay draws (the star, the burst, the
    // ribbon, the bar) covers several percent of the frame, well above this allowance.
    GoldenTolerance tolerance;
    tolerance.maxDifferingFraction = 0.012;
    const GoldenResult result = goldens_.Check(name, *frame, tolerance);
    EXPECT_TRUE(result.ok) << result.message;
  }
  /// Every doll is in the carousel and it has come to rest (the start-up may still be waiting).
  static bool CarouselAtRest(GameLaunch& game) { return game.CarouselAtRest(); }
  static std::string Label(const engine::Ref<engine::Text>& text) {
    return text.Get() != nullptr ? text->text : "<none>";
  }

};

TEST_F(ProgressE2eTest, TheDailyStarFliesInBeforeTheStartUpEndsAndItsRiseIsBackedUp) {
  StartedYesterdayWith(3);
  GameLaunch game(options_, kWidth, kHeight);
  ProgressParts& p = game.Scene().progression;
  FlyingStarAnimation* star = p.awardOverlay->flyingStarAnimation.Get();
  ASSERT_NE(star, nullptr);
  // The points show at the star's event; the bar fills from 3 to 4 of 5 meanwhile.
  ASSERT_TRUE(game.RunUntil([&] { return star->valueText->gameObject().activeInHierarchy(); }))
      << game.StartupError();
  EXPECT_FALSE(game.StartupFinished());
  EXPECT_EQ(Label(star->valueText), "+1");

  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  EXPECT_EQ(game.StartupError(), "");
  EXPECT_EQ(p.controller->CurrentProgress(), 4);
  game.RunFrames(5);
  EXPECT_EQ(Label(p.menuRewardBar->progressText), "4/5");
  EXPECT_EQ(Label(p.menuRewardBar->progressPointsText), "4");
  ASSERT_TRUE(game.RunUntil([&] { return !StarBackups().empty(); }));
  EXPECT_EQ(StarBackups(), std::vector<std::string>{"1"});
  engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("global_dollstar"), 4);

  // The picture: a star won over the menu at rest, the bar filling from 4 toward a full step.
  ASSERT_TRUE(game.RunUntilSteady([&] { return CarouselAtRest(game); }));
  engine::Task<void> award = AwardOneStar();
  ASSERT_TRUE(game.RunUntil([&] { return star->valueText->gameObject().activeInHierarchy(); }));
  std::string error;
  ASSERT_TRUE(game.Play("wait 0.6s", error)) << error;
  ExpectGolden(game, "award-overlay");
  ASSERT_TRUE(game.RunUntil([&] { return award.IsCompleted(); }));
  EXPECT_EQ(StarBackups(), (std::vector<std::string>{"1", "1"}));
}

TEST_F(ProgressE2eTest, ARankUpHoldsTheStartUpUntilItsCloseButtonIsTappedAndLeavesAPendingReward) {
  StartedYesterdayWith(9);
  GameLaunch game(options_, kWidth, kHeight);
  ProgressParts& p = game.Scene().progression;
  RankUpAnimation* rankUp = p.rankUpOverlay->rankUpAnimation.Get();
  ASSERT_NE(rankUp, nullptr);
  ASSERT_TRUE(game.RunUntil([&] {
    ProgressStatusText* text = rankUp->statusText.Get();
    return text != nullptr && text->gameObject().activeInHierarchy() &&
           p.rankUpOverlay->infoBlock->activeSelf() && game.CarouselAtRest();
  })) << game.StartupError();
  std::string error;
  ASSERT_TRUE(game.Play("wait 1s", error)) << error;
  EXPECT_EQ(rankUp->statusText->Text->text, "Stylist");
  ExpectGolden(game, "rank-up");
  ASSERT_TRUE(game.Play("wait 2s", error)) << error;
  EXPECT_FALSE(game.StartupFinished());

  ASSERT_TRUE(game.Play("tap-object ProgressOverlays/NewProgressStatusAnimation/CloseButton\nwait 5", error))
      << error;
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  game.RunFrames(5);
  EXPECT_EQ(p.controller->CurrentProgress(), 10);
  EXPECT_EQ(p.rewards->RewardsCount(), 1);
  ProgressStatusText* menuName = p.menuStatusBar->progressStatusText.Get();
  ASSERT_NE(menuName, nullptr);
  EXPECT_EQ(menuName->Text->text, "Stylist");
  engine::Preferences stored = Stored();
  EXPECT_EQ(stored.GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 1);
  EXPECT_EQ(stored.GetInt("global_dollstar"), 10);
}

TEST_F(ProgressE2eTest, TheReadyButtonOpensTheRewardPopUpAndItsTapsSpendTheWaitingRewards) {
  {
    engine::SystemClock clock;
    engine::Preferences prefs(options_.paths.preferencesFile, clock);
    prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 2);
    ASSERT_TRUE(prefs.Save());
  }
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  ASSERT_TRUE(game.RunUntilSteady([&] { return CarouselAtRest(game); }));
  ProgressParts& p = game.Scene().progression;
  ASSERT_TRUE(p.readyButton->gameObject().activeInHierarchy());
  EXPECT_EQ(p.readyButton->notificationCount->text, "2");
  std::string error;
  ASSERT_TRUE(game.Tap(p.readyButton->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return p.rewardPopUp->IsRewardShown(); }));
  ASSERT_TRUE(game.Play("wait 0.5s", error)) << error;
  ExpectGolden(game, "reward-popup");
  ASSERT_TRUE(game.Tap(p.rewardPopUp->okButton->gameObject(), error)) << error;
  ASSERT_TRUE(
      game.RunUntil([&] { return p.rewards->RewardsCount() == 1 && p.rewardPopUp->IsRewardShown(); }));
  ASSERT_TRUE(game.Tap(p.rewardPopUp->okButton->gameObject(), error)) << error;
  ASSERT_TRUE(game.RunUntil([&] { return !game.Scene().popUps->IsShowingPopUp(PopUpName::ProgressReward); }));
  EXPECT_EQ(p.rewards->RewardsCount(), 0);
  EXPECT_FALSE(p.readyButton->gameObject().activeSelf());
  game.Scene().OnApplicationQuit();
  EXPECT_EQ(Stored().GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 0);
}

TEST_F(ProgressE2eTest, TheStatusBarOpensTheRankList) {
  StartedYesterdayWith(12);
  GameLaunch game(options_, kWidth, kHeight);
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  ASSERT_TRUE(game.RunUntilSteady([&] { return CarouselAtRest(game); }));
  ProgressParts& p = game.Scene().progression;
  std::string error;
  ASSERT_TRUE(game.Tap(p.menuStatusBar->gameObject(), error)) << error;
  ASSERT_TRUE(
      game.RunUntil([&] { return game.Scene().popUps->IsShowingPopUp(PopUpName::ProgressStatusInfo); }));
  ASSERT_TRUE(game.Play("wait 0.5s", error)) << error;
  EXPECT_EQ(p.statusInfo->conditionText->Text->text, "12 more stars to the next rank!");
  ExpectGolden(game, "status-info");
}

TEST_F(ProgressE2eTest, BackInTheGameAfterMidnightTheDailyTasksStartTheNewDayAndTheDateIsOnOfferAgain) {
  // The device's clock: the game's days follow it. An hour ago the player finished a date, so the next
  // one waits out its cool-down of 20 hours, and today's dating task is done.
  engine::ManualClock clock(engine::SystemClock().UtcNow());
  options_.clock = &clock;
  {
    engine::Preferences prefs(options_.paths.preferencesFile, clock);
    prefs.SetString("LastDatingFinished",
                    engine::FormatRoundTrip(clock.LocalNow().Add(engine::TimeSpan::FromHours(-1))));
    ASSERT_TRUE(prefs.Save());
  }
  GameLaunch game(options_, kWidth, kHeight);
  DailyTasksManager& tasks = *game.Scene().dailyTasks.manager;
  DailyChallenge::DailyChallengeManager& dating = *game.Scene().dating.manager;
  ASSERT_TRUE(game.RunUntil([&] { return game.StartupFinished(); })) << game.StartupError();
  ASSERT_TRUE(game.RunUntil([&] {
    return dating.CurrentStatus() == DatingStatus::WaitingForNextDate &&
           tasks.CurrentState.IsCompletedTask(DailyTasksEnum::DailyChallenge);
  }));
  const engine::DateTime today = clock.LocalNow().Date();
  EXPECT_EQ(tasks.CurrentState.ActiveDate(), today);
  const std::string storedToday = game.Scene().Preferences().GetString("DAILY_TASKS_STATE");

  // The game goes to the background and the night passes: nothing changes until it comes back.
  std::string error;
  ASSERT_TRUE(game.Play("focus lost\nwait 10", error)) << error;
  clock.Advance(engine::TimeSpan::FromDays(1));
  game.RunFrames(60);
  EXPECT_EQ(tasks.CurrentState.ActiveDate(), today);
  EXPECT_EQ(dating.CurrentStatus(), DatingStatus::WaitingForNextDate);

  ASSERT_TRUE(game.Play("focus gained\nwait 2", error)) << error;
  EXPECT_EQ(tasks.CurrentState.ActiveDate(), today.AddDays(1));
  EXPECT_FALSE(tasks.CurrentState.IsCompletedTask(DailyTasksEnum::DailyChallenge));
  EXPECT_EQ(tasks.CurrentState.GetActiveTask(), DailyTasksEnum::ContestCreatingOrVoting);
  // The cool-down is over by the clock: the next date is offered at once, not when the stopped countdown
  // would have ended.
  ASSERT_TRUE(game.RunUntil([&] { return dating.CurrentStatus() == DatingStatus::CurrentDateReady; }));
  // The new day's record is stored only when its first task is done.
  EXPECT_EQ(game.Scene().Preferences().GetString("DAILY_TASKS_STATE"), storedToday);
}

}  // namespace
}  // namespace game::e2e
