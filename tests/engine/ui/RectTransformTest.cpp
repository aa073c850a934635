/*
 * Checks how a rectangle is placed from its anchors, pivot, size and position, and how it follows
 * its parent. A plain scene with one parent and one child is enough, since only numbers are
 * compared and nothing is drawn. The tests write layout values through the setters and read the
 * outcome back as a local rectangle, a local position or world corners. Others go the opposite
 * way, from a moved transform to the layout values, or copy the object. The last test covers a
 * component that scales a panel down to fit its parent.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/FitInParent.h"

namespace engine {
namespace {

// A 400 x 200 parent with its pivot at the centre: its own space runs from (-200, -100) to (200, 100).
class RectTransformTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so changes to the parent or child do not leak
  // into the next one. The raw pointers refer to components of `scene` and are valid only while it
  // holds them.
  void SetUp() override {
    GameObject& p = scene.CreateGameObject("parent");
    parent = &p.AddComponent<RectTransform>();
    parent->SetSizeDelta({400, 200});
    GameObject& c = scene.CreateGameObject("child", &p.transform());
    child = &c.AddComponent<RectTransform>();
  }
  Scene scene;
  RectTransform* parent = nullptr;
  RectTransform* child = nullptr;
};

// Width is the parent's width times the anchor span, plus sizeDelta.x; height works the same way.
// The pivot then sits at anchoredPosition from the matching point between the anchors. For
// "stretch with a moved pivot" that is 400 - 20 = 380 wide, with its left edge at -200 + 10 =
// -190.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedInParent;  // the child's rectangle in the parent's space
};

TEST_F(RectTransformTest, AnchorsPivotAndStretchPlaceTheRectangleInItsParent) {
  const LayoutCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
      {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, {-20, -35, 100, 50}},
      {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80, 100, 50}},
      {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {95, 45, 100, 50}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
      {"stretch with a 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-180, -80, 360, 160}},
      {"horizontal stretch along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
      {"stretch with a moved pivot", {0, 0}, {1, 1}, {0, 0}, {10, 0}, {-20, 0}, {-190, -100, 380, 200}},
      {"anchors spanning the right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200}},
  };
  // One child serves all cases, so each case must set every layout value or it would inherit one
  // from the case before.
  for (const LayoutCase& c : cases) {
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    // Written last, so that nothing the earlier setters do to the position can reach the check.
    child->SetAnchoredPosition(c.anchoredPosition);
    const Rect r = child->rect();
    const Vec3 local = child->transform().localPosition();
    // The local position is where the pivot lies in the parent, and rect() is measured from that
    // pivot, so their sum is the bottom-left corner. For the top-right case: (195, 95) + (-100,
    // -50) = (95, 45).
    const Rect inParent{local.x + r.x, local.y + r.y, r.width, r.height};
    EXPECT_NEAR(inParent.x, c.expectedInParent.x, 1e-3f) << c.name;
    EXPECT_NEAR(inParent.y, c.expectedInParent.y, 1e-3f) << c.name;
    EXPECT_NEAR(inParent.width, c.expectedInParent.width, 1e-3f) << c.name;
    EXPECT_NEAR(inParent.height, c.expectedInParent.height, 1e-3f) << c.name;
  }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSizeAndRaisesTheSizeHook) {
  child->SetAnchors({0, 0}, {1, 1});
  child->SetSizeDelta({0, 0});
  int changes = 0;
  // Added after the child's own set-up, so only changes caused by the parent are counted.
  child->dimensionsChanged.AddListener([&] { ++changes; });
  parent->SetSizeDelta({600, 300});
  EXPECT_FLOAT_EQ(child->width(), 600);
  EXPECT_FLOAT_EQ(child->height(), 300);
  // Width and height both changed, yet one resize of the parent raises the hook once.
  EXPECT_EQ(changes, 1);
  parent->SetAnchoredPosition({50, 0});  // moving is no resize
  EXPECT_EQ(changes, 1);
}

TEST_F(RectTransformTest, WorldCornersFollowParentPositionAndScale) {
  parent->transform().SetLocalScale({2, 2, 1});
  parent->SetAnchoredPosition({1000, 500});
  child->SetAnchors({0, 0}, {0, 0});
  child->SetPivot({0, 0});
  child->SetSizeDelta({10, 20});
  child->SetAnchoredPosition({0, 0});
  // Corners run clockwise from the bottom-left. The parent's scale doubles the child's 10 by 20 to
  // 20 by 40 in the world, which gives the 620 and 340 below.
  const auto corners = child->GetWorldCorners();
  // Parent's bottom-left is (-200, -100) locally, at 2x scale around (1000, 500).
  EXPECT_EQ(corners[0], (Vec3{600, 300, 0}));   // bottom-left
  EXPECT_EQ(corners[1], (Vec3{600, 340, 0}));   // top-left
  EXPECT_EQ(corners[2], (Vec3{620, 340, 0}));   // top-right
  EXPECT_EQ(corners[3], (Vec3{620, 300, 0}));   // bottom-right
}

TEST_F(RectTransformTest, LocalPositionSetByOtherCodeIsReadBackAsAnchoredPosition) {
  child->SetAnchoredPosition({10, 10});
  // Moves the transform behind the layout's back. The same x and y come back as the anchored
  // position because the anchor point lies at the parent's centre, the origin of its space. The z
  // value has no place in a Vec2, so it must be kept separately through the re-layout.
  child->transform().SetLocalPosition({40, -20, 3});
  EXPECT_EQ(child->anchoredPosition(), (Vec2{40, -20}));
  // The change survives a re-layout by the parent.
  parent->SetSizeDelta({500, 200});
  EXPECT_EQ(child->anchoredPosition(), (Vec2{40, -20}));
  EXPECT_FLOAT_EQ(child->transform().localPosition().z, 3);
}

TEST_F(RectTransformTest, InsetFromParentEdgesPinsTheRectangle) {
  child->SetPivot({0.5f, 0.5f});
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 50);
  // Each call sets one axis and must leave the other alone: this one must not undo the left inset.
  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
  // The parent is unmoved and unscaled, so world corners equal positions in its space. Corners 1
  // and 3 are opposite, so together they cover all four edges.
  const auto corners = child->GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[1].x, -190);  // 10 from the left edge at -200
  EXPECT_FLOAT_EQ(corners[1].y, 95);    // 5 below the top edge at 100
  EXPECT_FLOAT_EQ(corners[3].x, -140);
  EXPECT_FLOAT_EQ(corners[3].y, 75);
}

TEST_F(RectTransformTest, CloneKeepsTheLayoutValues) {
  child->SetAnchors({0.2f, 0.3f}, {0.4f, 0.5f});
  child->SetSizeDelta({7, 9});
  child->SetAnchoredPosition({3, 4});
  // Placed under the same parent, because equal layout values give an equal local position only
  // with the same parent rectangle.
  GameObject& copy = scene.Instantiate(child->gameObject(), &parent->transform());
  auto* rt = copy.GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchorMin(), (Vec2{0.2f, 0.3f}));
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{3, 4}));
  EXPECT_EQ(rt->rect(), child->rect());
  EXPECT_EQ(rt->transform().localPosition(), child->transform().localPosition());
}

// A panel keeps whole inside its parent: shrunk evenly for the tighter direction, never grown, the
// room for an off-centre place counted, and grown back when the parent is large again.
TEST_F(RectTransformTest, AFittedPanelShrinksEvenlyToStayWholeAndNeverGrows) {
  // The expected scale is the smaller of both axes' (parent size - 2 * |position| - 40) / panel
  // size, and at most 1. The offset counts twice because the panel shrinks around its centre.
  // "Placed below the centre" gives (1440 - 200 - 40) / 1240, about 0.968, while its width would
  // allow more than 1.
  struct Case {
    const char* name;
    Vec2 parentSize, panelSize, position;
    float expectedScale;
  };
  const Case cases[] = {
      {"fits already", {1080, 1920}, {940, 1200}, {0, 0}, 1.0f},
      {"a landscape window: the height decides", {1080, 607.5f}, {940, 1200}, {0, 0}, (607.5f - 40) / 1200},
      {"a narrow parent: the width decides", {500, 1920}, {940, 1200}, {0, 0}, (500.0f - 40) / 940},
      {"placed below the centre", {1080, 1440}, {880, 1240}, {0, -100}, (1440.0f - 200 - 40) / 1240},
      {"an exact fit with its margins", {980, 1240}, {940, 1200}, {0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    parent->SetSizeDelta(c.parentSize);
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    child->SetSizeDelta(c.panelSize);
    child->SetAnchoredPosition(c.position);
    auto& fit = child->gameObject().GetOrAddComponent<FitInParent>();
    // The child still has the scale of the previous case here. The result must come from the
    // sizes, not from multiplying that scale: the last case has to return from about 0.968 to 1.
    fit.Apply();
    EXPECT_NEAR(child->transform().localScale().x, c.expectedScale, 1e-4f) << c.name;
    EXPECT_NEAR(child->transform().localScale().y, c.expectedScale, 1e-4f) << c.name;
    // The corners in the parent's space stay inside it.
    const float halfW = c.panelSize.x / 2 * child->transform().localScale().x;
    // The position is taken as the panel's centre, so distance plus half the size reaches the
    // farther edge. Below the centre that is 100 + 600 = 700, within the parent's 720.
    const float halfH = c.panelSize.y / 2 * child->transform().localScale().y;
    EXPECT_LE(std::abs(c.position.x) + halfW, c.parentSize.x / 2 + 1e-3f) << c.name;
    EXPECT_LE(std::abs(c.position.y) + halfH, c.parentSize.y / 2 + 1e-3f) << c.name;
  }
}

}  // namespace
}  // namespace engine
