#include "foundation/bus/EventBus.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

struct InterfaceInfo {
  std::type_index type;
  std::string name;
  bus_detail::Probe probe;
};

std::vector<InterfaceInfo>& Interfaces() {
  static std::vector<InterfaceInfo> interfaces;
  return interfaces;
}

// Lists are kept by pointer so a list stays put while handlers add new interfaces to the map.
std::unordered_map<std::type_index, std::unique_ptr<SubscribersList>>& Subscribers() {
  static std::unordered_map<std::type_index, std::unique_ptr<SubscribersList>> subscribers;
  return subscribers;
}

std::unordered_map<std::type_index, std::vector<std::type_index>>& CachedSubscriberTypes() {
  static std::unordered_map<std::type_index, std::vector<std::type_index>> cache;
  return cache;
}

struct PendingRaise {
  std::type_index type;
  uint64_t queuedFrame;
  std::function<void(SubscribersList&)> raise;
};

std::vector<PendingRaise>& PendingRaises() {
  static std::vector<PendingRaise> pending;
  return pending;
}

}  // namespace

namespace bus_detail {
bool RegisterInterface(std::type_index type, const char* name, Probe probe) {
  auto& list = Interfaces();
  for (const auto& info : list) {
    if (info.type == type) return true;
  }
  list.push_back({type, name, probe});
  // A type seen before this interface was known must be looked at again.
  CachedSubscriberTypes().clear();
  return true;
}
}  // namespace bus_detail

void IGlobalSubscriber::Subscribe() { EventBus::Subscribe(this); }
void IGlobalSubscriber::Unsubscribe() { EventBus::Unsubscribe(this); }

void SubscribersList::Remove(IGlobalSubscriber* subscriber) {
  auto it = std::find(List.begin(), List.end(), subscriber);
  if (it == List.end()) return;
  if (Executing) {
    // Keep the length so indices of a running enumeration stay valid.
    *it = nullptr;
    _isNeedsCleanUp = true;
  } else {
    List.erase(it);
  }
}

void SubscribersList::Cleanup() {
  if (!_isNeedsCleanUp) return;
  List.erase(std::remove(List.begin(), List.end(), nullptr), List.end());
  _isNeedsCleanUp = false;
}

const std::vector<std::type_index>& EventBusHelper::GetSubscriberTypes(IGlobalSubscriber* subscriber) {
  const std::type_index concrete = typeid(*subscriber);
  auto& cache = CachedSubscriberTypes();
  auto it = cache.find(concrete);
  if (it != cache.end()) return it->second;
  std::vector<std::type_index> types;
  for (const auto& info : Interfaces()) {
    if (info.probe(subscriber)) types.push_back(info.type);
  }
  return cache.emplace(concrete, std::move(types)).first->second;
}

std::string EventBusHelper::InterfaceName(std::type_index type) {
  for (const auto& info : Interfaces()) {
    if (info.type == type) return info.name;
  }
  return type.name();
}

void EventBus::Subscribe(IGlobalSubscriber* subscriber) {
  if (subscriber == nullptr) return;
  for (const std::type_index& type : EventBusHelper::GetSubscriberTypes(subscriber)) {
    auto& slot = Subscribers()[type];
    if (!slot) slot = std::make_unique<SubscribersList>();
    slot->Add(subscriber);
  }
}

void EventBus::Unsubscribe(IGlobalSubscriber* subscriber) {
  if (subscriber == nullptr) return;
  for (const std::type_index& type : EventBusHelper::GetSubscriberTypes(subscriber)) {
    if (SubscribersList* list = Find(type)) list->Remove(subscriber);
  }
}

SubscribersList* EventBus::Find(std::type_index type) {
  auto& map = Subscribers();
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second.get();
}

void EventBus::RaiseOn(SubscribersList& list, const std::function<void(IGlobalSubscriber*)>& call) {
  list.Executing = true;
  const std::vector<IGlobalSubscriber*> snapshot = list.List;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    IGlobalSubscriber* subscriber = snapshot[i];
    // Null slots come from removals deferred by a raise still running further out. An object that
    // unsubscribes during this raise is still in the snapshot and still called: scene objects are
    // freed only at the end of the frame, so the pointer stays valid.
    if (subscriber == nullptr) continue;
    try {
      call(subscriber);
    } catch (const std::exception& e) {
      engine::PlatformLog::Error(e.what());
    } catch (...) {
      engine::PlatformLog::Error("EventBus: a subscriber threw a non-standard exception");
    }
  }
  list.Executing = false;
  list.Cleanup();
}

void EventBus::RaiseWhenListExists(std::type_index type, std::function<void(SubscribersList&)> raise) {
  if (SubscribersList* list = Find(type)) {
    raise(*list);
    return;
  }
  PendingRaises().push_back({type, engine::Time::frameCount(), std::move(raise)});
}

void EventBus::PollPendingRaises() {
  auto& pending = PendingRaises();
  if (pending.empty()) return;
  const uint64_t frame = engine::Time::frameCount();
  // Take the due ones out first: a raise may queue another pending raise.
  std::vector<PendingRaise> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->queuedFrame < frame && Find(it->type) != nullptr) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) {
    if (SubscribersList* list = Find(p.type)) p.raise(*list);
  }
}

void EventBus::WarnNotRegistered(std::type_index type) {
  DebugLog::LogWarning("Subscribers of '" + EventBusHelper::InterfaceName(type) + "' not registered.");
}

void EventBus::ResetForTests() {
  Subscribers().clear();
  PendingRaises().clear();
}

}  // namespace game
