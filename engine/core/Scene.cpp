/*
 * Owns the game objects and takes their components from creation to deletion. Enabling a component
 * gives it a slot in updateList_ and queues its Start; once RunStarts has marked it started, the
 * frame passes call its hooks. Destroying a live object only queues it, and ProcessDestroyQueue
 * later runs the last hooks and frees it. Hooks can re-enter the scene, so flags are set before
 * Awake, OnEnable, Start and OnDisable are called. Two indices must match their lists: updateSlot_
 * for updateList_ and storageIndex_ for objects_.
 */
#include "engine/core/Scene.h"

#include "engine/core/HookGuard.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace engine {
namespace {
Scene* currentScene = nullptr;

/// Rewrites handles that point into the original tree so they point into the copy.
class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}
  void Reference(std::string_view /*name*/, RefBase& ref) override {
    Object* target = ref.Target();
    if (target == nullptr) return;
    auto it = map_.find(target);
    // A target outside the cloned tree has no entry, so the copy goes on sharing that object with
    // the original.
    if (it != map_.end()) ref.Rebind(it->second);
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
};
}  // namespace

Scene::Scene() = default;

// Clears first, so hooks run by the teardown can still reach this scene through Current().
Scene::~Scene() {
  Clear();
  if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::Current() { return currentScene; }

Scene::ScopedCurrent::ScopedCurrent(Scene& scene) : previous_(currentScene) { currentScene = &scene; }
Scene::ScopedCurrent::~ScopedCurrent() { currentScene = previous_; }

GameObject& Scene::NewObject(std::string name, bool isTemplate) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), isTemplate));
  // The size before the push is the slot the object is about to take; FreeTree relies on it to
  // remove the object without a search.
  object->storageIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return *objects_.back();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  const bool isTemplate = parent != nullptr && parent->gameObject().isTemplate();
  GameObject& go = NewObject(std::move(name), isTemplate);
  go.transform_.AttachTo(parent, -1);
  go.RefreshActive();
  return go;
}

GameObject& Scene::CreateTemplate(std::string name) {
  GameObject& go = NewObject(std::move(name), true);
  go.transform_.AttachTo(nullptr, -1);
  return go;
}

// The choice follows parent_ and the template flag, so take an object out of its list before
// changing either, or it will be looked for in the wrong one.
std::vector<Transform*>& Scene::SiblingsOf(const Transform& t) {
  if (t.parent_ != nullptr) return t.parent_->children_;
  return t.owner_.isTemplate() ? templateRoots_ : roots_;
}

// Copies depth first and records each copied object and component in the map for the later
// remapping. The returned root is in no sibling list yet; the caller attaches it.
GameObject* Scene::CloneTree(const GameObject& original, std::unordered_map<const Object*, Object*>& map) {
  // The copy is built as a template so no hook runs before every reference has been remapped.
  GameObject& copy = NewObject(original.name(), true);
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localEuler_ = original.transform_.localEuler_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  map[&original] = &copy;
  for (const auto& component : original.components_) {
    if (component->destroyQueued_) continue;
    std::unique_ptr<Component> clone = component->Clone();
    clone->gameObject_ = &copy;
    map[component.get()] = clone.get();
    copy.components_.push_back(std::move(clone));
  }
  for (const Transform* child : original.transform_.children_) {
    GameObject* childCopy = CloneTree(child->gameObject(), map);
    childCopy->transform_.parent_ = &copy.transform_;
    copy.transform_.children_.push_back(&childCopy->transform_);
  }
  return &copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return InstantiateInternal(original, parent, worldPositionStays, nullptr, nullptr);
}

