#pragma once
// Sizes a doll preview's UI skeleton from the rectangle that holds it. The skeleton is drawn one unit
// per canvas unit about its origin, and this sets its object's scale so that a skeleton of
// `designSize` hundred units spans the parent's height (or width) less `padding` on each side. It runs
// when enabled and again whenever its rectangle changes size.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class SpineScaler : public engine::ComponentT<SpineScaler, EntityBehaviour>,
                    public engine::IRectTransformListener {
 public:
  SpineScaler() = default;
  SpineScaler(const SpineScaler& other)
      : ComponentT(other),
        IRectTransformListener(other),
        designSize(other.designSize),
        fitByWidth(other.fitByWidth),
        padding(other.padding) {}

  /// The skeleton's size the fit is made for, in hundreds of skeleton units.
  float designSize = 12;
  /// Fit the parent's width (else its height).
  bool fitByWidth = false;
  /// Room kept free on both ends of the fitted side, in the parent's units.
  float padding = 0;

  /// The scale that fits a skeleton of `designSize` into `side` less `padding` at each end (0 when the
  /// padding takes the whole side).
  static float ScaleFor(float side, float padding, float designSize);
  /// Sets the object's scale for the parent's rectangle as it is now.
  void Apply();
  /// The parent's layout rectangle the scale is taken from (none outside a layout).
  engine::RectTransform* ParentRect() const { return parentRect.Get(); }

  void OnRectTransformDimensionsChange() override;

  void Reflect(engine::FieldVisitor& v) override {
    v.Field("designSize", designSize);
    v.Field("fitByWidth", fitByWidth);
    v.Field("padding", padding);
  }

 protected:
  void Awake() override;
  void OnEnable() override { Apply(); }

 private:
  engine::Ref<engine::RectTransform> FindParentRect() const;

  engine::Ref<engine::RectTransform> parentRect;
};

}  // namespace game
