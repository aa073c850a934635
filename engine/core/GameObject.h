#pragma once
// A named node of the scene: a transform, an active flag and a list of components. Created and owned
// by the Scene; destroyed through Destroy (deferred to the end of the frame).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself, all its parents active, and part of the live scene (not a template).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// Template objects (prefabs, bundle contents) never run lifecycle hooks; only their clones do.
  bool isTemplate() const { return isTemplate_; }
  /// Destroy has been called; the object still exists until the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }

  /// Adds a component; on an active object it is awoken and enabled at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponentInternal(std::move(component));
    return ref;
  }
  /// First component of type T (or implementing interface T) on this object, or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        if (!c->destroyQueued_) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T& GetOrAddComponent() {
    if (T* existing = GetComponent<T>()) return *existing;
    return AddComponent<T>();
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  /// This object first, then its children depth-first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Runs `callback` once when the object is destroyed (after the components' OnDestroy).
  void OnDestroyed(std::function<void()> callback) { destroyCallbacks_.push_back(std::move(callback)); }

  /// Slash-separated names from the scene root ("Canvas/Menu/Play").
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  GameObject(Scene& scene, std::string name, bool isTemplate);
  void AddComponentInternal(std::unique_ptr<Component> component);
  /// Visits this object and its descendants in order until the visitor returns false.
  void VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;
  bool VisitSubtreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;
  /// Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks.
  void RefreshActive();

  Scene* scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::function<void()>> destroyCallbacks_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyQueued_ = false;
  size_t storageIndex_ = 0;
};

}  // namespace engine
