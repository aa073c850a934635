#pragma once
// Tween shortcuts for UI targets. Each tween is linked to its target's lifetime: once the target's
// object is destroyed the tween is killed silently and never touches it again.
//
//   UiTweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::OutSine);

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;
class Slider;
class Transform;

namespace UiTweens {

TweenHandle AnchorPos(RectTransform& target, Vec2 endValue, float duration);
TweenHandle AnchorPosX(RectTransform& target, float endValue, float duration);
TweenHandle AnchorPosY(RectTransform& target, float endValue, float duration);
/// Local scale of any object (linked to its game object).
TweenHandle Scale(Transform& target, Vec3 endValue, float duration);
TweenHandle Scale(Transform& target, float endValue, float duration);
/// Colour of an image, raw image or text.
TweenHandle Color(Graphic& target, engine::Color endValue, float duration);
/// Alpha of an image, raw image or text (the colour's other channels are left as they are).
TweenHandle Fade(Graphic& target, float endValue, float duration);
TweenHandle Fade(CanvasGroup& target, float endValue, float duration);
/// The slider's value; with `snapping` every step lands on a whole number.
TweenHandle Value(Slider& target, float endValue, float duration, bool snapping = false);
TweenHandle NormalizedPos(ScrollRect& target, Vec2 endValue, float duration);
TweenHandle HorizontalNormalizedPos(ScrollRect& target, float endValue, float duration);
TweenHandle VerticalNormalizedPos(ScrollRect& target, float endValue, float duration);

}  // namespace UiTweens
}  // namespace engine
