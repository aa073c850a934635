/*
 * Checks the life of the bad things on a face: joining and leaving the live list, taking strikes,
 * their hit boxes, and the events raised when they go. The fixture puts the list and the current
 * holder on the bus and spawns the things. Destroy takes effect only with the next frame, so the
 * tests run one before they look at the result.
 */
#include <gtest/gtest.h>

#include "tests/care/CareFixture.h"

namespace game::testing {
namespace {

using BadThings = CareFixture;

TEST_F(BadThings, JoinTheLiveListByKindAndLeaveItWhenDestroyed) {
  Acne& a = Spawn<Acne>(0, 0);
  Spawn<Acne>(3, 0);
  Spawn<Dirt>(6, 0);
  ASSERT_EQ(list.GetBadByType(BadType::Acne)->size(), 2u);
  ASSERT_EQ(list.GetBadByType(BadType::Dirt)->size(), 1u);
  // A kind that never joined gives null, while a kind whose things are all gone gives an empty
  // list.
  EXPECT_EQ(list.GetBadByType(BadType::Mask), nullptr);
  engine.scene().Destroy(a.gameObject());
  Frames(1);
  EXPECT_EQ(list.GetBadByType(BadType::Acne)->size(), 1u);
}

TEST_F(BadThings, EachStrikeFadesByAThirdAndTheThirdDestroys) {
  Acne& a = Spawn<Acne>(0, 0);
  engine::Ref<Acne> ref(&a);
  Frames(1);
  a.OnStruck();
  EXPECT_NEAR(a.spriteRenderer->color.a, 2.0f / 3, 1e-5);
  a.OnStruck();
  EXPECT_NEAR(a.spriteRenderer->color.a, 1.0f / 3, 1e-5);
  a.OnStruck();
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(list.GetBadByType(BadType::Acne)->empty());
}

TEST_F(BadThings, AStrikeOnAThingAlreadyOnItsWayOutCountsForNothing) {
  ListEvents events;
  EventBus::Subscribe(&events);
  Acne& a = Spawn<Acne>(0, 0);
  a.hitsToDestroy = 1;
  a.CurrentHealth = 1;
  a.OnStruck();
  // Destruction waits for the end of the frame; a late drop in between must not strike again.
  a.OnStruck();
  EXPECT_EQ(a.CurrentHealth, 0);
  Frames(1);
  // One removal, so one pair of events. No page check is on the bus here, so `page` is missing.
  EXPECT_EQ(events.log, (std::vector<std::string>{"kind", "all"}));
}

TEST_F(BadThings, HitBoxIsTheSpritePlusItsMarginWithEdgesInside) {
  Acne& a = Spawn<Acne>(2, 1);
  Frames(1);
  // A 1 x 1 sprite plus 0.5 on each side: x in [1, 3], y in [0, 2].
  struct Case {
    engine::Vec2 p;
    bool inside;
  };
  for (const Case& c : {Case{{1, 0}, true}, Case{{3, 2}, true}, Case{{2, 1}, true}, Case{{0.99f, 1}, false},
                        Case{{2, 2.01f}, false}}) {
    EXPECT_EQ(a.InArea(c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  // A tool box that only touches the hit box does not overlap it.
  EXPECT_FALSE(a.InArea(engine::Bounds{{4, 1, 0}, {1, 1, 0}}));
  // The second vector is the half size: 3.9 - 1 = 2.9 lies inside the edge at 3, while 4 - 1 = 3
  // above only meets it.
  EXPECT_TRUE(a.InArea(engine::Bounds{{3.9f, 1, 0}, {1, 1, 0}}));
}

TEST_F(BadThings, TheBadSmellBoxHasNoMargin) {
  BadSmell& s = Spawn<BadSmell>(0, 0);
  Frames(1);
  EXPECT_TRUE(s.InArea(engine::Vec2{0.5f, 0.5f}));
  // The sprite ends at 0.5; with the margin of the acne, 0.6 would still be inside.
  EXPECT_FALSE(s.InArea(engine::Vec2{0.6f, 0}));
}

TEST_F(BadThings, RemovalsRaiseKindPageAndAllInThatOrder) {
  ListEvents events;
  PageCheck page;
  page.pageTypes = {BadType::Acne};
  EventBus::Subscribe(&events);
  EventBus::Subscribe(&page);
  Acne& a1 = Spawn<Acne>(0, 0);
  Acne& a2 = Spawn<Acne>(3, 0);
  Dirt& d = Spawn<Dirt>(6, 0);
  engine.scene().Destroy(a1.gameObject());
  Frames(1);
  EXPECT_TRUE(events.log.empty());
  engine.scene().Destroy(a2.gameObject());
  Frames(1);
  // The page treats acne alone and is clear now, but the dirt is left, so `all` has to wait.
  EXPECT_EQ(events.log, (std::vector<std::string>{"kind", "page"}));
  events.log.clear();
  engine.scene().Destroy(d.gameObject());
  Frames(1);
  // The page stays clear, so its notice comes again with every later removal.
  EXPECT_EQ(events.log, (std::vector<std::string>{"kind", "page", "all"}));
}

// The list still drops the thing and ends up empty; only the events are held back.
TEST_F(BadThings, TheReleasePhaseSilencesEveryRemoval) {
  ListEvents events;
  EventBus::Subscribe(&events);
  Acne& a = Spawn<Acne>(0, 0);
  list.SetIsReleaseMemoryPhase(true);
  engine.scene().Destroy(a.gameObject());
  Frames(1);
  EXPECT_TRUE(events.log.empty());
  EXPECT_TRUE(list.IsAllBadOnFaceDestroyed());
}

TEST_F(BadThings, WithoutASlotListThePageNeverCountsAsClear) {
  Spawn<Acne>(0, 0);
  EXPECT_FALSE(list.IsAllBadOnFaceDestroyedOnThisScreen());
}

TEST_F(BadThings, TheCurrentHolderStrikesOnlyALiveThing) {
  Acne& a = Spawn<Acne>(0, 0);
  current.SetCurrentBadOnFace(&a);
  current.OnFightAgainstBadOnFace();
  EXPECT_EQ(a.CurrentHealth, 2);
  engine.scene().Destroy(a.gameObject());
  Frames(1);
  // The holder does not keep the thing alive, and reads as empty once it is destroyed.
  EXPECT_FALSE(current.CurrentBadOnFace());
  current.OnFightAgainstBadOnFace();  // logged, nothing struck
}

}  // namespace
}  // namespace game::testing
