#pragma once
// Finding the object that handles a pointer event and calling its handlers. Handlers run game code
// that may destroy or deactivate anything, so the handlers of an object are gathered as handles first
// and each is re-checked right before its call.

#include <exception>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

class ExecuteEvents {
 public:
  /// Active in the hierarchy and neither it nor a parent queued for destruction.
  static bool CanReceive(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
      if (t->gameObject().destroyQueued()) return false;
    }
    return true;
  }

  /// Whether the object has an active and enabled component implementing H.
  template <class H>
  static bool HasHandler(const GameObject& object) {
    for (H* handler : object.GetComponents<H>()) {
      const auto* c = dynamic_cast<const Component*>(handler);
      if (c != nullptr && c->isActiveAndEnabled()) return true;
    }
    return false;
  }

  /// The nearest object from `start` up through its parents that can receive H, or null.
  template <class H>
  static GameObject* FindHandler(GameObject* start) {
    if (start == nullptr || !CanReceive(*start)) return nullptr;
    for (Transform* t = &start->transform(); t != nullptr; t = t->parent()) {
      if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
  }

  /// Calls `call(handler)` on every active and enabled H of the object, in component order. With
  /// evenIfDisabled the object's disabled components and an inactive or leaving object are reached
  /// too (the end of a drag must arrive whatever happened to the dragged object). Returns how many
  /// handlers were called; an exception from one is logged and the others still run.
  template <class H, class F>
  static int Execute(GameObject* target, F&& call, bool evenIfDisabled = false) {
    if (target == nullptr || (!evenIfDisabled && !CanReceive(*target))) return 0;
    std::vector<Ref<Component>> handlers;
    for (H* handler : target->GetComponents<H>()) {
      if (auto* c = dynamic_cast<Component*>(handler)) handlers.emplace_back(c);
    }
    int called = 0;
    for (const Ref<Component>& ref : handlers) {
      Component* c = ref.Get();
      if (c == nullptr) continue;
      if (!evenIfDisabled && (!c->isActiveAndEnabled() || !CanReceive(c->gameObject()))) continue;
      ++called;
      try {
        call(*dynamic_cast<H*>(c));
      } catch (const std::exception& e) {
        PlatformLog::Exception("Pointer handler on '" + c->gameObject().name() + "': " + e.what());
      }
    }
    return called;
  }
};

}  // namespace engine
