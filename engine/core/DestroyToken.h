#pragma once
// A cancellation token that is cancelled when a scene object is destroyed, so a chain started by a
// component stops with its object.

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/core/GameObject.h"

namespace engine {

/// Marks an object that already has a destroy token, and keeps its source.
class DestroyTokenHolder final : public ComponentT<DestroyTokenHolder> {
 public:
  DestroyTokenHolder() : source_(std::make_shared<CancellationTokenSource>()) {}
  // A clone gets a source of its own (and is wired to its own object on first request).
  DestroyTokenHolder(const DestroyTokenHolder& other)
      : ComponentT(other), source_(std::make_shared<CancellationTokenSource>()) {}

  CancellationToken Token() const { return source_->Token(); }
  const std::shared_ptr<CancellationTokenSource>& Source() const { return source_; }
  bool wired = false;

 private:
  std::shared_ptr<CancellationTokenSource> source_;
};

/// Cancelled when `object` is destroyed (at the end of the frame of its Destroy), whether or not the
/// object was ever active.
inline CancellationToken GetCancellationTokenOnDestroy(GameObject& object) {
  DestroyTokenHolder& holder = object.GetOrAddComponent<DestroyTokenHolder>();
  if (!holder.wired) {
    holder.wired = true;
    object.OnDestroyed([source = holder.Source()] { source->Cancel(); });
  }
  return holder.Token();
}
inline CancellationToken GetCancellationTokenOnDestroy(Component& component) {
  return GetCancellationTokenOnDestroy(component.gameObject());
}

}  // namespace engine
