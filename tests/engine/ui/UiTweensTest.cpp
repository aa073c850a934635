/*
 * Runs the UI tween shortcuts on real components with time fed in by hand, and checks values half
 * way, at the end and after the target is gone. The shortcuts take no manager, so the fixture
 * makes its own one current through a scope and then steps it. Linear easing keeps the expected
 * values plain fractions of the way.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

class UiTweensTest : public UiFixture {
 protected:
  TweenManager tweens;
  // Declared after the manager so that the scope ends before the manager is destroyed.
  TweenManager::Scope scope{tweens};
  // Makes the given number of separate steps, not one long one, with the same dt for both time
  // arguments.
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) tweens.Step(dt, dt);
  }
};

TEST_F(UiTweensTest, ShortcutsDriveTheirTargets) {
  Image& image = AddImage("image", {0, 0, 10, 10}, Color::White());
  RectTransform& rt = image.rectTransform();
  auto& group = rt.gameObject().AddComponent<CanvasGroup>();
  UiTweens::AnchorPos(rt, {100, 50}, 1.0f).SetEase(Ease::Linear);
  UiTweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
  UiTweens::Fade(group, 0.5f, 1.0f).SetEase(Ease::Linear);
  UiTweens::Scale(rt.transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
  // Half of a one-second linear tween: position 0 to 100 gives 50, group alpha 1 to 0.5 gives
  // 0.75, scale 1 to 2 gives 1.5.
  Step(0.5f);
  EXPECT_NEAR(rt.anchoredPosition().x, 50, 1e-3f);
  EXPECT_NEAR(rt.anchoredPosition().y, 25, 1e-3f);
  EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(image.color.r, 1) << "a fade leaves the colour";
  EXPECT_NEAR(group.alpha, 0.75f, 1e-4f);
  EXPECT_NEAR(rt.transform().localScale().x, 1.5f, 1e-4f);
  // The total of 1.1 s overshoots the duration, yet the values must be exactly the targets, hence
  // the exact comparisons.
  Step(0.6f);
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{100, 50}));
  EXPECT_EQ(image.color.a, 0.0f);
}

TEST_F(UiTweensTest, SliderValueSnapsToWholeNumbersWhenAsked) {
  Slider& slider = AddRect("slider", {0, 0, 100, 10}).gameObject().AddComponent<Slider>();
  slider.SetMaxValue(10);
  std::vector<float> seen;
  // Added after the range is set, so only changes made by the tween are counted.
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  UiTweens::Value(slider, 10, 1.0f, true).SetEase(Ease::Linear);
  // Each step moves the unrounded value by 0.5, so about every second step gives no new whole
  // number and must not raise the event.
  for (int i = 0; i < 20; ++i) {
    Step(0.05f);
    EXPECT_EQ(slider.value(), std::round(slider.value()));
  }
  EXPECT_EQ(slider.value(), 10);
  EXPECT_EQ(seen.size(), 10u) << "one change per whole number";
}

TEST_F(UiTweensTest, TweensStopWhenTheirTargetIsDestroyed) {
  Image& image = AddImage("image", {0, 0, 10, 10}, Color::White());
  RectTransform& rt = image.rectTransform();
  int updates = 0;
  TweenHandle move = UiTweens::AnchorPosX(rt, 100, 1.0f).OnUpdate([&] { ++updates; });
  TweenHandle fade = UiTweens::Fade(image, 0, 1.0f);
  TweenHandle scale = UiTweens::Scale(rt.transform(), 3.0f, 1.0f);
  Step(0.1f);
  ASSERT_EQ(updates, 1);
  // A handle held elsewhere (a screen keeping its image) must not keep the tweens going.
  Ref<Image> held(&image);
  Destroy(image.gameObject());
  // Destroy() alone leaves the object waiting in the queue; processing the queue completes it
  // before the tweens are stepped again.
  scene.ProcessDestroyQueue();
  Step(0.1f, 3);
  EXPECT_EQ(updates, 1) << "no step after the target died";
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(move.IsCompleted()) << "killed, not completed";
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // The Ref still exists but tests false once its object is destroyed.
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace engine
