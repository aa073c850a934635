#pragma once
// Base of everything that lives in the scene (game objects and their components), and the handles
// that refer to them. A handle reads as gone once its object has been destroyed, so code that keeps a
// reference across frames (or across a co_await) checks it instead of dereferencing freed memory.

#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeBlock {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Stable for the object's whole life and never reused within a run.
  int GetInstanceID() const { return instanceId_; }
  /// True until the object is actually destroyed (a deferred Destroy keeps it alive to the frame's end).
  bool IsAlive() const { return life_->object != nullptr; }
  /// Expires when the object is destroyed, whatever handles to it remain: tweens and tasks link their
  /// lifetime to it. (Handles share another block, which outlives the object.)
  std::weak_ptr<const void> LifetimeToken() const { return lifetime_; }
  const std::shared_ptr<LifeBlock>& Life() const { return life_; }

 protected:
  /// Called by the owner right before deletion; handles read as gone from then on.
  void MarkDead() {
    life_->object = nullptr;
    lifetime_.reset();
  }

 private:
  int instanceId_;
  std::shared_ptr<LifeBlock> life_;
  std::shared_ptr<const char> lifetime_;
};

/// Untyped part of a handle, so the template clone can remap references without knowing their types.
class RefBase {
 public:
  RefBase() = default;
  virtual ~RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase& operator=(const RefBase&) = default;

  /// The object referred to, or null when empty or destroyed.
  Object* Target() const { return life_ ? life_->object : nullptr; }
  bool IsSet() const { return life_ != nullptr; }
  /// Points the handle at another object; false (and empty) when it is not of the handle's type.
  virtual bool Rebind(Object* object) = 0;

 protected:
  std::shared_ptr<LifeBlock> life_;
};

/// A handle to an object of type T (a GameObject, a component, or an interface a component implements).
template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Ref(T* object) { Set(object); }  // NOLINT: handles are made from pointers everywhere
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT: upcast like a pointer
    Set(other.Get());
  }

  /// The object, or null when empty or destroyed.
  T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  bool Rebind(Object* object) override {
    if (object == nullptr) {
      Reset();
      return true;
    }
    T* typed = dynamic_cast<T*>(object);
    Set(typed);
    return typed != nullptr;
  }

 private:
  void Set(T* object) {
    ptr_ = object;
    if (object == nullptr) {
      life_.reset();
      return;
    }
    const Object* base = AsObject(object);
    if (base == nullptr) {
      ptr_ = nullptr;
      life_.reset();
      return;
    }
    life_ = base->Life();
  }
  template <class U>
  static const Object* AsObject(U* p) {
    if constexpr (std::is_base_of_v<Object, U>) {
      return p;
    } else {
      return dynamic_cast<const Object*>(p);
    }
  }

  T* ptr_ = nullptr;
};

}  // namespace engine
