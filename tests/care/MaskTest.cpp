#include <gtest/gtest.h>

#include "care/FaceMask.h"
#include "tests/care/CareFixture.h"

namespace game::testing {
namespace {

class EyesAndBlush final : public IDollSkinningCare {
 public:
  void OnToolsClosingEyes(bool) override {}
  void OnActiveSlotsChanged(bool) override {}
  void OnToolRequiresGlasses(bool) override {}
  void OnBlockingObjectEyes(IEyesOpeningBlocker*, bool isActive) override { blocked = isActive; }
  void ShowBlush() override { ++blush; }
  void StartShine() override {}
  bool blocked = false;
  int blush = 0;
};

/// A 50 x 40 kit picture whose lower half (1000 pixels) is visible, shown at 10 pixels per unit.
std::shared_ptr<engine::Sprite> HalfVisible() {
  auto texture = engine::Texture::Create(50, 40, {120, 200, 120, 0});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 50; ++x) texture->SetPixel32(x, y, {120, 200, 120, 255});
  }
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 10.0f, "mask");
}

class FaceMask : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&doll);
    engine::GameObject& go = engine.scene().CreateGameObject("mask");
    go.SetActive(false);
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    mask = &go.AddComponent<Mask>();
    mask->spriteRenderer = &renderer;
    surface = &go.AddComponent<ColoringRawImage>();
    surface->maskSprite = &renderer;
    go.SetActive(true);
    mask->SetSprite(HalfVisible(), 10.0f);
    ref = mask;
    Frames(1);
  }
  /// Marks `n` pixels of the visible half, row by row from (1, 1).
  void Mark(int n, bool on = true) {
    for (int k = 0; k < n; ++k) {
      const int x = 1 + k % 49, y = 1 + k / 49;
      if (on) {
        mask->MarkPixel(x, y);
      } else {
        mask->UnmarkPixel(x, y);
      }
    }
  }

  EyesAndBlush doll;
  Mask* mask = nullptr;
  ColoringRawImage* surface = nullptr;
  engine::Ref<Mask> ref;
};

TEST_F(FaceMask, StartsInvisibleAndJoinsTheLiveList) {
  EXPECT_EQ(mask->HalfPixelsCount(), 700);
  EXPECT_EQ(mask->Picture()->GetPixel32(10, 10).a, 0);
  ASSERT_TRUE(list.GetBadByType(BadType::Mask));
  EXPECT_EQ(list.GetBadByType(BadType::Mask)->size(), 1u);
}

TEST_F(FaceMask, MorePaintedThanTheMarkThenWashedOffRemovesItWithTheBlush) {
  Mark(700);
  EXPECT_FALSE(mask->IsHalfPixels());
  Mark(701);
  EXPECT_TRUE(mask->IsHalfPixels());
  EXPECT_TRUE(doll.blocked);
  Mark(701, false);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(doll.blush, 1);
  EXPECT_FALSE(doll.blocked);
}

TEST_F(FaceMask, WashedOffBeforeTheMarkItStaysAndTheEyesOpenUntilItsNextPixel) {
  Mark(500);
  Mark(500, false);
  Frames(1);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(mask->isMaskActive());
  EXPECT_EQ(doll.blush, 0);
  EXPECT_FALSE(doll.blocked);
  Mark(1);
  EXPECT_TRUE(doll.blocked);
  EXPECT_TRUE(mask->isMaskActive());
}

TEST_F(FaceMask, ThePixelCountFollowsTheGridAndNeverGoesNegative) {
  Mark(10);
  Mark(10);
  EXPECT_EQ(mask->CountActivePixels(), 10);
  Mark(20, false);
  EXPECT_EQ(mask->CountActivePixels(), 0);
  // The shower-off reset clears the marks with the pixels: washing those cells again counts nothing.
  Mark(30);
  mask->OnShowerOff();
  EXPECT_EQ(mask->CountActivePixels(), 0);
  Mark(30, false);
  EXPECT_EQ(mask->CountActivePixels(), 0);
  EXPECT_FALSE(mask->PixelMarked(1, 1));
}

TEST_F(FaceMask, ShowerOffResetsOnlyTheLastFewPixels) {
  struct Case {
    int painted;
    bool reset;
  };
  // 5 % of the 700 mark is 35.
  for (const Case& c : {Case{1, true}, Case{35, true}, Case{36, false}, Case{0, false}}) {
    Mark(49 * 19, false);
    Mark(c.painted);
    doll.blocked = c.painted > 0;
    mask->OnShowerOff();
    EXPECT_EQ(mask->CountActivePixels(), c.reset ? 0 : c.painted) << c.painted;
    if (c.reset) {
      EXPECT_FALSE(doll.blocked) << c.painted;
      EXPECT_EQ(mask->Picture()->GetPixel32(1, 1).a, 1) << "almost invisible, not painted again";
    }
  }
}

TEST_F(FaceMask, ABrushDiscPaintsTheMasksOwnAlphaAndLeavesTheEdgeRowAndColumn) {
  // The mask is 5 x 4 units centred on the origin; its bottom-left corner is (-2.5, -2).
  surface->standartBrushSize = 10;
  surface->ToVisibleState({-2.5f, -2.0f});
  EXPECT_EQ(mask->Picture()->GetPixel32(0, 0).a, 0);
  EXPECT_EQ(mask->Picture()->GetPixel32(0, 3).a, 0);
  EXPECT_EQ(mask->Picture()->GetPixel32(3, 0).a, 0);
  EXPECT_EQ(mask->Picture()->GetPixel32(2, 2).a, 255);
  EXPECT_TRUE(mask->PixelMarked(2, 2));
  // A disc of radius 4.5 pixels around (25, 10): the centre is painted, the square's corners are not.
  surface->ToVisibleState({0, -1.0f});
  EXPECT_TRUE(mask->PixelMarked(25, 10));
  EXPECT_FALSE(mask->PixelMarked(21, 6));
  EXPECT_TRUE(mask->PixelMarked(21, 10));
  // Pixels outside the mask's shape are shown but never counted.
  const int before = mask->CountActivePixels();
  surface->ToVisibleState({0, 1.0f});
  EXPECT_EQ(mask->CountActivePixels(), before);
  // The shower's disc is half as wide again and erases.
  surface->ToDefaultState({0, -1.0f});
  EXPECT_FALSE(mask->PixelMarked(25, 10));
  EXPECT_FALSE(mask->PixelMarked(19, 10));
}

}  // namespace
}  // namespace game::testing
