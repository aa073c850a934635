/*
 * Checks how a skeleton instance turns shared setup data into posed bones, shown attachments, draw
 * items and bounds. Each test builds a doll, changes bones, slots or flips, and reads the result
 * back. After moving a bone or setting a flip, the tests call UpdateWorldTransform before they
 * look at positions, corners or bounds. Attachment changes get no such call, as they alter what is
 * shown and not where the bones are.
 */
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/skeleton/TestSkeletons.h"

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(SkeletonTest, WorldTransformsChainThroughParents) {
  Skeleton skeleton(test::MakeDoll());
  // Read before any UpdateWorldTransform call, so construction must already leave world transforms
  // valid: hip (0, 10) plus arm (10, 0).
  ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {10, 10});

  skeleton.FindBone("hip")->rotation = 90;
  skeleton.FindBone("hip")->scaleX = 2;
  skeleton.UpdateWorldTransform();
  // The arm sits 10 along the hip's x axis, which now points up and is twice as long.
  ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {0, 30});
}

TEST(SkeletonTest, FlipMirrorsAboutTheOrigin) {
  Skeleton skeleton(test::MakeDoll());
  skeleton.SetFlipX(true);
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {-10, 10});
  // The flip on y is added to the one on x, so (-10, 10) becomes (-10, -10) and not (10, -10).
  skeleton.SetFlipY(true);
  skeleton.UpdateWorldTransform();
  ExpectNear(skeleton.FindBone("arm")->WorldPosition(), {-10, -10});
}

TEST(SkeletonTest, SlotsAreListedInDrawOrderAndFoundByName) {
  Skeleton skeleton(test::MakeDoll());
  std::vector<std::string> names;
  for (const Slot& slot : skeleton.Slots()) names.push_back(slot.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"body", "hand", "hat"}));
  ASSERT_NE(skeleton.FindSlot("hand"), nullptr);
  // Compares addresses: the lookup must return the slot held in the list, not a copy, or edits
  // made through the pointer would be lost.
  EXPECT_EQ(skeleton.FindSlot("hand"), &skeleton.Slots()[1]);
  EXPECT_EQ(skeleton.FindSlot("Hand"), nullptr);
  EXPECT_TRUE(skeleton.FindSlot("body")->HasAttachment());
  EXPECT_FALSE(skeleton.FindSlot("hat")->HasAttachment());
}

TEST(SkeletonTest, SetAttachmentRejectsUnknownNamesAndChangesNothing) {
  struct Case {
    const char* slot;
    const char* attachment;
    bool accepted;
    const char* bodyShowsAfter;
  };
  const Case cases[] = {
      {"body", "body_2", true, "body_2"},
      {"body", "hand", false, "body_1"},    // belongs to another slot
      {"body", "nothing", false, "body_1"},
      {"nobody", "body_2", false, "body_1"},
      {"body", "", false, "body_1"},
  };
  for (const Case& c : cases) {
    // A new doll per case keeps the accepted body_2 from leaking into the rows that expect body_1.
    Skeleton skeleton(test::MakeDoll());
    EXPECT_EQ(skeleton.SetAttachment(c.slot, c.attachment), c.accepted) << c.slot << " " << c.attachment;
    EXPECT_EQ(skeleton.FindSlot("body")->Attachment()->name, c.bodyShowsAfter) << c.slot << " " << c.attachment;
  }
}

TEST(SkeletonTest, ClearAttachmentAndSetupPoseRestore) {
  Skeleton skeleton(test::MakeDoll());
  EXPECT_TRUE(skeleton.ClearAttachment("body"));
  EXPECT_FALSE(skeleton.ClearAttachment("ghost"));
  EXPECT_TRUE(skeleton.SetAttachment("hat", "hat"));
  skeleton.FindSlot("hand")->SetColor({0, 1, 0, 1});
  skeleton.FindBone("arm")->rotation = 45;

  // Slots and bones are reset separately. This call brings back body_1, empties the hat slot and
  // whitens the hand, while the arm keeps its 45 degrees until SetBonesToSetupPose.
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(skeleton.FindSlot("body")->Attachment()->name, "body_1");
  EXPECT_FALSE(skeleton.FindSlot("hat")->HasAttachment());
  EXPECT_EQ(skeleton.FindSlot("hand")->GetColor(), Color::White());
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 45);  // bones untouched

  skeleton.SetBonesToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->rotation, 0);
}

