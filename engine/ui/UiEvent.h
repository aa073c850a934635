#pragma once
// A list of listeners that a control calls when something happens to it (a click, a new value).
// Listeners may add or remove listeners while it is being raised: a raise calls the listeners that
// were there when it began, except those removed on the way.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  /// A copied control starts with no listeners: the originals capture the original's state.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  /// Adds a listener; the id removes it again.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
    return id;
  }
  void RemoveListener(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    entries_.erase(it);
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }
  size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->alive) e->listener(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Listener listener;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine
