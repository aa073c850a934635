/*
 * Keeps a fixed set of threads that sleep between runs. Run publishes the work under the mutex,
 * wakes them, does band 0 itself and waits until the running count reaches zero. Runs must not
 * overlap, since they share one work pointer and one count.
 */
#include "engine/render/BandWorkers.h"

#include <algorithm>

#include "engine/platform/Cores.h"

namespace engine {

BandWorkers::BandWorkers(unsigned bands) : bands_(std::max(1u, bands)) {
  for (unsigned band = 1; band < bands_; ++band) threads_.emplace_back([this, band] { Loop(band); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

unsigned BandWorkers::DefaultBands() {
  return std::clamp(UsableCores(), 1u, 8u);
}

void BandWorkers::Run(const std::function<void(unsigned band)>& work) {
  if (threads_.empty()) {
    work(0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    running_ = static_cast<unsigned>(threads_.size());
    ++generation_;
  }
  start_.notify_all();
  work(0);
  std::unique_lock lock(mutex_);
  // The workers hold a pointer to the caller's function, so Run must not return before they
  // finish.
  done_.wait(lock, [this] { return running_ == 0; });
  work_ = nullptr;
}

void BandWorkers::Loop(unsigned band) {
  uint64_t seen = 0;
  while (true) {
    const std::function<void(unsigned)>* work = nullptr;
    {
      std::unique_lock lock(mutex_);
      // Comparing generations keeps a worker from repeating a run or missing a notification sent
      // before it waited.
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      work = work_;
    }
    (*work)(band);
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    done_.notify_one();
  }
}

}  // namespace engine
