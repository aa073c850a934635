#include "engine/async/CancellationToken.h"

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
  callbacks_.emplace(id, std::move(callback));
  return id;
}

void CancellationState::Cancel() {
  if (canceled_) return;
  canceled_ = true;
  // One at a time: a callback may dispose registrations that have not run yet, or add new ones
  // (those run at once, as the state is already cancelled).
  while (!callbacks_.empty()) {
    auto first = callbacks_.begin();
    std::function<void()> callback = std::move(first->second);
    callbacks_.erase(first);
    try {
      callback();
    } catch (const std::exception& error) {
      PlatformLog::Exception(error.what());
    } catch (...) {
      PlatformLog::Exception("unknown exception in a cancellation callback");
    }
  }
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
