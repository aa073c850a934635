/*
 * Builds tweens for UI properties. Each function hands Make a getter and a setter over a raw
 * pointer to its target, plus a Target that records how to tell whether the object still exists.
 * Make wraps both in a liveness check, passes them to Tweens::To and links the tween to the
 * object. The raw pointers are therefore only followed behind that check, and a new tween should
 * go through Make as well.
 */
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

namespace {

// A tween ends once its target's object is gone: it is linked to the object's RectTransform, which
// expires on deletion whatever handles still point at the object. The setters also check the target is
// alive, so even a target without a rectangle (linked by its lifetime token) is never touched dead.
struct Target {
  std::weak_ptr<const void> link;
  std::weak_ptr<LifeBlock> life;
  bool alive() const {
    const auto l = life.lock();
    // The life block can outlast its object, so holding the block is not enough; its object
    // pointer must be set too.
    return l && l->object != nullptr;
  }
};

Target Link(const Component& target) {
  Target t;
  // The pointer form of dynamic_cast gives null for other components, which then look for a
  // RectTransform on their own object.
  const RectTransform* rt = dynamic_cast<const RectTransform*>(&target);
  if (rt == nullptr) rt = target.gameObject().GetComponent<RectTransform>();
  t.link = rt ? rt->DestructionToken() : target.LifetimeToken();
  t.life = target.Life();
  return t;
}

// Once the target is dead the getter answers with a default value and the setter does nothing, so
// a late update cannot reach the raw pointer inside get or set.
template <class Value, class Get, class Set>
TweenHandle Make(const Target& target, Get get, Set set, Value endValue, float duration) {
  return Tweens::To(
             [target, get]() -> Value { return target.alive() ? get() : Value{}; },
             [target, set](Value v) {
               if (target.alive()) set(v);
             },
             endValue, duration)
      .SetLink(target.link);
}

}  // namespace

TweenHandle AnchorPos(RectTransform& target, Vec2 endValue, float duration) {
  RectTransform* t = &target;
  return Make<Vec2>(Link(target), [t] { return t->anchoredPosition(); }, [t](Vec2 v) { t->SetAnchoredPosition(v); },
                    endValue, duration);
}

// The setter reads y again at each step instead of keeping the starting one, so an AnchorPosY
// tween can run on the same target without either undoing the other.
TweenHandle AnchorPosX(RectTransform& target, float endValue, float duration) {
  RectTransform* t = &target;
  return Make<float>(
      Link(target), [t] { return t->anchoredPosition().x; },
      [t](float x) { t->SetAnchoredPosition({x, t->anchoredPosition().y}); }, endValue, duration);
}

TweenHandle AnchorPosY(RectTransform& target, float endValue, float duration) {
  RectTransform* t = &target;
  return Make<float>(
      Link(target), [t] { return t->anchoredPosition().y; },
      [t](float y) { t->SetAnchoredPosition({t->anchoredPosition().x, y}); }, endValue, duration);
}

// Fills in the Target by hand from the game object, whose life block and token stand in for those
// of a component. The RectTransform's token is still preferred when there is one.
TweenHandle Scale(Transform& target, Vec3 endValue, float duration) {
  Transform* t = &target;
  GameObject& go = target.gameObject();
  Target link;
  link.life = go.Life();
  const RectTransform* rt = go.GetComponent<RectTransform>();
  link.link = rt ? rt->DestructionToken() : go.LifetimeToken();
  return Make<Vec3>(link, [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, endValue, duration);
}

TweenHandle Scale(Transform& target, float endValue, float duration) {
  return Scale(target, Vec3{endValue, endValue, endValue}, duration);
}

// Writes all four channels, alpha included, so running it together with Fade on the same graphic
// makes them overwrite each other's alpha.
TweenHandle Color(Graphic& target, engine::Color endValue, float duration) {
  Graphic* g = &target;
  return Make<engine::Color>(Link(target), [g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endValue,
                             duration);
}

// Touches only the alpha, so colour changes made while the fade runs are kept.
TweenHandle Fade(Graphic& target, float endValue, float duration) {
  Graphic* g = &target;
  return Make<float>(Link(target), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endValue, duration);
}

TweenHandle Fade(CanvasGroup& target, float endValue, float duration) {
  CanvasGroup* g = &target;
  return Make<float>(Link(target), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endValue, duration);
}

TweenHandle Value(Slider& target, float endValue, float duration, bool snapping) {
  Slider* s = &target;
  return Make<float>(
      Link(target), [s] { return s->value(); }, [s, snapping](float v) { s->SetValue(snapping ? std::round(v) : v); },
      endValue, duration);
}

TweenHandle NormalizedPos(ScrollRect& target, Vec2 endValue, float duration) {
  ScrollRect* s = &target;
  return Make<Vec2>(Link(target), [s] { return s->normalizedPosition(); }, [s](Vec2 p) { s->SetNormalizedPosition(p); },
                    endValue, duration);
}

// Goes through the single-axis accessors, so it never passes a vertical position of its own.
TweenHandle HorizontalNormalizedPos(ScrollRect& target, float endValue, float duration) {
  ScrollRect* s = &target;
  return Make<float>(
      Link(target), [s] { return s->horizontalNormalizedPosition(); },
      [s](float v) { s->SetHorizontalNormalizedPosition(v); }, endValue, duration);
}

TweenHandle VerticalNormalizedPos(ScrollRect& target, float endValue, float duration) {
  ScrollRect* s = &target;
  return Make<float>(
      Link(target), [s] { return s->verticalNormalizedPosition(); },
      [s](float v) { s->SetVerticalNormalizedPosition(v); }, endValue, duration);
}

}  // namespace engine::UiTweens