TEST(SkeletonTest, DrawItemsFollowDrawOrderWithCornersAndColours) {
  Skeleton skeleton(test::MakeDoll());
  skeleton.SetColor({0.5f, 1, 1, 1});
  skeleton.FindSlot("hand")->SetColor({1, 1, 1, 0.5f});
  skeleton.FindBone("arm")->rotation = 90;
  skeleton.UpdateWorldTransform();

  std::vector<DrawItem> items(5);  // stale content must be replaced
  skeleton.CollectDrawItems(items);
  ASSERT_EQ(items.size(), 2u);  // the hat slot is empty
  EXPECT_EQ(items[0].region, "body_1");
  EXPECT_EQ(items[0].slot, 0);
  ExpectNear(items[0].corners[0], {-10, -10});
  ExpectNear(items[0].corners[2], {10, 30});
  EXPECT_EQ(items[0].color, Color(0.5f, 1, 1, 1));

  // The hand region is 4x4 centred 2 along the arm's x axis; the arm points up from (10, 10).
  EXPECT_EQ(items[1].region, "hand");
  EXPECT_EQ(items[1].slot, 1);
  // Corner 0 starts at (2 - 2, 0 - 2) = (0, -2). A turn of 90 degrees maps (x, y) to (-y, x),
  // giving (2, 0), and adding the arm's (10, 10) gives (12, 10).
  ExpectNear(items[1].corners[0], {12, 10});   // bottom-left in region space
  ExpectNear(items[1].corners[1], {12, 14});   // bottom-right
  ExpectNear(items[1].corners[2], {8, 14});    // top-right
  ExpectNear(items[1].corners[3], {8, 10});    // top-left
  EXPECT_EQ(items[1].color, Color(0.5f, 0, 0, 0.5f));  // skeleton x slot x red region

  skeleton.SetAttachment("body", "body_2");
  // Item 0 must now describe the new attachment. body_2 sets its own region, body_alt, whereas
  // body_1 sets none and its name serves as the region.
  skeleton.CollectDrawItems(items);
  EXPECT_EQ(items[0].region, "body_alt");
}

TEST(SkeletonTest, BoundsFollowShownAttachments) {
  Skeleton skeleton(test::MakeDoll());
  auto bounds = skeleton.Bounds();
  ASSERT_TRUE(bounds.has_value());
  // Body spans (-10, -10)..(10, 30); the hand (10..14, 8..12) sticks out to the right.
  EXPECT_NEAR(bounds->xMin(), -10, 1e-4f);
  EXPECT_NEAR(bounds->yMin(), -10, 1e-4f);
  EXPECT_NEAR(bounds->xMax(), 14, 1e-4f);
  EXPECT_NEAR(bounds->yMax(), 30, 1e-4f);

  skeleton.SetAttachment("hat", "hat");  // 6x6 around (0, 50) on the root
  bounds = skeleton.Bounds();
  EXPECT_NEAR(bounds->yMax(), 53, 1e-4f);

  // The body moves up to 80..120 and takes the hand along; the hat hangs on the root and stays at
  // 47..53.
  skeleton.FindBone("hip")->y = 100;
  skeleton.UpdateWorldTransform();
  bounds = skeleton.Bounds();
  EXPECT_NEAR(bounds->yMin(), 47, 1e-4f);  // the hat is now the lowest part
  EXPECT_NEAR(bounds->yMax(), 120, 1e-4f);

  // With nothing shown the result is empty, rather than a zero-sized box at the origin.
  for (const char* slot : {"body", "hand", "hat"}) skeleton.ClearAttachment(slot);
  EXPECT_FALSE(skeleton.Bounds().has_value());
}

TEST(SkeletonTest, InstancesShareDataButNotState) {
  auto data = test::MakeDoll();
  Skeleton a(data), b(data);
  a.SetAttachment("body", "body_2");
  a.FindSlot("hand")->SetColor(Color::Blue());
  EXPECT_EQ(b.FindSlot("body")->Attachment()->name, "body_1");
  EXPECT_EQ(b.FindSlot("hand")->GetColor(), Color::White());
  // Both instances refer to one SkeletonData, so the edits made on a must be stored in the
  // instance, or b would show them too.
  EXPECT_EQ(&a.Data(), &b.Data());
}

}  // namespace
}  // namespace engine
