/*
 * Turns anchors, pivot, anchored position and size delta into a local position on the Transform
 * and a rectangle around the pivot. The setters change the stored fields and end in Apply, which
 * places this object, then the RectTransforms below it, then reports a changed size. Readers get
 * the size from rect(), worked out through the parents on each call. The Transform can also be
 * moved directly, so PullLocalPosition folds such a move into the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"

namespace engine {

// Reads the position through anchoredPosition() to include a direct move of the source. The last
// written position, last size, parts cache and destruction token are not copied, as they belong to
// the source's own object.
RectTransform::RectTransform(const RectTransform& other)
    : ComponentT<RectTransform>(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition()),
      sizeDelta_(other.sizeDelta_) {}

void RectTransform::Awake() { Apply(); }

// Made on first request. Only the lifetime of the pointed-to char matters: the token expires when
// destruction_ goes away with this object.
std::weak_ptr<const void> RectTransform::DestructionToken() const {
  if (!destruction_) destruction_ = std::make_shared<const char>('\0');
  return destruction_;
}

// Looks at the direct parent only. On null, callers use an empty rectangle, so the size is just
// sizeDelta_.
RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::PullLocalPosition() const {
  // Before the first Apply there is no written position to compare with.
  if (!written_) return;
  const Vec3 local = transform().localPosition();
  const Vec2 now{local.x, local.y};
  if (now == writtenLocal_) return;
  // Written at x 10 and now found at 25, the anchored x grows by 15.
  anchoredPosition_ += now - writtenLocal_;
  writtenLocal_ = now;
}

Vec2 RectTransform::anchoredPosition() const {
  PullLocalPosition();
  return anchoredPosition_;
}

// Parent width 400, anchors 0.25 to 0.75 and a size delta of 20 give 400 * 0.5 + 20 = 220.
Vec2 RectTransform::ComputeSize(const Rect& parentRect) const {
  return {parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  const RectTransform* parent = ParentRect();
  const Rect parentRect = parent ? parent->rect() : Rect{};
  const Vec2 size = ComputeSize(parentRect);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
  PullLocalPosition();
  const RectTransform* parent = ParentRect();
  const Rect parentRect = parent ? parent->rect() : Rect{};
  // The anchors' reference point is where the pivot would sit with a zero anchored position.
  const Vec2 anchorAtMin{parentRect.x + parentRect.width * anchorMin_.x, parentRect.y + parentRect.height * anchorMin_.y};
  const Vec2 anchorAtMax{parentRect.x + parentRect.width * anchorMax_.x, parentRect.y + parentRect.height * anchorMax_.y};
  const Vec2 reference{anchorAtMin.x + (anchorAtMax.x - anchorAtMin.x) * pivot_.x,
                       anchorAtMin.y + (anchorAtMax.y - anchorAtMin.y) * pivot_.y};
  const Vec2 local = reference + anchoredPosition_;
  const Vec3 current = transform().localPosition();
  if (current.x != local.x || current.y != local.y) transform().SetLocalPosition({local.x, local.y, current.z});
  // Remembered so that the next PullLocalPosition does not take this write for an outside move.
  writtenLocal_ = local;
  written_ = true;

  const Vec2 size = ComputeSize(parentRect);
  const bool resized = size != lastSize_;
  // Stored before the listeners run, so an Apply they trigger does not report the same change
  // again.
  lastSize_ = size;
  // Children are placed before this object's listeners run, so those see the subtree already
  // updated.
  for (Transform* child : transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->Apply();
  }
  if (resized) {
    for (IRectTransformListener* l : gameObject().GetComponents<IRectTransformListener>()) {
      l->OnRectTransformDimensionsChange();
    }
    dimensionsChanged.Invoke();
  }
}

void RectTransform::ForceUpdate() { Apply(); }

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Apply();
}
// Sets both anchors before the single Apply, so listeners never see the half-changed state.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(Vec2 v) {
  PullLocalPosition();
  const Vec2 size = rect().size();
  // Keep the rectangle where it is: the pivot point moves within it instead.
  anchoredPosition_ += Vec2{(v.x - pivot_.x) * size.x, (v.y - pivot_.y) * size.y};
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Without this, Apply would add a pending direct move on top of the new value.
  PullLocalPosition();
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Apply();
}

// Order: bottom left, top left, top right, bottom right.
std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
          Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vec3, 4> corners = GetLocalCorners();
  const Mat4& m = transform().localToWorldMatrix();
  for (Vec3& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

// Solves ComputeSize for the size delta: with parent width 400 and anchors 0.25 to 0.75, a size of
// 220 stores 20.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parent = ParentRect();
  const Rect parentRect = parent ? parent->rect() : Rect{};
  if (axis == Axis::Horizontal) {
    sizeDelta_.x = size - parentRect.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentRect.height * (anchorMax_.y - anchorMin_.y);
  }
  Apply();
}

// Brings both anchors of one axis to the edge, so the size no longer follows the parent there; the
// other axis is untouched. From the right, inset 10, size 40 and pivot 0.5 give an anchored x of
// -10 - 20 = -30.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  PullLocalPosition();
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  if (vertical) {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    anchoredPosition_.y = fromEnd ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  } else {
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    anchoredPosition_.x = fromEnd ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  }
  Apply();
}

const UiParts& RectTransform::Parts() const {
  const auto& components = gameObject().components();
  if (components.size() != partsComponentCount_) {
    parts_ = {};
    for (const auto& c : components) {
      Component* raw = c.get();
      // The first component of each kind wins.
      if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(raw);
      if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(raw);
      if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(raw);
      if (!parts_.clipper) parts_.clipper = dynamic_cast<ClipBase*>(raw);
      if (!parts_.raycaster) parts_.raycaster = dynamic_cast<GraphicRaycaster*>(raw);
    }
    partsComponentCount_ = components.size();
  }
  return parts_;
}

void RectTransform::Reflect(FieldVisitor& v) {
  // Brings the anchored position up to date before the visitor sees it.
  PullLocalPosition();
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
}

}  // namespace engine
