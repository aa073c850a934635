/*
 * Keeps a shared list of requests under one mutex, with a condition variable for readers that wait
 * on its length.
 */
#include "tools/gameserver/RequestRecorder.h"

namespace gameserver {

void RequestRecorder::Record(RecordedRequest request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  // Notifying after the lock is released spares a woken reader from blocking on it at once.
  changed_.notify_all();
}

std::vector<RecordedRequest> RequestRecorder::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RequestRecorder::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

bool RequestRecorder::WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The condition is tested again on each wake-up, so a spurious one does no harm.
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

}  // namespace gameserver
