#pragma once
// Sizes its own rectangle to what its content asks (its text, image or layout group): the minimum or
// the preferred size, per axis.

#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public ComponentT<ContentSizeFitter> {
 public:
  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter&) = default;

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Applies the fit on one axis (0 = width, 1 = height); run by the layout rebuild.
  void SetLayout(int axis);

  void Reflect(FieldVisitor& v) override {
    v.Enum("horizontalFit", horizontalFit);
    v.Enum("verticalFit", verticalFit);
  }
};

}  // namespace engine
