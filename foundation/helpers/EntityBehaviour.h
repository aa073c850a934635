#pragma once
// Bases of the game's own scene components.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game {

/// Something placed in the world that others may move.
class ITransformable {
 public:
  virtual ~ITransformable() = default;
  /// The component's own transform (looked up on each call).
  virtual engine::Transform& GetTransform() = 0;
};

/// Base of most of the game's scene components.
class EntityBehaviour : public engine::Component, public ITransformable {
 public:
  engine::Transform& GetTransform() override { return transform(); }
};

/// A drag target: the drag senders forward pointer drags to it in world coordinates.
class IMover {
 public:
  virtual ~IMover() = default;
  virtual IMover* GetIMover() { return this; }
  virtual void OnBeginDrag(engine::Vec3 position) = 0;
  virtual void OnDrag(engine::Vec3 position) = 0;
  virtual void OnEndDrag(engine::Vec3 position) = 0;
};

}  // namespace game
