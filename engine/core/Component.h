#pragma once
// A component is a piece of behaviour or data attached to one game object. The scene calls its
// lifecycle hooks in a fixed order (see FrameLoop.h):
//   Awake      once, when its object is first active in the hierarchy (inside Instantiate / AddComponent);
//   OnEnable   each time it becomes enabled while its object is active in the hierarchy;
//   Start      once, before its first Update;
//   Update / LateUpdate / FixedUpdate every frame (fixed step) while enabled and active;
//   OnDisable  each time it stops being enabled-and-active (also before destruction);
//   OnDestroy  once, when it or its object is destroyed (only if it was awoken).

#include <memory>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  /// The enabled flag of this component (its object may still be inactive).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy: the state in which it gets updates.
  bool isActiveAndEnabled() const;
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  /// Declares the stored fields (serialised in bundles, references remapped when cloned).
  virtual void Reflect(FieldVisitor& /*visitor*/) {}
  /// A copy of this component for a cloned object; references are remapped afterwards through Reflect.
  virtual std::unique_ptr<Component> Clone() const = 0;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Copy of the settings a clone carries (not the lifecycle state).
  Component(const Component& other) : Object(), enabled_(other.enabled_) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyQueued_ = false;
  int updateSlot_ = -1;  // index in the scene's update list while enabled and active
};

/// Gives a component type its Clone() through its copy constructor:
///   class Spinner : public ComponentT<Spinner> { ... };
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  ComponentT() = default;
  ComponentT(const ComponentT&) = default;
};

}  // namespace engine
