#pragma once
// The endless −360° spin of a loading picture, shared by the carousel's loading placeholder and the
// menu's loading circle: while the owner says it is shown, one linear turn after another.

#include <functional>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class Spinner {
 public:
  /// `seconds` per turn of `picture` (an object of `owner` or one of its children).
  Spinner(engine::Component& owner, float seconds) : owner_(&owner), seconds_(seconds) {}

  /// Whether the spin loop is running.
  bool activeNow() const { return activeNow_; }
  bool tweenActive() const { return tween_.IsActive(); }
  /// Marks the spin as shown and starts the loop on `picture`, not awaited.
  void Start(engine::Transform& picture);
  /// Marks it hidden, puts the picture's rotation back to zero and kills the turn in progress.
  void Stop(engine::Transform* picture);

 private:
  static engine::Task<void> Loop(engine::Ref<engine::Component> owner, Spinner* self, engine::Transform* picture,
                                 int generation);

  engine::Ref<engine::Component> owner_;
  float seconds_;
  bool activeNow_ = false;
  int generation_ = 0;  // a loop that finds another generation has been replaced and ends
  engine::TweenHandle tween_;
};

}  // namespace game
