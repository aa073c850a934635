#pragma once
// Show and close animations of pop-up panels: a position, rotation or scale driven along two
// designer curves (x and y) over a set duration.

#include <functional>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/AnimationCurve.h"

namespace game {

enum class AnimationAxisDirection : int { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

/// Two curves over one duration: Horizontal drives x, Vertical drives y; z is never animated.
struct TwoAxisAnimationCurve {
  AnimationAxisDirection Direction = AnimationAxisDirection::HORIZONTAL;
  float Duration = 0;
  engine::AnimationCurve Horizontal;
  engine::AnimationCurve Vertical;

  /// Retimes and re-values the curves the direction uses (horizontal first).
  void SetAnimationCurveKeyFramesSettins(engine::Vec3 startValue, engine::Vec3 endValue, bool isDisappear);
  /// Spreads the middle keys evenly over the duration and puts the last key on endVal at Duration;
  /// the first key keeps its time, and takes startVal only for a disappearing curve.
  void SetAnimationCurveSettings(engine::AnimationCurve& curve, float startVal, float endVal, bool isDisappear) const;
  /// `defaultValue` with the animated components at the curves' first keys.
  engine::Vec3 GetStartValue(engine::Vec3 defaultValue) const;
  /// `defaultVector` with the animated components at the curves' values at `time`.
  engine::Vec3 GetVectorByTime(float time, engine::Vec3 defaultVector) const;
};

/// A pop-up that animates its panel in and out. The routines run once per frame until the duration
/// has passed; the pop-up keeps the running one so that a second call while it runs starts nothing.
class IHaveShowCloseAnimation {
 public:
  using Action = std::function<void()>;
  virtual ~IHaveShowCloseAnimation() = default;
  virtual void ShowAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                             const TwoAxisAnimationCurve& axisAnimationCurve, Action onEndAnimationAction) = 0;
  virtual void CloseAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                              const TwoAxisAnimationCurve& axisAnimationCurve, Action onEndAnimationAction) = 0;

  static engine::Task<void> StartPositionAnimationCo(Action before, engine::Transform& target,
                                                     TwoAxisAnimationCurve curve, Action end);
  static engine::Task<void> StartRotationAnimationCo(Action before, engine::Transform& target,
                                                     TwoAxisAnimationCurve curve, Action end);
  static engine::Task<void> StartScaleAnimationCo(Action before, engine::Transform& target,
                                                  TwoAxisAnimationCurve curve, Action end);
};

}  // namespace game