// The order matters: clone as templates, remap the handles, turn the copy live, attach and place
// it, and only then let RefreshActive start hooks, which see a finished copy.
GameObject& Scene::InstantiateInternal(const GameObject& original, Transform* parent, bool worldPositionStays,
                                       const Component* wanted, Component** copyOut) {
  if (parent != nullptr && parent->gameObject().isTemplate()) {
    throw std::invalid_argument("Instantiate cannot place a copy inside a template");
  }
  std::unordered_map<const Object*, Object*> map;
  GameObject* copy = CloneTree(original, map);
  copy->name_ += "(Clone)";

  RemapVisitor remap(map);
  std::vector<GameObject*> copies;
  for (const auto& [from, to] : map) {
    if (auto* c = dynamic_cast<Component*>(to)) c->Reflect(remap);
    if (auto* go = dynamic_cast<GameObject*>(to)) copies.push_back(go);
  }
  // Must precede AttachTo: with the flag still set, a copy without a parent would land in
  // templateRoots_.
  for (GameObject* go : copies) go->isTemplate_ = false;

  copy->transform_.AttachTo(parent, -1);
  if (worldPositionStays && !original.isTemplate()) {
    // Same world placement as the original, whatever the new parent.
    copy->transform_.SetPosition(original.transform_.position());
    copy->transform_.SetEulerAngles(original.transform_.eulerAngles());
    const Vec3 s = original.transform_.lossyScale();
    const Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    // Local scale is world scale divided by the parent's: a world x of 6 under a parent of 3
    // stores 2. A parent axis of 0 stores 0 instead of dividing by zero.
    copy->transform_.SetLocalScale({ps.x != 0 ? s.x / ps.x : 0, ps.y != 0 ? s.y / ps.y : 0, ps.z != 0 ? s.z / ps.z : 0});
  }
  copy->transform_.MarkDirty();
  copy->RefreshActive();
  if (copyOut != nullptr) {
    // A component already queued for destruction was skipped by CloneTree, so it has no entry and
    // ends in the exception.
    auto it = map.find(wanted);
    *copyOut = it == map.end() ? nullptr : static_cast<Component*>(it->second);
    if (*copyOut == nullptr) throw std::logic_error("Instantiate: component not found in the copy");
  }
  return *copy;
}

void Scene::AwakeAndEnable(GameObject& go) {
  // Indexed with a fresh size check, because a hook that adds a component can reallocate the
  // vector. The component itself stays put behind its unique_ptr.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroyQueued_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      detail::GuardHook(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && go.activeInHierarchy_ && !c.enableCalled_ && !c.destroyQueued_) EnableComponent(c);
  }
}

// OnEnable comes last, once slot and flags are in place, so a hook that disables its own component
// finds a valid slot to clear.
void Scene::EnableComponent(Component& c) {
  if (c.enableCalled_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    detail::GuardHook(c, "Awake", [&] { c.Awake(); });
  }
  c.enableCalled_ = true;
  c.updateSlot_ = static_cast<int>(updateList_.size());
  updateList_.push_back(&c);
  // Without startQueued_, switching a component off and on before its first Start would queue it
  // twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
  }
  detail::GuardHook(c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  if (c.updateSlot_ >= 0) {
    // Nulled rather than erased: RunHook may be walking the list by index, and erasing would shift
    // the slots of later components.
    updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
    ++updateTombstones_;
    c.updateSlot_ = -1;
  }
  detail::GuardHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::RunStarts() {
  // Starts queued by other starts run in the same pass, so a whole new tree starts together.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    // Reads as null if the component was destroyed while waiting. The pointer is copied out
    // because Start can grow pendingStarts_ and move its elements.
    Component* c = pendingStarts_[i].Get();
    if (c == nullptr || c->started_) continue;
    if (!c->isActiveAndEnabled() || c->destroyQueued_) {
      c->startQueued_ = false;  // queued again at its next enable
      continue;
    }
    c->started_ = true;
    c->startQueued_ = false;
    detail::GuardHook(*c, "Start", [&] { c->Start(); });
  }
  pendingStarts_.clear();
}

void Scene::RunHook(Hook hook) {
  // Components enabled during this pass wait for the next one; disabled ones leave a tombstone.
  const size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    // Checking started_ keeps Update from running before Start, although enabling has already put
    // the component in the list.
    if (c == nullptr || !c->started_ || c->destroyQueued_) continue;
    switch (hook) {
      case Hook::Update: detail::GuardHook(*c, "Update", [&] { c->Update(); }); break;
      case Hook::LateUpdate: detail::GuardHook(*c, "LateUpdate", [&] { c->LateUpdate(); }); break;
      case Hook::FixedUpdate: detail::GuardHook(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
    }
  }
  // Waits until the pass is over, when positions may change. [A, null, B] becomes [A, B]: B's
  // updateSlot_ drops from 2 to 1 and the order is kept.
  if (updateTombstones_ > 0) {
    size_t write = 0;
    for (size_t read = 0; read < updateList_.size(); ++read) {
      Component* c = updateList_[read];
      if (c == nullptr) continue;
      c->updateSlot_ = static_cast<int>(write);
      updateList_[write++] = c;
    }
    updateList_.resize(write);
    updateTombstones_ = 0;
  }
}

void Scene::RunFixedUpdate() { RunHook(Hook::FixedUpdate); }
void Scene::RunUpdate() { RunHook(Hook::Update); }
void Scene::RunLateUpdate() { RunHook(Hook::LateUpdate); }

