#pragma once
// The rectangle of a UI object, placed inside its parent's rectangle by anchors and a pivot.
//
// The anchors are fractions of the parent rectangle (anchorMin bottom-left, anchorMax top-right); when
// they meet, the object keeps its own size (sizeDelta); when they are apart, it stretches with the
// parent and sizeDelta is what it adds to the anchored span. The pivot (a fraction of the object's own
// rectangle) is the point placed at anchoredPosition from the anchors' reference point, and the point
// it rotates and scales about. The component lives beside the object's Transform and keeps its
// localPosition in step, so world code and children see the object where it is drawn; a localPosition
// set by other code is read back into anchoredPosition.

#include <array>
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Canvas;
class CanvasGroup;
class ClipBase;
class GraphicRaycaster;

/// Implemented by components that want to hear when their object's rectangle changes size.
class IRectTransformListener {
 public:
  virtual ~IRectTransformListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

/// The UI components found on one object, so the drawing and raycasting walks look them up once.
struct UiParts {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  ClipBase* clipper = nullptr;
  GraphicRaycaster* raycaster = nullptr;
};

class RectTransform final : public ComponentT<RectTransform> {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  /// Pivot position relative to the anchors' reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  /// Moves the pivot; the rectangle moves with it (as when edited by hand).
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  /// The rectangle in the object's own space: the pivot is the origin.
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }

  /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  /// Sets the size on one axis keeping the anchors (sizeDelta adjusts for stretched anchors).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Pins the object to one edge of its parent at `inset` from it, `size` long on that edge's axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// Recomputes this rectangle and those below it from the parent's (after a reparent, or a parent
  /// rectangle set without this component knowing).
  void ForceUpdate();

  /// Raised after the rectangle's size changed (also when a parent's change stretched it).
  UiEvent<> dimensionsChanged;

  /// The UI components on this object (looked up again when its component list changes).
  const UiParts& Parts() const;
  /// The RectTransform of the parent object, if it has one.
  RectTransform* ParentRect() const;

  /// Expires when this component is deleted (with its object or alone). Unlike LifetimeToken, no
  /// handle to the object keeps it alive, so tweens linked to it end as soon as the UI object is gone.
  std::weak_ptr<const void> DestructionToken() const;

  void Reflect(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Apply();
  void PullLocalPosition() const;
  Vec2 ComputeSize(const Rect& parentRect) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  // What Apply last computed and wrote, to notice changes made behind our back.
  Vec2 lastSize_{-1, -1};
  mutable Vec2 writtenLocal_;
  mutable bool written_ = false;
  mutable UiParts parts_;
  mutable size_t partsComponentCount_ = static_cast<size_t>(-1);
  mutable std::shared_ptr<const char> destruction_;  // never copied: a clone has its own
};

}  // namespace engine
