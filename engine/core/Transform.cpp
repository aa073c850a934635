/*
 * Stores placement relative to the parent and derives world values on demand. Setters change the
 * local fields and call MarkDirty, and localToWorldMatrix rebuilds the cached matrix at the next
 * read. Detach and AttachTo edit only the parent link and the sibling lists; refreshing matrices
 * and active state is left to the caller, as SetParent shows.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

Vec3 Transform::localEulerAngles() const {
  return {Repeat360(localEuler_.x), Repeat360(localEuler_.y), Repeat360(localEuler_.z)};
}

void Transform::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Vec3 e) {
  localPosition_ = p;
  localEuler_ = e;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  // The recursion brings stale ancestors up to date first, so the product uses a current parent
  // matrix.
  if (worldDirty_) {
    const Mat4 local = Mat4::TRS(localPosition_, localEuler_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return localToWorldMatrix().Translation(); }

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// World angles are per-axis sums up the chain: z 45 under a parent at z 30 reads 75.
// SetEulerAngles reverses this, so asking for 75 there stores 45.
Vec3 Transform::eulerAngles() const {
  Vec3 sum = localEuler_;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) sum += t->localEuler_;
  return {Repeat360(sum.x), Repeat360(sum.y), Repeat360(sum.z)};
}

void Transform::SetEulerAngles(Vec3 e) {
  Vec3 parentSum;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) parentSum += t->localEuler_;
  SetLocalEulerAngles(e - parentSum);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
  return s;
}

void Transform::MarkDirty() {
  // Children read their parent's matrix, so the whole subtree goes stale together.
  worldDirty_ = true;
  ++version_;
  // Descends even into children that are already dirty, so their version_ moves on too.
  for (Transform* c : children_) c->MarkDirty();
}

uint32_t Transform::worldVersion() const { return version_; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child index out of bounds");
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = owner_.scene().SiblingsOf(*this);
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = owner_.scene().SiblingsOf(*this);
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The range is measured after the removal: in [A, B, C], moving A to 1 gives [B, A, C], and an
  // index of 9 is clamped to 2, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(owner_.scene().SiblingsOf(*this).size()));
}

// Counts a transform as a child of itself, which lets SetParent refuse that case as well.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.name() == name) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::Detach() {
  // Must be fetched before parent_ is cleared, since SiblingsOf chooses the list by it.
  auto& siblings = owner_.scene().SiblingsOf(*this);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent, int index) {
  // Set first, so that SiblingsOf returns the new list.
  parent_ = parent;
  auto& siblings = owner_.scene().SiblingsOf(*this);
  if (index < 0 || index > static_cast<int>(siblings.size())) {
    siblings.push_back(this);
  } else {
    siblings.insert(siblings.begin() + index, this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(*this)) {
    throw std::invalid_argument("Transform::SetParent would make an object its own ancestor");
  }
  if (parent != nullptr && parent->owner_.isTemplate() != owner_.isTemplate()) {
    throw std::invalid_argument("Transform::SetParent cannot move objects between templates and the scene");
  }
  // Read before relinking, while the old parent still counts.
  const Vec3 worldPos = position();
  const Vec3 worldEuler = eulerAngles();
  const Vec3 worldScale = lossyScale();
  Detach();
  AttachTo(parent, -1);
  // Re-expresses the saved world values under the new parent. Otherwise the local values stay as
  // they are and the object's world placement follows the new parent.
  if (worldPositionStays) {
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    Vec3 parentEuler = parent ? parent->eulerAngles() : Vec3{};
    localEuler_ = worldEuler - parentEuler;
    localEuler_ = {Repeat360(localEuler_.x), Repeat360(localEuler_.y), Repeat360(localEuler_.z)};
    const Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 2 stores 3; a zero parent axis stores 0 to avoid
    // the division.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  MarkDirty();
  owner_.RefreshActive();
}

}  // namespace engine
