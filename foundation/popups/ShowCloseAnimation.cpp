/*
 * Fits designer-drawn curves to a start and an end vector, then plays them on a transform frame by
 * frame. The settings methods rebuild the curves inside a TwoAxisAnimationCurve and have to run
 * before a routine starts, because each routine works on its own copy of the struct. The three
 * public routines differ only in the read and write functions they hand to the shared Drive loop,
 * which adds up frame time, samples the curves and writes the result until the duration is reached
 * or the object is gone.
 */
#include "foundation/popups/ShowCloseAnimation.h"

#include <cmath>

#include "engine/async/FrameWait.h"
#include "engine/async/Scheduler.h"
#include "engine/core/GameObject.h"

namespace game {

// With 5 keys and a Duration of 2, the middle keys land at 0.5, 1.0 and 1.5 and the last at 2,
// while the middle values stay as drawn. A curve with a single key takes only the first-key
// branch, so n - 1 is never a zero divisor.
void TwoAxisAnimationCurve::SetAnimationCurveSettings(engine::AnimationCurve& curve, float startVal, float endVal,
                                                      bool isDisappear) const {
  const int n = curve.Length();
  if (n == 0) return;
  // Every key is placed from the keys as drawn, then the curve is rebuilt at once: moving keys one by
  // one would re-sort the curve under the loop and retime the wrong keys.
  engine::AnimationCurveData data;
  // The new curve is built from this data alone, so the wrap modes must be carried over with the
  // keys.
  data.preWrapMode = curve.PreWrapMode();
  data.postWrapMode = curve.PostWrapMode();
  data.keys = curve.Keys();
  for (int i = 0; i < n; ++i) {
    engine::Keyframe& key = data.keys[static_cast<size_t>(i)];  // tangents stay as drawn
    if (i == 0) {
      if (isDisappear) key.value = startVal;
    } else if (i == n - 1) {
      key.time = Duration;
      key.value = endVal;
    } else {
      key.time = std::fabs(static_cast<float>(i) / static_cast<float>(n - 1)) * Duration;
    }
  }
  curve = engine::AnimationCurve(std::move(data));
}

void TwoAxisAnimationCurve::SetAnimationCurveKeyFramesSettins(engine::Vec3 startValue, engine::Vec3 endValue,
                                                              bool isDisappear) {
  switch (Direction) {
    case AnimationAxisDirection::HORIZONTAL:
      SetAnimationCurveSettings(Horizontal, startValue.x, endValue.x, isDisappear);
      break;
    case AnimationAxisDirection::VERTICAL:
      SetAnimationCurveSettings(Vertical, startValue.y, endValue.y, isDisappear);
      break;
    case AnimationAxisDirection::BOTH:
      SetAnimationCurveSettings(Horizontal, startValue.x, endValue.x, isDisappear);
      SetAnimationCurveSettings(Vertical, startValue.y, endValue.y, isDisappear);
      break;
  }
}

namespace {
bool DrivesX(AnimationAxisDirection d) { return d == AnimationAxisDirection::HORIZONTAL || d == AnimationAxisDirection::BOTH; }
bool DrivesY(AnimationAxisDirection d) { return d == AnimationAxisDirection::VERTICAL || d == AnimationAxisDirection::BOTH; }
// An empty curve has no front key to read, so the caller's own component is kept.
float FirstValue(const engine::AnimationCurve& c, float fallback) { return c.Length() > 0 ? c.Keys().front().value : fallback; }
}  // namespace

engine::Vec3 TwoAxisAnimationCurve::GetStartValue(engine::Vec3 defaultValue) const {
  engine::Vec3 v = defaultValue;
  if (DrivesX(Direction)) v.x = FirstValue(Horizontal, v.x);
  if (DrivesY(Direction)) v.y = FirstValue(Vertical, v.y);
  return v;
}

engine::Vec3 TwoAxisAnimationCurve::GetVectorByTime(float time, engine::Vec3 defaultVector) const {
  engine::Vec3 v = defaultVector;
  if (DrivesX(Direction)) v.x = Horizontal.Evaluate(time);
  if (DrivesY(Direction)) v.y = Vertical.Evaluate(time);
  return v;
}

namespace {

using Read = engine::Vec3 (*)(const engine::Transform&);
using Write = void (*)(engine::Transform&, engine::Vec3);

// The curve and the callbacks are taken by value so that they live in the coroutine across frames,
// whatever becomes of the caller's copies.
engine::Task<void> Drive(IHaveShowCloseAnimation::Action before, engine::Transform& target,
                         TwoAxisAnimationCurve curve, IHaveShowCloseAnimation::Action end, Read read, Write write) {
  engine::Ref<engine::GameObject> object = &target.gameObject();
  if (before) before();
  float elapsed = 0;
  // Tested again after each wait, before the target is touched: the target is a plain reference
  // and must not be used once its object is destroyed. The end action runs in that case too.
  while (object.Get() != nullptr) {
    elapsed += engine::Scheduler::Current()->DeltaTime();
    // The target is read anew each frame, so components the direction does not drive keep whatever
    // value they have at that moment.
    write(target, curve.GetVectorByTime(elapsed, read(target)));
    // Tested after the write, so a Duration of 0 still gives one write. With frames of 0.4 and a
    // Duration of 1, the samples fall at 0.4, 0.8 and 1.2; past the last key the curve's wrap mode
    // decides the value.
    if (elapsed >= curve.Duration) break;
    co_await engine::NextFrame();
  }
  if (end) end();
}

}  // namespace

engine::Task<void> IHaveShowCloseAnimation::StartPositionAnimationCo(Action before, engine::Transform& target,
                                                                     TwoAxisAnimationCurve curve, Action end) {
  return Drive(std::move(before), target, std::move(curve), std::move(end),
               [](const engine::Transform& t) { return t.localPosition(); },
               [](engine::Transform& t, engine::Vec3 v) { t.SetLocalPosition(v); });
}

engine::Task<void> IHaveShowCloseAnimation::StartRotationAnimationCo(Action before, engine::Transform& target,
                                                                     TwoAxisAnimationCurve curve, Action end) {
  // Angles are read in degrees made positive (0 to 360) and written back as degrees.
  return Drive(std::move(before), target, std::move(curve), std::move(end),
               [](const engine::Transform& t) { return t.localEulerAngles(); },
               [](engine::Transform& t, engine::Vec3 v) { t.SetLocalEulerAngles(v); });
}

engine::Task<void> IHaveShowCloseAnimation::StartScaleAnimationCo(Action before, engine::Transform& target,
                                                                  TwoAxisAnimationCurve curve, Action end) {
  return Drive(std::move(before), target, std::move(curve), std::move(end),
               [](const engine::Transform& t) { return t.localScale(); },
               [](engine::Transform& t, engine::Vec3 v) { t.SetLocalScale(v); });
}

}  // namespace game
