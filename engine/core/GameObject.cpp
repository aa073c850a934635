/*
 * Keeps an object's active state in step with its own flag and its parents, and its components in
 * step with that state. SetActive leads to RefreshActive, which recomputes the state, has the
 * scene run the hooks and then goes down to the children. A component added to an active object is
 * awoken at once; on an inactive one it is only stored.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include "engine/core/HookGuard.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(&scene), name_(std::move(name)), transform_(*this), isTemplate_(isTemplate) {}

GameObject::~GameObject() {
  for (auto& c : components_) c->MarkDead();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  if (!activeInHierarchy_) return;
  c.awoken_ = true;
  detail::GuardHook(c, "Awake", [&] { c.Awake(); });
  // Awake may have deactivated the object, disabled the component or queued its destruction, so
  // the state is tested again.
  if (c.enabled_ && activeInHierarchy_ && !c.destroyQueued_) scene_->EnableComponent(c);
}

void GameObject::VisitSubtree(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const {
  VisitSubtreeImpl(includeInactive, visitor);
}

bool GameObject::VisitSubtreeImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const {
  // Skipping an inactive branch returns true, because false would end the whole walk and leave its
  // siblings unvisited.
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visitor(*this)) return false;
  for (const Transform* child : transform_.children()) {
    if (!child->gameObject().VisitSubtreeImpl(includeInactive, visitor)) return false;
  }
  return true;
}

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  const bool shouldBeActive =
      activeSelf_ && !isTemplate_ && !destroyQueued_ && (parent == nullptr || parent->gameObject().activeInHierarchy());
  // Children depend on this object only through activeInHierarchy_, so an unchanged value ends the
  // descent.
  if (shouldBeActive == activeInHierarchy_) return;
  activeInHierarchy_ = shouldBeActive;
  if (shouldBeActive) {
    scene_->AwakeAndEnable(*this);
  } else {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.enableCalled_) scene_->DisableComponent(c);
    }
  }
  // Children follow; a copy, because a hook may re-parent or create children on the way.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) {
    if (child->parent() == &transform_) child->gameObject().RefreshActive();
  }
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace engine
