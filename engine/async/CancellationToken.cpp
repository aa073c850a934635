#include "engine/async/CancellationToken.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"

namespace engine {
namespace detail {

uint64_t CancellationState::Add(std::function<void()> callback) {
  if (canceled_) {
    callback();
    return 0;
  }
  uint64_t id = nextId_++;
  entries_.push_back(Entry{id, std::move(callback)});
  return id;
}

void CancellationState::Remove(uint64_t id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& entry, uint64_t key) { return entry.id < key; });
  if (it == entries_.end() || it->id != id || !it->callback) return;
  it->callback = nullptr;
  ++removed_;
  if (running_) return;
  if (removed_ == entries_.size()) {
    entries_.clear();
    removed_ = 0;
  } else if (removed_ > 32 && removed_ * 2 > entries_.size()) {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.callback; });
    removed_ = 0;
  }
}

void CancellationState::Cancel() {
  if (canceled_) return;
  canceled_ = true;
  running_ = true;
  // By index, one at a time: a callback may remove entries that have not run yet (they are emptied,
  // not erased, while this runs); new registrations run at once as the state is already cancelled.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].callback) continue;
    std::function<void()> callback = std::move(entries_[i].callback);
    entries_[i].callback = nullptr;
    try {
      callback();
    } catch (const std::exception& error) {
      PlatformLog::Exception(error.what());
    } catch (...) {
      PlatformLog::Exception("unknown exception in a cancellation callback");
    }
  }
  entries_.clear();
  removed_ = 0;
  running_ = false;
}

}  // namespace detail

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  // Keep the state alive for the call: a callback that runs at once may drop the last source.
  std::shared_ptr<detail::CancellationState> state = state_;
  uint64_t id = state->Add(std::move(callback));
  if (id == 0) return {};
  return CancellationRegistration(state, id);
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

}  // namespace engine
