/*
 * Drives the ContestInfo pop-up frame by frame and samples the height of its panel to check the
 * way in, the way out and interruptions between them. Make builds the pop-up inactive with its
 * panel at rest; Show and Close then start the animations, and the tests count frames against the
 * curve durations at 60 frames a second. While the panel moves, its FitInParent has to be
 * disabled, and it must be enabled again at rest.
 */
#include <algorithm>
#include <cmath>

#include "contests/weekly/ContestInfo.h"
#include "engine/core/Scene.h"
#include "engine/ui/FitInParent.h"
#include "tests/contests/ContestFixture.h"

namespace game::testing {
namespace {

constexpr float kRestY = 30;
constexpr float kEntryY = -1500;

/// The rules pop-up with a panel that comes in from below with an overshoot and leaves downwards.
class ContestInfoTest : public ContestTest {
 protected:
  ContestInfo& Make(bool appear, bool disappear) {
    engine::GameObject& root = engine.scene().CreateGameObject("ContestInfo");
    root.SetActive(false);
    engine::GameObject& panel = engine.scene().CreateGameObject("Panel");
    panel.transform().SetParent(&root.transform(), false);
    auto& rect = panel.AddComponent<engine::RectTransform>();
    fit = &panel.AddComponent<engine::FitInParent>();
    // The resting place is set before ContestInfo is added. x is 7 so that a vertical animation
    // that also wrote x would show.
    panel.transform().SetLocalPosition({7, kRestY, 0});
    ContestInfo& info = root.AddComponent<ContestInfo>();
    info.panelTransformToAnimate = &rect;
    info.isNeedAppearingAnimation = appear;
    info.appearingAnimationCurve.Direction = AnimationAxisDirection::VERTICAL;
    info.appearingAnimationCurve.Duration = 0.5f;
    // The values are not positions by themselves: the curve ends at 0 while the panel ends at
    // kRestY, 30.
    info.appearingAnimationCurve.Vertical = engine::AnimationCurve({{0, kEntryY}, {0.3f, 90}, {1, 0}});
    info.isNeedDisappearingAnimation = disappear;
    info.disappearingAnimationCurve.Direction = AnimationAxisDirection::VERTICAL;
    info.disappearingAnimationCurve.Duration = 0.25f;
    info.disappearingAnimationCurve.Vertical = engine::AnimationCurve({{0, 0}, {0.5f, 80}, {1, 0}});
    panelTransform = &panel.transform();
    return info;
  }
  float Y() const { return panelTransform->localPosition().y; }
  /// Frames until `done` holds (at most `most`).
  int FramesUntil(const std::function<bool()>& done, int most = 120) {
    // Checked before the first frame and after each one, so a condition that records the lowest
    // and highest height sees every step. On a timeout it returns most, which the callers' frame
    // checks reject.
    int n = 0;
    while (!done() && n < most) {
      Frames(1);
      ++n;
    }
    return n;
  }

  engine::FitInParent* fit = nullptr;
  engine::Transform* panelTransform = nullptr;
};

TEST_F(ContestInfoTest, ThePanelComesInFromTheCurvesStartPastItsRestAndSettlesThere) {
  ContestInfo& info = Make(true, true);
  info.Show();
  EXPECT_TRUE(info.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(info.RestingPosition().y, kRestY);
  float lowest = Y();
  float highest = Y();
  bool heldWhileMoving = true;
  const int frames = FramesUntil([&] {
    lowest = std::min(lowest, Y());
    highest = std::max(highest, Y());
    if (std::fabs(Y() - kRestY) > 1e-3f) heldWhileMoving = heldWhileMoving && !fit->enabled();
    // The overshoot carries the panel through its resting height on the way, so height alone does
    // not prove arrival; the re-enabled fit does.
    return std::fabs(Y() - kRestY) < 1e-3f && fit->enabled();
  });
  EXPECT_LE(lowest, kEntryY + 100) << "it starts from below the screen";
  EXPECT_GE(highest, 80) << "it overshoots its resting place on the way";
  EXPECT_NEAR(frames, 30, 3) << "half a second at 60 frames a second";
  EXPECT_TRUE(heldWhileMoving) << "the panel's fit to the screen would shrink it while it moves";
  EXPECT_FLOAT_EQ(panelTransform->localPosition().x, 7) << "an axis the curve does not drive stays";
  Frames(10);
  EXPECT_FLOAT_EQ(Y(), kRestY);
}

TEST_F(ContestInfoTest, ClosingSendsThePanelBackTheWayItCameAndSwitchesThePopUpOffAtTheEnd) {
  ContestInfo& info = Make(true, true);
  info.Show();
  // 40 frames are more than the 30 the way in takes.
  Frames(40);
  ASSERT_FLOAT_EQ(Y(), kRestY);
  info.Close();
  EXPECT_TRUE(info.IsLeaving());
  EXPECT_TRUE(info.gameObject().activeSelf()) << "it stays on while the panel leaves";
  Frames(7);
  // A second close half-way starts nothing new: the pop-up goes off when the first way out ends.
  info.Close();
  float lowest = Y();
  const int more = FramesUntil([&] {
    lowest = std::min(lowest, Y());
    return !info.gameObject().activeSelf();
  });
  // 15 frames make a quarter of a second. Had the second close started over, the sum would be
  // about 7 + 15 = 22.
  EXPECT_NEAR(7 + more, 15, 2) << "a quarter of a second from the first close";
  EXPECT_NEAR(lowest, kEntryY, 1) << "it leaves for where it came in from";
  EXPECT_FALSE(info.IsLeaving());

  // Shown again, it comes in anew.
  info.Show();
  Frames(40);
  EXPECT_FLOAT_EQ(Y(), kRestY);
  EXPECT_TRUE(fit->enabled());
}

TEST_F(ContestInfoTest, ShownAgainWhileItLeavesItStaysAndComesBackToRest) {
  ContestInfo& info = Make(true, true);
  info.Show();
  Frames(40);
  info.Close();
  // 5 of the 15 leaving frames. The 60 after Show outlast both the rest of the way out and a full
  // way in, so a late switch-off would be caught.
  Frames(5);
  info.Show();
  Frames(60);
  EXPECT_TRUE(info.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Y(), kRestY);
  EXPECT_TRUE(fit->enabled());
}

TEST_F(ContestInfoTest, WithoutAnimationsItOpensAtRestAndClosesAtOnce) {
  ContestInfo& info = Make(false, false);
  info.Show();
  EXPECT_TRUE(info.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Y(), kRestY);
  Frames(3);
  EXPECT_FLOAT_EQ(Y(), kRestY);
  info.Close();
  // No frame has run since Close, so the switch-off must happen inside the call.
  EXPECT_FALSE(info.gameObject().activeSelf());
  EXPECT_FALSE(info.IsLeaving());
}

}  // namespace
}  // namespace game::testing
