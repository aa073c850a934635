#pragma once
// The one scene of the game: owns every game object (live ones and templates), runs the component
// hooks for the frame loop, clones templates and performs the deferred destruction.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene the game runs in (set by the engine, or by a test through ScopedCurrent).
  static Scene* Current();
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(Scene& scene);
    ~ScopedCurrent();
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

   private:
    Scene* previous_;
  };

  /// A new active object under `parent` (null: at the scene root) with identity placement.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// A new template root: objects under it never run hooks; Instantiate makes live copies.
  GameObject& CreateTemplate(std::string name);
  /// Clones `original` (a template or a live object) with its components and children under `parent`.
  /// References between objects of the original are remapped to the copy. The copy keeps the original's
  /// local placement unless worldPositionStays, and its root is named "<name>(Clone)". Awake and OnEnable
  /// run inside this call for the parts of the copy that are active.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
  /// Instantiates the object of `component` and returns the matching component of the copy.
  template <class T>
  T& Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    const Component& asComponent = dynamic_cast<const Component&>(component);
    Component* copy = nullptr;
    InstantiateInternal(asComponent.gameObject(), parent, worldPositionStays, &asComponent, &copy);
    return dynamic_cast<T&>(*copy);
  }

  /// Deferred: the object (and its children) is destroyed at the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// At once: for templates and asset-owned objects that no frame is iterating.
  void DestroyImmediate(GameObject& object);

  /// First component of type T on an active object (or any object), in hierarchy order.
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_) {
      if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Transform* root : roots_) {
      for (T* t : root->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }
  /// An object by its slash path from the root ("Canvas/Menu/Play"), active or not.
  GameObject* Find(std::string_view path) const;
  const std::vector<Transform*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Stages of the frame, called by FrameLoop in its order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Destroys everything queued by Destroy, including what OnDestroy queues on the way.
  void ProcessDestroyQueue();
  /// Destroys every object at once (scene teardown).
  void Clear();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  enum class Hook { Update, LateUpdate, FixedUpdate };

  GameObject& NewObject(std::string name, bool isTemplate);
  GameObject& InstantiateInternal(const GameObject& original, Transform* parent, bool worldPositionStays,
                                  const Component* wanted, Component** copyOut);
  GameObject* CloneTree(const GameObject& original, std::unordered_map<const Object*, Object*>& map);
  void RunHook(Hook hook);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AwakeAndEnable(GameObject& go);
  void DestroyNow(GameObject& object, bool runHooks);
  void DestroyComponentNow(Component& c);
  void FreeTree(GameObject& object);
  std::vector<Transform*>& SiblingsOf(const Transform& t);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Transform*> templateRoots_;
  std::vector<Component*> updateList_;
  size_t updateTombstones_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool clearing_ = false;
};

/// Deferred destruction through the object's own scene.
void Destroy(GameObject& object);
void Destroy(Component& component);

}  // namespace engine
