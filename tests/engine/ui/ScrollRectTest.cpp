/*
 * Drives a scroll view by hand: the tests call its drag handlers and its time step directly, so no
 * event system or real clock is involved. A drag feeds pointer positions and steps in turn, and
 * further steps after the release let inertia or the edge spring act. The outcome is read from the
 * content's anchored position, the velocity and the normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine {
namespace {

// A 100 x 100 viewport at (50, 50) over a 100 x 400 column of content, its top at the viewport's top.
class ScrollRectTest : public UiFixture {
 protected:
  // The base class goes first because AddRect needs its canvas.
  void SetUp() override {
    UiFixture::SetUp();
    view = &AddRect("viewport", {50, 50, 100, 100});
    scroll = &view->gameObject().AddComponent<ScrollRect>();
    content = &AddRect("content", {0, 0, 100, 400}, view);
    // With anchor and pivot both at the top-left, anchoredPosition.y says how far the content has
    // moved up: 0 shows its top, and 400 - 100 = 300 shows its bottom.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
  }
  // Plays a whole drag in the order press, begin, moves, end. The handlers are called directly, so
  // toY may lie far outside the viewport. `steps` must be at least 1 for the content to move.
  void Drag(float fromY, float toY, int steps, float dt) {
    PointerEventData e;
    e.position = {100, fromY};
    scroll->OnInitializePotentialDrag(e);
    scroll->OnBeginDrag(e);
    for (int i = 1; i <= steps; ++i) {
      e.position = {100, fromY + (toY - fromY) * i / steps};
      scroll->OnDrag(e);
      // Time passes after each move, which lets the scroll view measure a release speed.
      scroll->Step(dt);
    }
    scroll->OnEndDrag(e);
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheScrollableRange) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "top shown";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300) << "moved up by the hidden 300";
  // The position runs from 1 at the top to 0 at the bottom, so y = (1 - 0.5) * 300 = 150.
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 150);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentAndInertiaDecaysAfterRelease) {
  std::vector<Vec2> reported;
  scroll->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p); });
  Drag(60, 120, 6, 1.0f / 60);  // 60 units up in a tenth of a second
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 60);
  EXPECT_EQ(content->anchoredPosition().x, 0) << "the horizontal axis is locked";
  const float speed = scroll->velocity().y;
  EXPECT_GT(speed, 100) << "release speed measured during the drag";
  float previousSpeed = speed;
  float previousY = content->anchoredPosition().y;
  // Thirty steps of 1/60 make half a second, hence the exponent 0.5 below: about 0.37 of the
  // release speed is left.
  for (int frame = 0; frame < 30; ++frame) {
    scroll->Step(1.0f / 60);
    EXPECT_LT(scroll->velocity().y, previousSpeed + 1e-3f);
    EXPECT_GE(content->anchoredPosition().y, previousY) << "coasts on in the same direction";
    previousSpeed = scroll->velocity().y;
    previousY = content->anchoredPosition().y;
  }
  // After one second the speed is the deceleration rate's share of the release speed.
  EXPECT_NEAR(scroll->velocity().y, speed * std::pow(0.135f, 0.5f), speed * 0.02f);
  // Ten more seconds. The check wants exactly zero, which a speed that only shrinks by a factor
  // would not have reached by then.
  for (int frame = 0; frame < 600; ++frame) scroll->Step(1.0f / 60);
  EXPECT_EQ(scroll->velocity().y, 0) << "comes to rest";
  EXPECT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().y, scroll->verticalNormalizedPosition(), 1e-5f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(60, 140, 4, 1.0f / 60);
  for (int frame = 0; frame < 300; ++frame) scroll->Step(1.0f / 60);
  EXPECT_LE(content->anchoredPosition().y, 300 + 1e-3f);
  // Fling it hard past the bottom end.
  scroll->SetVelocity({0, 100000});
  // At this speed one step would cover about 1667 units, far more than the whole range. The edge
  // must stop the content and also clear the speed.
  scroll->Step(1.0f / 60);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
  EXPECT_EQ(scroll->velocity().y, 0);
  // Dragging past the top is stopped at once.
  Drag(140, -400, 4, 1.0f / 60);
  // The drag went 540 down from 300, which would end at -240 without the clamp.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheEdgeSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  // Without inertia, only the spring can move the content after the release.
  scroll->inertia = false;
  Drag(140, 40, 5, 1.0f / 60);  // pull the top edge down by 100
  const float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100) << "the rubber band gives less than the finger moved";
  // Two seconds for the spring; it is given a small tolerance rather than an exact 0.
  for (int frame = 0; frame < 120; ++frame) scroll->Step(1.0f / 60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

}  // namespace
}  // namespace engine
