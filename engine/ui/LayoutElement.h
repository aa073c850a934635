#pragma once
// Sizes an object asks of the layout group above it, overriding what its graphic or own layout group
// would ask (a negative value leaves that size alone), or takes it out of the layout altogether.

#include "engine/core/Component.h"

namespace engine {

class LayoutElement final : public ComponentT<LayoutElement> {
 public:
  LayoutElement() = default;
  LayoutElement(const LayoutElement&) = default;

  /// The layout group above places the other children as if this one were not there.
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  /// Share of the spare room, relative to the other children's.
  float flexibleWidth = -1, flexibleHeight = -1;

  void Reflect(FieldVisitor& v) override {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
  }
};

}  // namespace engine
