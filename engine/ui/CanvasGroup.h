#pragma once
// Settings shared by a whole subtree of UI: an alpha that multiplies down the tree, whether the
// controls below take input, and whether the graphics below can be hit by the pointer.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public ComponentT<CanvasGroup> {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  /// Multiplies the alpha of every graphic below, 0..1.
  float alpha = 1.0f;
  /// Controls below take input only while every group above them allows it.
  bool interactable = true;
  /// Graphics below are hit by raycasts only while every group above them allows it.
  bool blocksRaycasts = true;
  /// Groups above this one no longer apply to this subtree.
  bool ignoreParentGroups = false;

  void Reflect(FieldVisitor& v) override {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace engine
