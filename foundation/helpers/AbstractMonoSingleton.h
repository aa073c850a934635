#pragma once
// Scene singletons: the one component of type T in the scene, found or created on first use. Once any
// component of type T has been destroyed, Instance() yields null for the rest of the run, so nothing
// re-creates a singleton while the scene is being torn down.

#include "engine/core/Scene.h"
#include "foundation/helpers/TypeName.h"

namespace game {

template <class T, class Base = engine::Component>
class AbstractMonoSingleton : public engine::ComponentT<T, Base> {
 public:
  /// The singleton, or null once destroyed (or when no scene is running).
  static T* Instance() {
    if (destroyed_) return nullptr;
    if (T* live = instance_.Get()) return live;
    engine::Scene* scene = engine::Scene::Current();
    if (scene == nullptr) return nullptr;
    if (T* found = scene->FindFirstObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    engine::GameObject& holder = scene->CreateGameObject(SimpleTypeName<T>());
    T& created = holder.AddComponent<T>();
    instance_ = &created;
    return &created;
  }
  static bool Destroyed() { return destroyed_; }
  static void SetDestroyed(bool value) { destroyed_ = value; }
  /// Forgets the destroyed state and the instance (tests that build several scenes in one run).
  static void ResetForTests() {
    destroyed_ = false;
    instance_.Reset();
  }

 protected:
  /// Extra teardown of a derived singleton; runs after the singleton state has been cleared.
  virtual void OnSingletonDestroy() {}

  void OnDestroy() final {
    if (T* live = instance_.Get()) {
      if (static_cast<engine::Component*>(live) != static_cast<engine::Component*>(this)) engine::Destroy(*live);
    }
    instance_.Reset();
    destroyed_ = true;
    OnSingletonDestroy();
  }

 private:
  static inline engine::Ref<T> instance_;
  static inline bool destroyed_ = false;
};

/// Plain singletons: made with T's default constructor when first used, kept to the end of the process.
template <class T>
class AbstractSingleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  AbstractSingleton() = default;
};

}  // namespace game
