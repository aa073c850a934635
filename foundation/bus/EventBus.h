#pragma once
// The application-wide publish/subscribe channel and service locator. A message is a bus interface;
// RaiseEvent<I> runs an action on every object subscribed under I, synchronously, over a snapshot of
// the list, so handlers may subscribe, unsubscribe and raise while a raise runs. Main thread only.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// The subscribers of one bus interface, in subscription order (duplicates allowed).
class SubscribersList {
 public:
  void Add(IGlobalSubscriber* subscriber) { List.push_back(subscriber); }
  /// Removes the first occurrence; while the list is executing the slot is nulled instead.
  void Remove(IGlobalSubscriber* subscriber);
  /// Drops null slots left by deferred removals.
  void Cleanup();

  bool _isNeedsCleanUp = false;
  bool Executing = false;
  std::vector<IGlobalSubscriber*> List;
};

class EventBus;

/// Lazily yields the subscribers of one interface from a snapshot. Nothing happens until the range is
/// enumerated: the list is looked up, marked executing and copied when `begin()` is first called (a
/// range made before the first subscription still finds it). Ending the enumeration, or dropping the
/// range before the end, leaves the list idle again.
template <class T>
class SubscriberRange {
 public:
  class iterator {
   public:
    iterator(const std::vector<IGlobalSubscriber*>* items, size_t index) : items_(items), index_(index) { Skip(); }
    T* operator*() const { return dynamic_cast<T*>((*items_)[index_]); }
    iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return index_ != o.index_; }
    bool operator==(const iterator& o) const { return index_ == o.index_; }

   private:
    void Skip() {
      while (items_ && index_ < items_->size() && (*items_)[index_] == nullptr) ++index_;
    }
    const std::vector<IGlobalSubscriber*>* items_;
    size_t index_;
  };

  SubscriberRange() = default;
  ~SubscriberRange() { Finish(); }
  SubscriberRange(SubscriberRange&& o) noexcept
      : started_(o.started_), list_(o.list_), snapshot_(std::move(o.snapshot_)) {
    o.list_ = nullptr;
    o.started_ = true;
  }
  SubscriberRange(const SubscriberRange&) = delete;
  SubscriberRange& operator=(const SubscriberRange&) = delete;
  SubscriberRange& operator=(SubscriberRange&&) = delete;

  iterator begin() const {
    Start();
    return iterator(&snapshot_, 0);
  }
  iterator end() const {
    Start();
    return iterator(&snapshot_, snapshot_.size());
  }
  /// The subscribers as a plain list (and the enumeration finished).
  std::vector<T*> ToList() {
    std::vector<T*> out;
    for (T* t : *this) out.push_back(t);
    Finish();
    return out;
  }
  /// The first subscriber, or null.
  T* FirstOrDefault() {
    T* first = begin() != end() ? *begin() : nullptr;
    Finish();
    return first;
  }

 private:
  // Defined after EventBus, which it asks for the list.
  void Start() const;
  void Finish() const {
    if (list_ == nullptr) return;
    list_->Executing = false;
    list_->Cleanup();
    list_ = nullptr;
  }
  mutable bool started_ = false;
  mutable SubscribersList* list_ = nullptr;
  mutable std::vector<IGlobalSubscriber*> snapshot_;
};

class EventBus {
 public:
  static void Subscribe(IGlobalSubscriber* subscriber);
  static void Unsubscribe(IGlobalSubscriber* subscriber);

  /// Runs `action` on every subscriber of T; an exception in one is logged and the others still run.
  template <class T, class F>
  static void RaiseEvent(F&& action) {
    SubscribersList* list = Find(typeid(T));
    if (list == nullptr) return;
    RaiseOn(*list, [&](IGlobalSubscriber* s) { action(dynamic_cast<T*>(s)); });
  }

  /// Raises at once when T has ever had a subscriber; otherwise at the first frame-update point after
  /// the first subscription. Launched without being awaited.
  template <class T, class F>
  static void RaiseEventAfterObjectInitialize(F action) {
    RaiseWhenListExists(typeid(T), [action = std::move(action)](SubscribersList& list) mutable {
      RaiseOn(list, [&](IGlobalSubscriber* s) { action(dynamic_cast<T*>(s)); });
    });
  }

  /// The subscribers of T, from a snapshot taken when the range is first enumerated. The enumeration
  /// warns when T never had a subscriber.
  template <class T>
  static SubscriberRange<T> GetSubscribers() {
    return SubscriberRange<T>();
  }

  /// Whether T has ever had a subscriber (its list exists, possibly empty).
  template <class T>
  static bool HasList() {
    return Find(typeid(T)) != nullptr;
  }

  /// The list of T, or null when T never had a subscriber (for diagnostics and tests).
  template <class T>
  static const SubscribersList* ListOf() {
    return Find(typeid(T));
  }

  /// Forgets every list and every pending raise (tests only; the game's bus lives for the whole run).
  static void ResetForTests();

  /// Runs the waiting raises whose interface has gained a list; called once per frame at the update point.
  static void PollPendingRaises();

 private:
  template <class T>
  friend class SubscriberRange;
  static SubscribersList* Find(std::type_index type);
  static void RaiseOn(SubscribersList& list, const std::function<void(IGlobalSubscriber*)>& call);
  static void RaiseWhenListExists(std::type_index type, std::function<void(SubscribersList&)> raise);
  static void WarnNotRegistered(std::type_index type);
};

template <class T>
void SubscriberRange<T>::Start() const {
  if (started_) return;
  started_ = true;
  list_ = EventBus::Find(typeid(T));
  if (list_ == nullptr) {
    EventBus::WarnNotRegistered(typeid(T));
    return;
  }
  list_->Executing = true;
  snapshot_ = list_->List;
}

class EventBusHelper {
 public:
  /// The bus interfaces of the subscriber's concrete type (computed once per type).
  static const std::vector<std::type_index>& GetSubscriberTypes(IGlobalSubscriber* subscriber);
  /// The simple name a bus interface was registered with.
  static std::string InterfaceName(std::type_index type);
};

}  // namespace game
