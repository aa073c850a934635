/*
 * Checks the two kinds of nail work: polishing, where strokes uncover a reveal mask until enough
 * of the nail is painted, and cutting, where each strike swaps in a shorter picture. Strokes are
 * given as world points to OnInteract and cuts as OnStruck calls, and a finished nail of either
 * kind must leave the live list that the fixture holds.
 */
#include <gtest/gtest.h>

#include "care/NailParts.h"
#include "tests/care/CareFixture.h"

namespace game::testing {
namespace {

using Nails = CareFixture;

/// A nail picture of w x h pixels, opaque except a transparent left column band of `clear` pixels.
std::shared_ptr<engine::Sprite> NailPicture(int w, int h, int clear = 0) {
  auto texture = engine::Texture::Create(w, h, {250, 120, 160, 255});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < clear; ++x) texture->SetPixel32(x, y, {0, 0, 0, 0});
  }
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "nail");
}

TEST_F(Nails, TheRevealMaskKeepsThePicturesShapeAtItsResolution) {
  struct Case {
    int w, h, maskW, maskH;
  };
  // The longer side becomes 128 and the other keeps the ratio: 60 x 120 gives 60 * 128 / 120 = 64.
  // For 1 x 500 the width would be 0.256, so it is held at one pixel, and a 40 x 40 picture is
  // scaled up.
  for (const Case& c : {Case{60, 120, 64, 128}, Case{120, 60, 128, 64}, Case{1, 500, 1, 128}, Case{40, 40, 128, 128}}) {
    Nail& nail = Spawn<Nail>(0, 0);
    nail.SetNailSprite(NailPicture(c.w, c.h));
    EXPECT_EQ(nail.MaskWidth(), c.maskW) << c.w << "x" << c.h;
    EXPECT_EQ(nail.MaskHeight(), c.maskH) << c.w << "x" << c.h;
    EXPECT_EQ(nail.PaintableTotal(), c.maskW * c.maskH);
    EXPECT_EQ(nail.RevealMask()->GetPixel32(0, 0).a, 0);
  }
}

TEST_F(Nails, PolishStrokesRaiseThePercentageOnceAndAtNinetyFivePercentTheNailIsDone) {
  ListEvents events;
  EventBus::Subscribe(&events);
  Nail& nail = Spawn<Nail>(0, 0);
  // 64 x 128 mask over 0.6 x 1.2 units; the left quarter of the picture is clear and never counts.
  nail.SetNailSprite(NailPicture(60, 120, 15));
  // 15 of the 60 columns are clear, a quarter, which leaves 48 of the 64 mask columns paintable.
  EXPECT_EQ(nail.PaintableTotal(), 48 * 128);
  nail.OnInteract({0.0f, 0.0f});
  const int first = nail.PaintedCount();
  EXPECT_GT(first, 0);
  EXPECT_EQ(nail.RevealMask()->GetPixel32(32, 64).r, 255);
  nail.OnInteract({0.0f, 0.0f});
  EXPECT_EQ(nail.PaintedCount(), first);
  nail.OnInteract({5.0f, 0.0f});  // outside the nail
  EXPECT_EQ(nail.PaintedCount(), first);
  // The sweep covers the whole 0.6 x 1.2 nail in steps of 0.05, since one stroke paints only a
  // part of it.
  for (float y = -0.6f; y <= 0.6f; y += 0.05f) {
    for (float x = -0.3f; x <= 0.3f; x += 0.05f) nail.OnInteract({x, y});
  }
  EXPECT_TRUE(nail.isFullyPainted);
  EXPECT_GE(nail.paintedPercentage, 0.95f);
  EXPECT_GT(nail.spriteRenderer->material.brightness, 0.0f);
  EXPECT_TRUE(list.GetBadByType(BadType::Nail)->empty());
  // This nail is the only thing on the face, so finishing it ends its kind and the whole list, in
  // that order.
  EXPECT_EQ(events.log, (std::vector<std::string>{"kind", "all"}));
  // Further strokes on a finished nail change nothing.
  const int done = nail.PaintedCount();
  nail.OnInteract({-0.2f, -0.5f});
  EXPECT_EQ(nail.PaintedCount(), done);
}

TEST_F(Nails, ABrokenNailShowsItsShorterPartsAndGoesOnTheLastCut) {
  BrokenNail& nail = Spawn<BrokenNail>(0, 0);
  auto a = NailPicture(4, 4), b = NailPicture(5, 5), c = NailPicture(6, 6);
  nail.nailParts = {a, b, c};
  nail.OnStruck();
  // The parts run from shortest to longest and are shown from the back: the first cut shows index
  // 1, the second index 0, and the third has no picture left and removes the nail.
  EXPECT_EQ(nail.spriteRenderer->sprite, b);
  nail.OnStruck();
  EXPECT_EQ(nail.spriteRenderer->sprite, a);
  EXPECT_NEAR(nail.spriteRenderer->color.a, 1.0f, 1e-6);
  nail.OnStruck();
  Frames(1);
  EXPECT_TRUE(list.GetBadByType(BadType::BrokenNail)->empty());
}

TEST_F(Nails, ABrokenNailWithFewerPartsThanHitsKeepsItsPicture) {
  BrokenNail& nail = Spawn<BrokenNail>(0, 0);
  const auto shown = nail.spriteRenderer->sprite;
  nail.nailParts = {NailPicture(4, 4)};
  // The first cut asks for index 1, which a list of one part does not have.
  nail.OnStruck();
  EXPECT_EQ(nail.spriteRenderer->sprite, shown);
}

}  // namespace
}  // namespace game::testing