void Scene::Destroy(GameObject& object) {
  if (object.destroyQueued_ || !object.IsAlive()) return;
  if (object.isTemplate()) {
    DestroyImmediate(object);
    return;
  }
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyQueued_) return;
  // From here until the queue is processed, RunStarts, RunHook and CloneTree pass the component
  // over.
  component.destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) { DestroyNow(object, !object.isTemplate()); }

void Scene::ProcessDestroyQueue() {
  // OnDestroy may queue more; keep going until the queues are empty, with a bound against loops.
  for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // Each batch is swapped into a local first, so hooks can queue more without disturbing the
    // loop; the next round picks that up.
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      // Null when an earlier entry already freed it, for example a child queued along with its
      // parent.
      if (GameObject* go = ref.Get()) DestroyNow(*go, true);
    }
  }
  if (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    PlatformLog::Error("Scene: destruction keeps queueing more destruction; the rest waits for the next frame");
  }
}

void Scene::DestroyComponentNow(Component& c) {
  GameObject& go = c.gameObject();
  if (c.enableCalled_) DisableComponent(c);
  if (c.awoken_) detail::GuardHook(c, "OnDestroy", [&] { c.OnDestroy(); });
  // Looked up only after the hooks, which may have changed the list. Erasing frees the component,
  // so c must not be used afterwards.
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != go.components_.end()) {
    (*it)->MarkDead();
    go.components_.erase(it);
  }
}

void Scene::DestroyNow(GameObject& object, bool runHooks) {
  if (runHooks) {
    object.destroyQueued_ = true;
    // Disable first (the whole subtree leaves the hierarchy), then OnDestroy parent before children.
    object.RefreshActive();
    std::vector<GameObject*> order;
    object.VisitSubtree(true, [&](const GameObject& go) {
      order.push_back(const_cast<GameObject*>(&go));
      return true;
    });
    for (GameObject* go : order) {
      go->destroyQueued_ = true;
      for (size_t i = 0; i < go->components_.size(); ++i) {
        Component& c = *go->components_[i];
        if (c.enableCalled_) DisableComponent(c);
        if (c.awoken_) {
          c.awoken_ = false;  // OnDestroy exactly once
          detail::GuardHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
      }
    }
    for (GameObject* go : order) {
      auto callbacks = std::move(go->destroyCallbacks_);
      for (auto& callback : callbacks) callback();
    }
  }
  // Unlinks the tree while its root still exists; otherwise the sibling list would keep a dangling
  // pointer.
  object.transform_.Detach();
  FreeTree(object);
}

void Scene::FreeTree(GameObject& object) {
  // Children first, so nothing is freed while a descendant still points at it.
  const std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) FreeTree(child->gameObject());
  for (auto& c : object.components_) {
    // updateList_ holds raw pointers, so a slot still in use must be nulled before its component
    // is freed.
    if (c->updateSlot_ >= 0) {
      updateList_[static_cast<size_t>(c->updateSlot_)] = nullptr;
      ++updateTombstones_;
      c->updateSlot_ = -1;
    }
  }
  object.MarkDead();
  const size_t index = object.storageIndex_;
  // Swapping with the last element avoids shifting the rest: removing index 1 of 5 moves the
  // object at 4 to 1 and updates its storageIndex_. The pop then deletes the object.
  if (index != objects_.size() - 1) {
    std::swap(objects_[index], objects_.back());
    objects_[index]->storageIndex_ = index;
  }
  objects_.pop_back();
}

// For "Canvas/Menu", compares root names with "Canvas" and hands "Menu" to Transform::Find. Roots
// sharing a name are tried in turn until one holds the rest. Template roots are not searched.
GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->gameObject().name() != rootName) continue;
    if (slash == std::string_view::npos) return &root->gameObject();
    if (Transform* t = root->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void Scene::Clear() {
  // A hook run by the teardown may call Clear again; the outer call finishes the job.
  if (clearing_) return;
  clearing_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject(), true);
  while (!templateRoots_.empty()) DestroyNow(templateRoots_.back()->gameObject(), false);
  // Whatever a hook created while the scene was being torn down goes the same way.
  while (!objects_.empty()) {
    GameObject& go = *objects_.back();
    go.transform_.Detach();
    FreeTree(go);
  }
  updateList_.clear();
  updateTombstones_ = 0;
  pendingStarts_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  clearing_ = false;
}

void Destroy(GameObject& object) { object.scene().Destroy(object); }
void Destroy(Component& component) { component.gameObject().scene().Destroy(component); }

}  // namespace engine
