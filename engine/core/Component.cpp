/*
 * Lets a component be switched on and off, and passes the change to the scene only when its object
 * is active.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Only the flag changes here; neither scene call is made.
  if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || destroyQueued_) return;
  if (enabled) {
    gameObject_->scene().EnableComponent(*this);
  } else {
    gameObject_->scene().DisableComponent(*this);
  }
}

}  // namespace engine
