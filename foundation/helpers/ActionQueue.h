#pragma once
// A driver for actions run one after another: each finished action calls Advance with its result,
// which hands the next item to the `next` listeners, or tells the completion listeners when none is left.

#include <functional>
#include <queue>
#include <vector>

namespace game {

template <class TItem, class TActionResult>
class ActionQueue : public std::queue<TItem> {
 public:
  using NextCallback = std::function<void(const TItem&, const TActionResult&)>;
  using CompletedCallback = std::function<void()>;

  virtual ~ActionQueue() = default;

  ActionQueue& OnNext(NextCallback callback) {
    next.push_back(std::move(callback));
    return *this;
  }
  /// Returns a token for removal (callbacks have no identity of their own in C++).
  int AddCompletionListener(CompletedCallback callback) {
    completed.push_back({++lastId_, std::move(callback)});
    return lastId_;
  }
  void RemoveCompletionListener(int token) {
    for (auto it = completed.begin(); it != completed.end(); ++it) {
      if (it->first == token) {
        completed.erase(it);
        return;
      }
    }
  }
  void Advance(const TActionResult& result) {
    if (!this->empty()) {
      OnNextImplementation(result);
    } else {
      OnCompleted();
    }
  }

 protected:
  virtual void OnCompleted() {
    auto copy = completed;
    for (auto& [id, cb] : copy) cb();
  }
  virtual void OnNext(const TItem& item, const TActionResult& result) {
    auto copy = next;
    for (auto& cb : copy) cb(item, result);
  }
  virtual void OnNextImplementation(const TActionResult& result) {
    TItem item = this->front();
    this->pop();
    OnNext(item, result);
  }

 private:
  std::vector<NextCallback> next;
  std::vector<std::pair<int, CompletedCallback>> completed;
  int lastId_ = 0;
};

}  // namespace game
