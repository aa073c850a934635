/*
 * Checks how the manager of category animations builds its catalogue from bundle names and answers
 * from it with preview pictures, templates, unlocked ids and random locked ids. Names ending in a
 * number are catalogued, with or without a bundle behind them, and a random draw waits until the
 * server's list has been told. Loading spans frames, so the tests step the driver or finish a task
 * before they read a result.
 */
#include <gtest/gtest.h>

#include <set>

#include "dressup/animations/CategoryAnimationManager.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "tests/dressup/PanelContentFixture.h"

namespace game {
namespace {

class CategoryAnimationCatalogueTest : public paneltest::PanelContentFixture {
 protected:
  CategoryAnimationManager& MakeManager(std::vector<std::string> builtIn, std::set<int> unlocked = {}) {
    engine::GameObject& object = scene_.CreateGameObject("CategoryAnimationManager");
    // The manager is off while its names, bundle source and unlock check are set, so that it
    // becomes active with all three in place.
    object.SetActive(false);
    CategoryAnimationManager& manager = object.AddComponent<CategoryAnimationManager>();
    manager.buildInCategoryAnimations = std::move(builtIn);
    manager.bundleSource = Source();
    unlocked_ = std::move(unlocked);
    // The check reads unlocked_ at the time of the call, so a test can unlock more animations
    // later without making a new manager.
    manager.unlockCheck = [this](int id) { return unlocked_.count(id) != 0; };
    object.SetActive(true);
    return manager;
  }
  std::set<int> unlocked_;
};

// Ids are padded to two digits but not cut: 7 becomes "07" and 123 stays "123".
TEST(CategoryAnimationNames, CarryTheIdWithAtLeastTwoDigits) {
  const std::vector<std::tuple<int, std::string, std::string, std::string>> cases = {
      {7, "catanim_07", "prev_animation_07.png", "Animation_07"},
      {123, "catanim_123", "prev_animation_123.png", "Animation_123"},
  };
  for (const auto& [id, bundle, sprite, asset] : cases) {
    CategoryAnimationManager::CAInfo info(id);
    EXPECT_EQ(info.BundleName(), bundle);
    EXPECT_EQ(info.SpritePath(), sprite);
    EXPECT_EQ(info.AssetName(), asset);
    EXPECT_EQ(info.GetPreviewItem().Category, Category::animation);
    EXPECT_TRUE(info.GetPreviewItem().IsRemovable);
  }
}

TEST_F(CategoryAnimationCatalogueTest, ShippedAnimationsAreCataloguedInOrderWithTheirPreviews) {
  CategoryAnimationManager& manager = MakeManager({"catanim_02", "catanim_01"}, {1});
  driver_.StepUntil([&] { return manager.Catalogue().size() == 2; }, 300);
  auto previews = manager.GetPreviewIcons();
  ASSERT_EQ(previews.size(), 2u);
  // The order is that of the given names, 2 before 1, not that of the ids.
  EXPECT_EQ(previews[0].ID(), 2);
  EXPECT_EQ(previews[1].ID(), 1);
  EXPECT_NE(previews[0].Sprite, nullptr);
  EXPECT_EQ(manager.GetPreviewIcon(1), previews[1].Sprite);
  EXPECT_EQ(manager.GetAvaliableItemIds(), (std::vector<int>{1}));
  // An animation whose bundle cannot be had is catalogued without a picture, and gives no template.
  auto missing = manager.OnCategoryAnimationLoaded("catanim_09");
  Finish(missing);
  EXPECT_EQ(manager.Catalogue().size(), 3u);
  EXPECT_EQ(manager.GetPreviewIcon(9), nullptr);
  auto none = manager.GetItem(9, nullptr);
  Finish(none);
  EXPECT_EQ(none.GetResult(), nullptr);
}

TEST_F(CategoryAnimationCatalogueTest, ANameWithoutANumberIsRefused) {
  CategoryAnimationManager& manager = MakeManager({});
  auto bad = manager.OnCategoryAnimationLoaded("catanim_x");
  Finish(bad);
  // The failure is carried by the task, so it is read there instead of being caught as an
  // exception.
  EXPECT_TRUE(bad.IsFaulted());
  EXPECT_TRUE(manager.Catalogue().empty());
}

TEST_F(CategoryAnimationCatalogueTest, TheTemplateIsTheCallersAndUncataloguedIdsGiveNothing) {
  CategoryAnimationManager& manager = MakeManager({"catanim_03"});
  driver_.StepUntil([&] { return manager.Catalogue().size() == 1; }, 300);
  auto item = manager.GetItem(3, nullptr);
  Finish(item);
  ASSERT_NE(item.GetResult(), nullptr);
  EXPECT_EQ(item.GetResult()->gameObject().name(), "Animation_03");
  auto unknown = manager.GetItem(4, nullptr);
  Finish(unknown);
  EXPECT_EQ(unknown.GetResult(), nullptr) << "not catalogued yet";
}

TEST_F(CategoryAnimationCatalogueTest, ARandomLockedAnimationWaitsUntilTheListIsTold) {
  CategoryAnimationManager& manager = MakeManager({"catanim_01", "catanim_02"}, {1});
  auto draw = manager.GetRandomLockedAnimation();
  driver_.Step(30);
  EXPECT_FALSE(draw.IsCompleted()) << "the server's animations are not told yet";
  // Telling the list and loading its animation are separate steps; both are done before the draw
  // is finished, so that 3 can be among the ids drawn.
  manager.OnCategoryAnimationsListLoaded({"catanim_03"});
  auto loaded = manager.OnCategoryAnimationLoaded("catanim_03");
  Finish(loaded);
  Finish(draw);
  std::set<int> drawn = {draw.GetResult()};
  // With the first draw this makes 41 tries, so that both locked ids, 2 and 3, are practically
  // certain to turn up if the draw is even; the unlocked 1 must not.
  for (int i = 0; i < 40; ++i) {
    auto again = manager.GetRandomLockedAnimation();
    Finish(again);
    drawn.insert(again.GetResult());
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 3}));
  // With all three unlocked there is nothing left to draw, and the answer is -1 instead of an
  // endless wait.
  unlocked_ = {1, 2, 3};
  auto none = manager.GetRandomLockedAnimation();
  Finish(none);
  EXPECT_EQ(none.GetResult(), -1);
}

}  // namespace
}  // namespace game
