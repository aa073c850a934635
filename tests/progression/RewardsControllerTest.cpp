/*
 * Tests how crossed reward steps turn into pending rewards and how a claim spends them.
 * RewardsController listens to the progress controller, adds the steps of each award to a stored
 * count and announces the new count on the event bus. LoadReward draws a locked animation and
 * keeps it until it is claimed; OnRewardClaimed unlocks it and lowers the count, for one reward or
 * for all. A fake animation manager on the bus makes the draws predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/services/ContentServices.h"
#include "engine/render/Texture.h"
#include "foundation/bus/IRewardsSystemRewardingReadyListener.h"
#include "progression/RewardsController.h"
#include "tests/progression/ProgressFixture.h"

namespace game::testing {
namespace {

/// The dress-up's category animations: ids 1..n, locked until their unlock key exists; the draw takes
/// the lowest locked id so the order is known.
class FakeAnimations final : public ICategoryAnimationManager {
 public:
  explicit FakeAnimations(GameDataManager& data, std::vector<int> ids) : data_(data), ids_(std::move(ids)) {}
  std::vector<PreviewItem> GetPreviewIcons() override { return {}; }
  std::vector<int> GetAvaliableItemIds() override { return {}; }
  engine::Task<void> OnCategoryAnimationLoaded(std::string) override { co_return; }
  void OnCategoryAnimationsListLoaded(const std::vector<std::string>&) override {}
  engine::Task<CategoryAnimationSpine*> GetItem(int, ProgressReport) override { co_return nullptr; }
  // Reads the unlock state again on every draw, so the same id comes back until a claim unlocks
  // it, and then the next one follows. -1 means that nothing is left to draw.
  engine::Task<int> GetRandomLockedAnimation() override {
    ++draws;
    for (int id : ids_) {
      if (!data_.IsUnlockItem(Category::animation, id, "")) co_return id;
    }
    co_return -1;
  }
  // Creates a new texture and sprite on each call and keeps no reference, so the picture lives
  // just as long as someone else holds it.
  std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) override {
    auto texture = engine::Texture::Create(4, 4, {1, 0, 0, 1}, "icon" + std::to_string(id));
    return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "icon" + std::to_string(id));
  }
  int draws = 0;

 private:
  GameDataManager& data_;
  std::vector<int> ids_;
};

class ReadyCounts final : public IRewardsSystemRewardingReadyListener {
 public:
  void OnRewardingReady(int readyCount) override { counts.push_back(readyCount); }
  std::vector<int> counts;
};

class RewardsControllerTest : public ProgressTest {
 protected:
  // A pending count has to be in the preferences before this call. The progress controller is
  // initialised first, because its total is the point from which rewards are counted, and ready
  // subscribes before rewards->Init so that it hears the first announcement.
  RewardsController& Start(int total = 0) {
    prefs.SetInt("global_dollstar", total);
    MakeController({StatusRow(0, 5), StatusRow(12, 5)});
    controller->Init();
    rewards = &engine.scene().CreateGameObject("RewardsController").AddComponent<RewardsController>();
    rewards->gameData = &gameData;
    rewards->progressController = controller;
    EventBus::Subscribe(&ready);
    rewards->Init(controller->CurrentProgress());
    return *rewards;
  }
  // Puts the fake on the event bus, where the rewards controller finds it. A test that leaves this
  // out has no source of animations.
  void WithAnimations(std::vector<int> ids) {
    animations = std::make_unique<FakeAnimations>(gameData, std::move(ids));
    EventBus::Subscribe(animations.get());
  }
  bool Unlocked(int id) { return gameData.IsUnlockItem(Category::animation, id, ""); }

  RewardsController* rewards = nullptr;
  ReadyCounts ready;
  std::unique_ptr<FakeAnimations> animations;
};

TEST_F(RewardsControllerTest, StartAnnouncesTheStoredPendingCount) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 3);
  Start();
  EXPECT_EQ(rewards->RewardsCount(), 3);
  EXPECT_EQ(ready.counts, std::vector<int>{3});
}

TEST_F(RewardsControllerTest, AwardsThatCrossRewardStepsAddPendingRewardsAndStoreThem) {
  Start(3);
  controller->Award(3).Forget();  // 3 -> 6: one step
  EXPECT_EQ(rewards->RewardsCount(), 1);
  controller->Award(3).Forget();  // 6 -> 9: none
  EXPECT_EQ(rewards->RewardsCount(), 1);
  controller->Award(4).Forget();  // 9 -> 13 over the start at 12: the step at 10 still counts
  EXPECT_EQ(rewards->RewardsCount(), 2);
  controller->Award(2).Forget();  // 13 -> 15: the carried points finish the next step
  EXPECT_EQ(rewards->RewardsCount(), 3);
  EXPECT_EQ(prefs.GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 3);
  // The award 6 -> 9 crosses no step and sends no announcement, so there are four counts for a
  // start and four awards.
  EXPECT_EQ(ready.counts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RewardsControllerTest, ASingleClaimUnlocksTheShownAnimationAndSpendsOneReward) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 2);
  Start();
  WithAnimations({7, 8});
  engine::Task<std::shared_ptr<RewardData>> load = rewards->LoadReward();
  ASSERT_TRUE(load.IsCompleted());
  std::shared_ptr<RewardData> shown = load.GetResult();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ItemId, 7);
  EXPECT_EQ(shown->Category, Category::animation);
  // A second owner of the picture. The claim below drops the reward that the controller keeps, and
  // this pointer shows that the sprite and its texture survive that.
  std::shared_ptr<engine::Sprite> onScreen = shown->Preview;  // what the pop-up's image holds
  rewards->OnRewardClaimed(false);
  EXPECT_EQ(rewards->RewardsCount(), 1);
  EXPECT_TRUE(Unlocked(7));
  std::string key;
  EXPECT_TRUE(gameData.IsNewItem(Category::animation, 7, key, ""));
  EXPECT_EQ(key, "general_animation_7");
  // The kept reward is gone after the claim, so the next pop-up has to draw a new one instead of
  // offering 7 again.
  EXPECT_EQ(rewards->KeptReward(), nullptr);
  // The picture the pop-up still shows is alive after the claim.
  ASSERT_TRUE(onScreen);
  ASSERT_TRUE(onScreen->GetTexture());
  EXPECT_GT(onScreen->GetTexture()->Width(), 0);
}

TEST_F(RewardsControllerTest, APopUpOpenedAgainBeforeAClaimShowsTheSameRewardUnlessItWasUnlockedMeanwhile) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 1);
  Start();
  WithAnimations({7, 8});
  std::shared_ptr<RewardData> first = rewards->LoadReward().GetResult();
  std::shared_ptr<RewardData> again = rewards->LoadReward().GetResult();
  // The same object, not just the same id: the second call returns the kept reward without another
  // draw.
  EXPECT_EQ(first, again);
  EXPECT_EQ(rewards->GetPresavedReward(), first);
  // Unlocks 7 without a claim. The kept reward is checked against the unlock state when it is
  // asked for, so it is no longer offered, and the next draw gives 8.
  gameData.AddUnlockItem(Category::animation, 7, "");
  EXPECT_EQ(rewards->GetPresavedReward(), nullptr);
  std::shared_ptr<RewardData> fresh = rewards->LoadReward().GetResult();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->ItemId, 8);
}

TEST_F(RewardsControllerTest, CollectAllGrantsTheShownRewardFirstThenTheRestAndSpendsWhatIsLeft) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 3);
  Start();
  WithAnimations({7, 8});
  std::shared_ptr<RewardData> shown = rewards->LoadReward().GetResult();
  ASSERT_EQ(shown->ItemId, 7);
  // Three rewards meet two locked animations: the shown 7 goes first, then 8 is drawn, and the
  // third reward is spent with nothing to grant.
  rewards->OnRewardClaimed(true);
  EXPECT_EQ(rewards->RewardsCount(), 0);
  EXPECT_TRUE(Unlocked(7));
  EXPECT_TRUE(Unlocked(8));
  EXPECT_EQ(prefs.GetInt("PENDING_PROGRESS_REWARDS_COUNT"), 0);
  // The count is announced after every single reward, not once at the end.
  EXPECT_EQ(ready.counts, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(RewardsControllerTest, WithNoLockedAnimationLeftAClaimStillSpendsOneReward) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 2);
  Start();
  WithAnimations({});
  EXPECT_EQ(rewards->LoadReward().GetResult(), nullptr);
  rewards->OnRewardClaimed(false);
  // If the claim needed an animation to unlock, the count could never fall again once all of them
  // were unlocked.
  EXPECT_EQ(rewards->RewardsCount(), 1);
}

TEST_F(RewardsControllerTest, WithoutTheCategoryAnimationsInTheSceneThereIsNoRewardToShow) {
  prefs.SetInt("PENDING_PROGRESS_REWARDS_COUNT", 1);
  Start();
  // With no manager on the bus the load ends with a null reward instead of waiting for one.
  EXPECT_EQ(rewards->LoadReward().GetResult(), nullptr);
}

}  // namespace
}  // namespace game::testing
