#pragma once
// A few threads that draw horizontal bands of one picture side by side. The caller takes the first band
// and waits for the rest, so a run returns only when every band is drawn. Bands write disjoint rows:
// whatever each band does to its own rows, the picture is the one a single pass would make.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
 public:
  /// `bands` of them, counting the caller (at least one).
  explicit BandWorkers(unsigned bands);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  unsigned Bands() const { return bands_; }
  /// Runs `work(band)` for every band in [0, Bands()) at once; returns when all have returned.
  void Run(const std::function<void(unsigned band)>& work);

  /// How many bands a picture drawn on this machine gets: the cores the process may run on, at most eight.
  static unsigned DefaultBands();

 private:
  void Loop(unsigned band);

  unsigned bands_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(unsigned)>* work_ = nullptr;
  uint64_t generation_ = 0;
  unsigned running_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
