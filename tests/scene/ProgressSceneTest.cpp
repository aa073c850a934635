/*
 * Runs the whole game scene to check the star total, the ranks, the pending rewards and the daily
 * tasks, from the stored number to what the menu shows. A test writes its starting values into the
 * preference file, launches, and then awards stars, clicks buttons or raises bus events. Awards
 * are tasks that go on while frames run, so the tests tick the engine until an overlay shows or
 * the task completes. Some tests put their own listeners on the event bus and take them off again,
 * since the bus is shared by the process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/root/GManager.h"
#include "app/root/IInstaContestInfoUpdateListener.h"
#include "app/root/IProgressAwards.h"
#include "content/services/ContentServices.h"
#include "dressup/animations/CategoryAnimationManager.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/bus/IPreviewItemController.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/popups/PopUpManager.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/DailyTasksManager.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"
#include "progression/ProgressInfoPopUps.h"
#include "progression/ProgressRewardPopUp.h"
#include "progression/RewardsController.h"
#include "progression/UIDailyTaskEffect.h"
#include "scene/GameScene.h"
#include "tests/scene/GameDevice.h"

namespace game {
namespace {

using testing::Joined;

const std::string kContent = DOLLSALON_SAMPLE_CONTENT;

class ProgressSceneTest : public ::testing::Test {
 protected:
  // Leftovers of an earlier test are cleared before the scene is built, and the stored age keeps
  // the privacy question from holding the start-up.
  ProgressSceneTest() {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    ResetGameProcessStateForTests();
    device_.AnswerPrivacyEarlier(15);
  }
  // The scene goes first, while the engine it was built on and the process-wide state are still
  // there; the engine member is destroyed after this body.
  ~ProgressSceneTest() override {
    scene.reset();
    ResetGameProcessStateForTests();
  }
  void Launch() {
    scene = BuildGameScene(engine, device_.options);
    ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 30));
    ASSERT_EQ(scene->root->RunStartupState().error, "");
    // A condition that is never true makes this a plain wait of ten frames, which lets the menu
    // settle after the start-up. The same form is used below wherever frames just have to pass.
    engine.RunUntil([] { return false; }, 10);
  }
  // Writes one number straight into the device's preference file. It belongs before the launch,
  // because the running game keeps its own copy of the preferences.
  void Store(const std::string& key, int value) {
    engine::Preferences prefs(device_.options.paths.preferencesFile, device_.clock);
    prefs.SetInt(key, value);
    ASSERT_TRUE(prefs.Save());
  }
  ProgressParts& P() { return scene->progression; }
  std::string RewardLabel() { return P().menuRewardBar->progressText->text; }
  // Both the status text and the label inside it may be missing; either case gives a name that
  // matches no rank.
  std::string StatusName() {
    ProgressStatusText* text = P().menuStatusBar->progressStatusText.Get();
    return text != nullptr && text->Text.Get() != nullptr ? text->Text->text : "<none>";
  }

  testing::GameDevice device_{"progressscene", kContent};
  engine::Engine engine{
      engine::EngineOptions{.width = 540, .height = 960, .render = true, .silentAudio = true}};
  std::unique_ptr<GameScene> scene;
};

TEST_F(ProgressSceneTest, TheStartUpReachesTheProgressionAndTheMenuShowsTheBarsOfTheStoredTotal) {
  Store("global_dollstar", 13);
  engine::ScopedLogCapture log;
  Launch();
  ASSERT_NE(P().controller, nullptr);
  EXPECT_TRUE(P().problems.empty());
  EXPECT_EQ(scene->root->fields.progressController, P().controller);
  EXPECT_EQ(scene->root->fields.rewardsController, P().rewards);
  // The start-up logs such a line for a step that finds no listener, so its absence shows that the
  // progression took part in the four steps.
  for (const char* step : {"the star points", "the rewards", "the daily entry star", "the pending rewards"}) {
    EXPECT_FALSE(log.Contains(std::string("nothing in the scene answers ") + step)) << step;
  }
  EXPECT_EQ(P().controller->CurrentProgress(), 13);
  // Status "Stylist" starts at 10 with threshold 5: (0 + 13 - 10) rem 5.
  EXPECT_EQ(RewardLabel(), "3/5") << Joined(log);
  EXPECT_EQ(StatusName(), "Stylist");
  // The status bar measures the total against the stars of the next rank, which starts at 25: 13 /
  // 25 = 0.52.
  EXPECT_NEAR(P().menuStatusBar->progressBar->value(), 13.0f / 25.0f, 1e-4);
  // The very first start only records its time.
  EXPECT_TRUE(scene->Preferences().HasKey("ENTER_GAME"));
}

TEST_F(ProgressSceneTest, AnAwardPlaysTheOverlayStoresTheTotalAndRaisesTheBars) {
  Launch();
  // The award runs on over the following frames; the task is kept so the test can see that it is
  // still open while the overlay shows and done afterwards.
  engine::Task<void> award = AwardStars(3);
  ASSERT_TRUE(engine.RunUntil([&] { return P().awardOverlay->IsShowing(); }, 60));
  EXPECT_FALSE(award.IsCompleted());
  ASSERT_TRUE(engine.RunUntil([&] { return award.IsCompleted(); }, 60 * 10));
  EXPECT_EQ(scene->GameData().GetDollStar(), 3);
  engine.RunUntil([] { return false; }, 3);
  // The first status starts at 0 and its rewards come every 5 stars, so 3 stars give 3 rem 5 = 3.
  EXPECT_EQ(RewardLabel(), "3/5");
  EXPECT_EQ(StatusName(), "Newcomer");
}

TEST_F(ProgressSceneTest, EnoughStarsShowTheRankUpUntilItIsClosedAndAddAPendingReward) {
  // One star short of the second status, which starts at 10, so a single star is enough to cross
  // the border.
  Store("global_dollstar", 9);
  Launch();
  engine::Task<void> award = AwardOneStar();
  ASSERT_TRUE(engine.RunUntil([&] { return P().rankUpOverlay->IsShowing(); }, 60));
  // Four seconds of game time pass without a click, which shows that the award waits for the close
  // button and not for a timer.
  engine.RunUntil([] { return false; }, 240);
  EXPECT_FALSE(award.IsCompleted());
  RankUpAnimation* rankUp = P().rankUpOverlay->rankUpAnimation.Get();
  ASSERT_NE(rankUp, nullptr);
  ProgressStatusText* revealed = rankUp->statusText.Get();
  ASSERT_NE(revealed, nullptr);
  EXPECT_TRUE(revealed->gameObject().activeInHierarchy());
  EXPECT_EQ(revealed->Text->text, "Stylist");
  P().rankUpOverlay->closeButton->onClick.Invoke();
  ASSERT_TRUE(engine.RunUntil([&] { return award.IsCompleted(); }, 60));
  engine.RunUntil([] { return false; }, 3);
  EXPECT_EQ(StatusName(), "Stylist");
  // The total is now 10, exactly where the new status starts, so the reward bar begins again: (10
  // - 10) rem 5 = 0.
  EXPECT_EQ(RewardLabel(), "0/5");
  // 9 -> 10 finishes the second step of the first status.
  EXPECT_EQ(P().rewards->RewardsCount(), 1);
}

TEST_F(ProgressSceneTest, AStartOnANewDayAwardsTheDailyStarBeforeTheStartUpEnds) {
  {
    engine::Preferences prefs(device_.options.paths.preferencesFile, device_.clock);
    // Moves the recorded entry back by one calendar day of the device's clock, stored as ticks in
    // text form, so the coming start counts as a new day.
    const engine::DateTime yesterday = device_.clock.LocalNow().AddDays(-1);
    prefs.SetString("ENTER_GAME", std::to_string(yesterday.Ticks()));
    ASSERT_TRUE(prefs.Save());
  }
  // Built by hand instead of through Launch(), which would return only after the start-up had
  // ended; the overlay has to be caught while the start-up is still waiting for it.
  scene = BuildGameScene(engine, device_.options);
  ASSERT_TRUE(engine.RunUntil([&] { return P().awardOverlay->IsShowing(); }, 60 * 30));
  EXPECT_FALSE(scene->root->RunStartupState().finished);
  ASSERT_TRUE(engine.RunUntil([&] { return scene->root->RunStartupState().finished; }, 60 * 10));
  EXPECT_EQ(scene->GameData().GetDollStar(), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

/// The dress-up's animation catalogue as the rewards see it: ids 3 and 5, locked until unlocked.
class TwoAnimations final : public ICategoryAnimationManager {
 public:
  explicit TwoAnimations(GameDataManager& data) : data_(data) {}
  // The sprite's name carries the id, for example "anim3", so a test can tell from the picture
  // which reward the pop-up holds.
  std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) override {
    auto texture = engine::Texture::Create(64, 64, {100, 200, 150, 255}, "anim" + std::to_string(id));
    return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "anim" + std::to_string(id));
  }
  std::vector<PreviewItem> GetPreviewIcons() override { return {}; }
  std::vector<int> GetAvaliableItemIds() override { return {}; }
  // Gives the first id that is still locked, so the order is fixed: 3, then 5 once 3 is unlocked,
  // then -1 when neither is left. The unlock state is read from the game's own data, so a claim
  // changes the next answer.
  engine::Task<int> GetRandomLockedAnimation() override {
    for (int id : {3, 5}) {
      if (!data_.IsUnlockItem(Category::animation, id, "")) co_return id;
    }
    co_return -1;
  }
  engine::Task<void> OnCategoryAnimationLoaded(std::string) override { co_return; }
  void OnCategoryAnimationsListLoaded(const std::vector<std::string>&) override {}
  engine::Task<CategoryAnimationSpine*> GetItem(int, ProgressReport) override { co_return nullptr; }

 private:
  GameDataManager& data_;
};

// Counts the requests to take the last tried item off and ignores the other calls.
class ItemPanel final : public IPreviewItemController {
 public:
  void OnChooseCategory(Category) override {}
  void OnRemoveLastItemPreview() override { ++removed; }
  void OnClickPreviewFrame(int) override {}
  int removed = 0;
};

// Three awards take the total from 3 to 6, and each is written by a different event: the end of a
// frame, the loss of focus and the quit. The file is checked right before each event to show that
// the award itself had not written yet.
TEST_F(ProgressSceneTest, AnAwardDoesNotWaitForTheDiskAndItsTotalIsWrittenAtTheFramesEndAtFocusLossAndAtQuit) {
  Store("global_dollstar", 3);
  Launch();
  ASSERT_EQ(P().controller->CurrentProgress(), 3);
  // Opens the file anew at each call, so the number comes from the disk and not from the running
  // game's memory.
  const auto onDisk = [&] {
    return engine::Preferences(device_.options.paths.preferencesFile, device_.clock).GetInt("global_dollstar");
  };
  ASSERT_EQ(onDisk(), 3);

  // The total rises within this call, before a frame has run: memory holds 4 while the file still
  // says 3.
  engine::Task<void> first = AwardOneStar();
  EXPECT_EQ(P().controller->CurrentProgress(), 4);
  EXPECT_EQ(scene->Preferences().GetInt("global_dollstar"), 4);
  EXPECT_EQ(onDisk(), 3) << "the award asks for the write and goes on";
  engine.Tick(1.0 / 60);
  EXPECT_EQ(onDisk(), 4) << "the frame's end hands it to the writer";
  const auto played = [&](engine::Task<void>& award) {
    return engine.RunUntil([&] { return award.IsCompleted(); }, 60 * 30);
  };
  ASSERT_TRUE(played(first));

  // Gone to the background before the frame ended: everything is written there and then.
  engine::Task<void> second = AwardOneStar();
  EXPECT_EQ(onDisk(), 4);
  // No frame runs between the award and this call. With a tick in between, the write at the
  // frame's end would hide whether losing focus writes by itself.
  engine::SendApplicationFocus(engine.scene(), false);
  EXPECT_EQ(onDisk(), 5);
  engine::SendApplicationFocus(engine.scene(), true);
  ASSERT_TRUE(played(second));

  // Closed in the middle of a frame.
  engine::Task<void> third = AwardOneStar();
  EXPECT_EQ(onDisk(), 5);
  // Again without a tick in between, so the 6 in the file can only come from the quit.
  scene->OnApplicationQuit();
  EXPECT_EQ(onDisk(), 6);
  ASSERT_TRUE(played(third));
  // Taking the scene down must leave the stored total as the quit wrote it.
  scene.reset();
  EXPECT_EQ(onDisk(), 6);
}

// Adds nothing to the base fixture; it gives the tests of the progression's pop-ups and daily
// tasks a suite name of their own.
class ProgressPopUpSceneTest : public ProgressSceneTest {};

TEST_F(ProgressPopUpSceneTest, TheReadyButtonOpensTheRewardPopUpWhoseClaimsUnlockTheAnimationsOneByOne) {
  Store("PENDING_PROGRESS_REWARDS_COUNT", 2);
  Launch();
  TwoAnimations animations(scene->GameData());
  // This test's catalogue stands in for the scene's own.
  EventBus::Unsubscribe(scene->root->fields.categoryAnimationManager);
  EventBus::Subscribe(&animations);
  RewardReadyButton* ready = P().readyButton;
  ASSERT_NE(ready, nullptr);
  EXPECT_TRUE(ready->gameObject().activeInHierarchy());
  EXPECT_EQ(ready->notificationCount->text, "2");
  ready->button->onClick().Invoke();
  EXPECT_FALSE(ready->gameObject().activeSelf());
  ProgressRewardPopUp* popUp = P().rewardPopUp;
  ASSERT_TRUE(engine.RunUntil([&] { return popUp->IsRewardShown(); }, 60 * 5));
  // Two rewards are pending, so collecting them together is offered; with a single one left the
  // button is hidden, as checked further down.
  EXPECT_TRUE(popUp->collectAllButton->gameObject().activeSelf());
  EXPECT_EQ(popUp->rewardsCountText->text, "2");
  ASSERT_TRUE(popUp->rewardImage->sprite);
  EXPECT_EQ(popUp->rewardImage->sprite->Name(), "anim3");
  // The points info shows the reward the pop-up holds while it is locked.
  popUp->okButton->onClick().Invoke();
  // No frame has run since the click, so the unlock and the lower count, 2 - 1 = 1, must happen
  // within the click itself.
  EXPECT_TRUE(scene->GameData().IsUnlockItem(Category::animation, 3, ""));
  EXPECT_EQ(P().rewards->RewardsCount(), 1);
  // One left: the pop-up runs again with the next gift, without the collect-all button.
  ASSERT_TRUE(engine.RunUntil([&] { return popUp->IsRewardShown(); }, 60 * 5));
  EXPECT_FALSE(popUp->collectAllButton->gameObject().activeSelf());
  EXPECT_EQ(popUp->rewardImage->sprite->Name(), "anim5");
  popUp->okButton->onClick().Invoke();
  engine.RunUntil([] { return false; }, 3);
  EXPECT_TRUE(scene->GameData().IsUnlockItem(Category::animation, 5, ""));
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::ProgressReward));
  EXPECT_FALSE(ready->gameObject().activeSelf());
  EXPECT_EQ(scene->Preferences().GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 0);
  // The catalogue is a local of this test and has to leave the bus before it goes out of scope.
  EventBus::Unsubscribe(&animations);
}

TEST_F(ProgressPopUpSceneTest, WithNoAnimationInTheSceneTheClaimShowsTheEmptyIconAndStillSpendsAReward) {
  Store("PENDING_PROGRESS_REWARDS_COUNT", 1);
  Launch();
  // With the scene's manager off the bus and no replacement, nothing answers the question for a
  // locked animation.
  EventBus::Unsubscribe(scene->root->fields.categoryAnimationManager);
  P().readyButton->button->onClick().Invoke();
  ProgressRewardPopUp* popUp = P().rewardPopUp;
  ASSERT_TRUE(engine.RunUntil([&] { return popUp->IsRewardShown(); }, 60 * 5));
  EXPECT_EQ(popUp->rewardImage->sprite, popUp->emptyRewardIcon);
  EXPECT_FALSE(popUp->newItemText->activeSelf());
  EXPECT_FALSE(popUp->collectAllButton->gameObject().activeSelf());
  popUp->okButton->onClick().Invoke();
  // The pending reward is used up although there was nothing to unlock, so the count goes from 1
  // to 0 and the pop-up closes.
  EXPECT_EQ(P().rewards->RewardsCount(), 0);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::ProgressReward));
}

TEST_F(ProgressPopUpSceneTest, TheStatusBarOpensTheRankListWithTheStarsStillNeeded) {
  Store("global_dollstar", 13);
  Launch();
  engine::PointerEventData tap;
  // The click handler is called directly with an empty event, so this test does not depend on
  // where the bar lies on the screen.
  P().menuStatusBar->OnPointerClick(tap);
  ASSERT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::ProgressStatusInfo));
  ProgressStatusInfoPopUp* info = P().statusInfo;
  // The next rank needs 25 stars and 13 are stored: 25 - 13 = 12.
  EXPECT_EQ(info->conditionText->Text->text, "12 more stars to the next rank!");
  std::vector<std::pair<std::string, bool>> rows;
  engine::Transform& list = info->allStatusesList->transform();
  for (int i = 0; i < list.childCount(); ++i) {
    // Children without the row component and inactive ones are passed over, so the comparison sees
    // just the rows a player would see.
    auto* row = list.GetChild(i)->gameObject().GetComponent<NextStarAndStatusElement>();
    if (row == nullptr || !row->gameObject().activeSelf()) continue;
    rows.emplace_back(row->starsCount->text, row->completed->activeSelf());
  }
  // A row is ticked when the total of 13 has reached its stars: 0 and 10 are done, while 25, 50
  // and 100 are still ahead.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"0", true}, {"10", true}, {"25", false}, {"50", false}, {"100", false}};
  EXPECT_EQ(rows, expected);
  info->OnPointerDown(tap);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::ProgressStatusInfo));
}

TEST_F(ProgressPopUpSceneTest, TheRewardBarOpensThePointsInfoWithTheSurpriseWhenNoRewardIsKept) {
  Launch();
  engine::PointerEventData tap;
  P().menuRewardBar->OnPointerClick(tap);
  ASSERT_TRUE(scene->popUps->IsShowingPopUp(PopUpName::ProgressPointsInfo));
  ProgressPointsInfoPopUp* info = P().pointsInfo;
  // Checked before a frame runs, because the preloader is gone within the two frames that follow.
  EXPECT_TRUE(info->preloader->activeSelf());
  engine.RunUntil([] { return false; }, 2);
  EXPECT_FALSE(info->preloader->activeSelf());
  EXPECT_TRUE(info->unknownRewardVariant->activeSelf());
  EXPECT_FALSE(info->presavedRewardVariant->activeSelf());
}

TEST_F(ProgressPopUpSceneTest, ClosingTheRewardHelpTakesTheTriedItemOffTheDoll) {
  Launch();
  ItemPanel panel;
  EventBus::Subscribe(&panel);
  PopUp* opened = scene->popUps->OnCallPopUp(PopUpName::ProgressRewardHelpPopup);
  // The manager returns the general pop-up type, so the cast reaches across to the help's
  // interface and gives null if the opened pop-up does not implement it.
  auto* help = dynamic_cast<IProgressRewardHelpPopUp*>(opened);
  ASSERT_NE(help, nullptr);
  help->SetItemId(7);
  EXPECT_EQ(P().rewardHelp->_currentItemId, 7);
  P().rewardHelp->closeButton->onClick().Invoke();
  // Closing must ask for the removal exactly once; a second request would be counted too.
  EXPECT_EQ(panel.removed, 1);
  EXPECT_FALSE(scene->popUps->IsShowingPopUp(PopUpName::ProgressRewardHelpPopup));
  EventBus::Unsubscribe(&panel);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ProgressPopUpSceneTest, TheMenuShowsTheDaysContestTaskUntilAVoteCompletesIt) {
  Launch();
  ASSERT_NE(scene->dailyTasks.manager, nullptr);
  EXPECT_EQ(scene->root->fields.dailyTasksManager, scene->dailyTasks.manager);
  UIDailyTasksCompleteAction* chip = scene->dailyTasks.contestTaskView;
  ASSERT_NE(chip, nullptr);
  // The chip keeps one list of objects for the open task and one for the done task; the first of
  // each stands for its list here.
  engine::GameObject* active = chip->whenUncompletedTask.front().Get();
  engine::GameObject* done = chip->whenCompletedTask.front().Get();
  EXPECT_TRUE(active->activeSelf());
  EXPECT_FALSE(done->activeSelf());
  // While the task waits, the chip's outline pulses: it fades in from clear and back.
  UIDailyTaskEffect* effect = scene->dailyTasks.contestTaskEffect;
  ASSERT_NE(effect, nullptr);
  engine::Image* outline = effect->outlineImage.Get();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(effect->IsPulsing());
  EXPECT_TRUE(outline->enabled());
  // Keeps the highest opacity seen over 40 frames, about two thirds of a second. The pulse fades
  // in and out, so a single look could fall on a clear moment.
  float brightest = outline->color.a;
  engine.RunUntil(
      [&] {
        brightest = std::max(brightest, outline->color.a);
        return false;
      },
      40);
  EXPECT_GT(brightest, 0.5f);
  // The vote reaches the listeners within this call, so the checks below need no frames in
  // between.
  EventBus::RaiseEvent<IContestPlayerActionListener>(
      [](IContestPlayerActionListener* l) { l->OnContestVote(); });
  EXPECT_FALSE(active->activeSelf());
  EXPECT_TRUE(done->activeSelf());
  // Once done, the pulse ends and the outline rests clear and hidden again.
  EXPECT_FALSE(effect->IsPulsing());
  EXPECT_FALSE(outline->enabled());
  EXPECT_EQ(outline->color.a, 0.0f);
  // The contest task is stored under the number 2, and it must be the sole entry of the saved
  // list.
  EXPECT_NE(scene->Preferences().GetString("DAILY_TASKS_STATE").find("\"tasksCompletedList\":[2]"),
            std::string::npos);
}

TEST_F(ProgressPopUpSceneTest, TheDaysTasksBecomeActiveInTheMenusOrderAsEachIsDone) {
  Launch();
  DailyTasksManager* manager = scene->dailyTasks.manager;
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->CurrentState.GetActiveTask(), DailyTasksEnum::ContestCreatingOrVoting);
  // Each step is what the service raises when the player takes part, and the task that is active after it.
  struct Step {
    const char* what;
    std::function<void()> raise;
    DailyTasksEnum activeAfter;
  };
  const Step steps[] = {
      {"a contest vote",
       [] { EventBus::RaiseEvent<IContestPlayerActionListener>([](auto* l) { l->OnContestVote(); }); },
       DailyTasksEnum::DailyChallenge},
      {"a finished date",
       // Told to the tasks alone: the dating views would look for the dates this status names.
       [manager] {
         // Only the status is filled in; the other parts of the answer are null, as the tasks need
         // no more than the status to count the date.
         manager->OnDatingChallengeStatusUpdate(
             std::make_shared<DatingInfoResponse>(DatingStatus::WaitingForNextDate, nullptr, nullptr, nullptr));
       },
       DailyTasksEnum::InstaContest},
      {"the instant contest's info",
       [] {
         EventBus::RaiseEvent<IInstaContestInfoUpdateListener>(
             [](auto* l) { l->OnInstaContestPrepareResponce(InstaContestTimeInfo{}); });
       },
       DailyTasksEnum::DressLikeWinner},
      {"a dress-like-the-winner look",
       [] { EventBus::RaiseEvent<IDressLikeWinnerStatusListener>([](auto* l) { l->OnCurrentValuesChanged(); }); },
       DailyTasksEnum::None},
  };
  // The steps build on one another: each finishes the task that is active at that point, so
  // changing their order would change the task expected next.
  for (const Step& step : steps) {
    step.raise();
    EXPECT_EQ(manager->CurrentState.GetActiveTask(), step.activeAfter) << "after " << step.what;
  }
  // The list keeps the order in which the tasks were done, not the order of their numbers: the
  // vote adds 2, the date 4, the instant contest 3 and the look 5.
  EXPECT_NE(scene->Preferences().GetString("DAILY_TASKS_STATE").find("\"tasksCompletedList\":[2,4,3,5]"),
            std::string::npos)
      << scene->Preferences().GetString("DAILY_TASKS_STATE");
}

}  // namespace
}  // namespace game
