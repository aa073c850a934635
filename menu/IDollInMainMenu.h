#pragma once
// One entry of the main-menu carousel: a real doll or a loading placeholder standing in for one.

#include <string>

#include "engine/core/Transform.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class IDollInMainMenu {
 public:
  virtual ~IDollInMainMenu() = default;
  /// The doll's content name (the name the content loader and the saves use).
  virtual const std::string& uniqueName() const = 0;
  virtual void SetUniqueName(std::string name) = 0;
  /// Identity of the doll's scene object: two entries are the same doll when these are equal.
  virtual int InstanceId() const = 0;
  /// Index in the ring counted from its head (0-based).
  virtual int LocalId() const = 0;
  virtual void SetLocalId(int id) = 0;
  /// The name the title shows.
  virtual std::string GetLocalizationName() = 0;
  /// Starts or stops the idle motion according to the doll's current x.
  virtual void EnableDisableAnim() = 0;
};

/// The scene transform every carousel entry offers through ITransformable.
inline engine::Transform& TransformOf(IDollInMainMenu& doll) {
  return dynamic_cast<ITransformable&>(doll).GetTransform();
}

/// Whether an entry counts as near the centre: strictly inside ±(W / 2 + 2) around x = 0.
inline bool IsNearCentre(float x, float screenWight) {
  const float limit = screenWight * 0.5f + 2.0f;
  return -limit < x && x < limit;
}

}  // namespace game
