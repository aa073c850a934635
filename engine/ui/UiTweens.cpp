#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine::UiTweens {

// The lambdas hold raw pointers: the link kills the tween before a step could reach a dead target.

TweenHandle AnchorPos(RectTransform& target, Vec2 endValue, float duration) {
  RectTransform* t = &target;
  return Tweens::To([t] { return t->anchoredPosition(); }, [t](Vec2 v) { t->SetAnchoredPosition(v); }, endValue,
                    duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle AnchorPosX(RectTransform& target, float endValue, float duration) {
  RectTransform* t = &target;
  return Tweens::To([t] { return t->anchoredPosition().x; },
                    [t](float x) { t->SetAnchoredPosition({x, t->anchoredPosition().y}); }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle AnchorPosY(RectTransform& target, float endValue, float duration) {
  RectTransform* t = &target;
  return Tweens::To([t] { return t->anchoredPosition().y; },
                    [t](float y) { t->SetAnchoredPosition({t->anchoredPosition().x, y}); }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle Scale(Transform& target, Vec3 endValue, float duration) {
  Transform* t = &target;
  return Tweens::To([t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, endValue, duration)
      .SetLink(target.gameObject().LifetimeToken());
}

TweenHandle Scale(Transform& target, float endValue, float duration) {
  return Scale(target, Vec3{endValue, endValue, endValue}, duration);
}

TweenHandle Color(Graphic& target, engine::Color endValue, float duration) {
  Graphic* g = &target;
  return Tweens::To([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle Fade(Graphic& target, float endValue, float duration) {
  Graphic* g = &target;
  return Tweens::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle Fade(CanvasGroup& target, float endValue, float duration) {
  CanvasGroup* g = &target;
  return Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle Value(Slider& target, float endValue, float duration, bool snapping) {
  Slider* s = &target;
  return Tweens::To([s] { return s->value(); },
                    [s, snapping](float v) { s->SetValue(snapping ? std::round(v) : v); }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle NormalizedPos(ScrollRect& target, Vec2 endValue, float duration) {
  ScrollRect* s = &target;
  return Tweens::To([s] { return s->normalizedPosition(); }, [s](Vec2 p) { s->SetNormalizedPosition(p); }, endValue,
                    duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle HorizontalNormalizedPos(ScrollRect& target, float endValue, float duration) {
  ScrollRect* s = &target;
  return Tweens::To([s] { return s->horizontalNormalizedPosition(); },
                    [s](float v) { s->SetHorizontalNormalizedPosition(v); }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

TweenHandle VerticalNormalizedPos(ScrollRect& target, float endValue, float duration) {
  ScrollRect* s = &target;
  return Tweens::To([s] { return s->verticalNormalizedPosition(); },
                    [s](float v) { s->SetVerticalNormalizedPosition(v); }, endValue, duration)
      .SetLink(target.LifetimeToken());
}

}  // namespace engine::UiTweens
