#pragma once
// An ordered list of callbacks raised in the order they were added. A callback may add to the list it
// is raised from; the addition runs in the same raise.

#include <functional>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  void Add(Callback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
  }
  void Raise(Args... args) {
    for (std::size_t i = 0; i < callbacks_.size(); ++i) {
      Callback callback = callbacks_[i];
      callback(args...);
    }
  }
  std::size_t Size() const { return callbacks_.size(); }
  const std::vector<Callback>& All() const { return callbacks_; }

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace game
