/*
 * Checks the cream jar, its icon on the table and the cotton pad. SetUp builds a slot at y -8
 * whose return point holds the jar. A drag runs through ToolsMover as SetEntity, OnBeginDrag,
 * OnDrag and OnEndDrag on the icon, and moves the tool the icon refers to. Meeting a spot with the
 * jar starts a timed fight; the tests that call FightAgainst themselves must first set the current
 * bad thing on the face, since that is what gets struck.
 */
#include <gtest/gtest.h>

#include "care/CreamTools.h"
#include "tests/care/CareFixture.h"
#include "tests/care/ToolTestParts.h"

namespace game::testing {
namespace {

class CreamTools : public CareFixture {
 protected:
  void SetUp() override {
    CareFixture::SetUp();
    EventBus::Subscribe(&selected);
    EventBus::Subscribe(&mover);
    EventBus::Subscribe(&finder);
    engine::Scene& scene = engine.scene();
    engine::GameObject& slot = scene.CreateGameObject("creamSlot");
    slot.transform().SetPosition({0, -8, 0});
    point = &scene.CreateGameObject("point", &slot.transform());
    engine::GameObject& root = scene.CreateGameObject("cream", &point->transform());
    // Inactive while it is put together, so that activating it below finds the picture, drop point
    // and drop already set.
    root.SetActive(false);
    engine::GameObject& picture = scene.CreateGameObject("picture", &root.transform());
    auto& pictureRenderer = picture.AddComponent<engine::SpriteRenderer>();
    pictureRenderer.sprite = SquareSprite(50);
    engine::GameObject& dropPoint = scene.CreateGameObject("dropPoint", &picture.transform());
    dropPoint.transform().SetLocalPosition({0, -0.5f, 0});
    engine::GameObject& dropObject = scene.CreateGameObject("drop", &root.transform());
    dropObject.SetActive(false);
    auto& drop = dropObject.AddComponent<DropOfCream>();
    drop.spriteRenderer = &dropObject.AddComponent<engine::SpriteRenderer>();
    cream = &root.AddComponent<CreamActive>();
    cream->spriteRenderer = &pictureRenderer;
    cream->pointForDropCream = &dropPoint;
    cream->dropOfCream = &drop;
    root.SetActive(true);
    icon = &scene.CreateGameObject("icon", &slot.transform()).AddComponent<CreamOnTable>();
    icon->ToolActive = cream;
    icon->PointToReturn = point;
    Frames(1);
  }

  CurrentSelectedTool selected;
  ToolsMover mover{ToolsMoverData{}, selected};
  FounderBadEntity finder;
  engine::GameObject* point = nullptr;
  CreamActive* cream = nullptr;
  CreamOnTable* icon = nullptr;
};

TEST_F(CreamTools, TheJarRestsTiltedAndItsDropPointIsItsHitPoint) {
  EXPECT_NEAR(cream->transform().localEulerAngles().z, 63, 1e-3);
  EXPECT_NEAR(cream->OffsetForPoint.y, -0.5f, 1e-3);
}

TEST_F(CreamTools, OneFightDropsThreeTimesHalfASecondApartAndTakesTwoPointThreeSeconds) {
  Acne& spot = Spawn<Acne>(0, 0);
  Frames(1);
  // Without a drag, the test itself must name the spot met and the tool in hand.
  current.SetCurrentBadOnFace(&spot);
  selected.SetLastToolDragging(cream);
  cream->FightAgainst(spot.Position());
  ASSERT_TRUE(cream->IsFightNow);
  // Rise 0.4 s, then a strike at the end of each 0.5 s drop.
  Seconds(0.85);
  EXPECT_EQ(spot.CurrentHealth, 3);
  // Strikes fall at 0.9, 1.4 and 1.9 s, and a last 0.4 s ends the fight at 2.3 s; the checks stand
  // at 0.85, 0.95, 1.45, 1.95 and 2.35 s.
  Seconds(0.1);
  EXPECT_EQ(spot.CurrentHealth, 2);
  // A meeting during the fight starts nothing; the next strikes still go to the spot met first.
  Acne& other = Spawn<Acne>(4, 0);
  current.SetCurrentBadOnFace(&other);
  cream->FightAgainst(other.Position());
  Seconds(0.5);
  EXPECT_EQ(spot.CurrentHealth, 1);
  EXPECT_EQ(other.CurrentHealth, 3);
  Seconds(0.5);
  EXPECT_EQ(spot.CurrentHealth, 0);
  EXPECT_TRUE(cream->IsFightNow);
  Seconds(0.4);
  EXPECT_FALSE(cream->IsFightNow);
  const engine::Vec3 local = cream->spriteRenderer->transform().localPosition();
  EXPECT_NEAR(local.x, 0, 1e-5);
  EXPECT_NEAR(local.y, 0, 1e-5);
}

TEST_F(CreamTools, ReleasingDuringAFightLetsTheDropsFallBeforeTheJarGoesBack) {
  Acne& spot = Spawn<Acne>(0, 0);
  Frames(1);
  EntityBehaviour* moving = nullptr;
  mover.SetEntity(icon, moving);
  mover.OnBeginDrag({});
  EXPECT_NEAR(cream->transform().localEulerAngles().z, 0, 1e-3);
  // Read once the jar is upright. OnDrag takes a step, not a place, so -at leads to the origin and
  // the extra 0.5 makes up for the drop point hanging 0.5 below the picture.
  const engine::Vec3 at = cream->transform().position();
  mover.OnDrag({-at.x, -at.y + 0.5f, 0});  // the drop point onto the spot
  mover.OnDrag({0.01f, 0, 0});
  ASSERT_TRUE(cream->IsFightNow);
  mover.OnEndDrag({0, 0, 0});
  // The fight lasts 2.3 s, so after 1 s the jar is marked as returning but is still held up by its
  // drops.
  Seconds(1);
  EXPECT_TRUE(cream->IsMovingToPlace);
  EXPECT_GT(cream->transform().position().y, -7);
  Seconds(4);
  EXPECT_EQ(spot.CurrentHealth, 0);
  EXPECT_NEAR(cream->transform().position().y, -8, 1e-3);
  EXPECT_NEAR(cream->transform().localEulerAngles().z, 63, 1e-2);
}

TEST_F(CreamTools, TheIconHidesAndTakesNoInputUntilItsToolIsBack) {
  // SetUp gives the icon neither box nor picture, so they are added here for it to switch.
  auto& box = icon->gameObject().AddComponent<engine::BoxCollider2D>();
  icon->boxCollider2D = &box;
  auto& iconPicture = icon->gameObject().AddComponent<engine::SpriteRenderer>();
  icon->toolOnTableRenderer = &iconPicture;
  EntityBehaviour* moving = nullptr;
  mover.SetEntity(icon, moving);
  mover.OnBeginDrag({});
  Frames(1);
  EXPECT_FALSE(iconPicture.enabled());
  EXPECT_FALSE(box.enabled());
  mover.OnDrag({1, 1, 0});
  mover.OnEndDrag({});
  Seconds(2);
  EXPECT_TRUE(iconPicture.enabled());
  EXPECT_TRUE(box.enabled());
  // The icon and the tool swap: once the icon shows again, the tool's picture is off.
  EXPECT_FALSE(cream->spriteRenderer->enabled());
}

TEST_F(CreamTools, ATapBouncesTheToolWhileTheIconIsHidden) {
  auto& iconPicture = icon->gameObject().AddComponent<engine::SpriteRenderer>();
  icon->toolOnTableRenderer = &iconPicture;
  engine::PointerEventData tap;
  icon->OnPointerClick(tap);
  icon->OnPointerClick(tap);  // a second tap during the bounce does nothing more
  Seconds(0.5);
  EXPECT_FALSE(iconPicture.enabled());
  // Half a second in, the tool is about 2 units over its return point; by 1.1 s it is down again.
  EXPECT_NEAR(cream->transform().localPosition().y, 2, 0.05f);
  Seconds(0.6);
  EXPECT_TRUE(iconPicture.enabled());
  EXPECT_NEAR(cream->transform().localPosition().y, 0, 1e-4);
}

TEST_F(CreamTools, TheCottonPadStrikesOncePerMeeting) {
  Dirt& dirt = Spawn<Dirt>(0, 0);
  Frames(1);
  engine::GameObject& padObject = engine.scene().CreateGameObject("pad", &point->transform());
  CottonActive& pad = padObject.AddComponent<CottonActive>();
  current.SetCurrentBadOnFace(&dirt);
  // No time passes before the check, so the strike lands within the call; the target is the
  // current spot, not the empty point passed in.
  pad.FightAgainst({});
  EXPECT_EQ(dirt.CurrentHealth, 2);
}

}  // namespace
}  // namespace game::testing
