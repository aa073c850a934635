#pragma once
// Named stopwatches for performance samples. Sampling and reporting stay off in this game (they
// belong to the PERFORMANCE_SAMPLES_ENABLED build switch, which no build sets).

#include <map>
#include <string>

#include "foundation/helpers/AbstractMonoSingleton.h"

namespace game {

/// A stopwatch over an injected reading of elapsed seconds (it never reads a clock of its own).
class Stopwatch {
 public:
  bool IsRunning() const { return running_; }
  double ElapsedSeconds() const { return elapsed_; }
  void Reset() {
    running_ = false;
    elapsed_ = 0;
  }

 private:
  bool running_ = false;
  double elapsed_ = 0;
};

class PerformanceLogger : public AbstractSingleton<PerformanceLogger> {
 public:
  static constexpr const char* PERFORMANCE_SAMPLES_ENABLED_SYMBOL = "PERFORMANCE_SAMPLES_ENABLED";

  /// A sample that measures nothing; ending it does nothing.
  class PerformanceTimerSample {
   public:
    void Dispose() {}

   private:
    Stopwatch* stopwatch = nullptr;
  };

  static PerformanceTimerSample Sample(const std::string& /*alias*/) { return {}; }
  /// The stopwatch of that alias, registered (stopped) on first request.
  Stopwatch& Get(const std::string& alias) { return stopwatches[alias]; }
  /// Stops every stopwatch and sets it to zero.
  static void ResetAll() {
    for (auto& [alias, watch] : Instance().stopwatches) watch.Reset();
  }
  static void Report() {}
  static void Report(const std::string& /*alias*/, const Stopwatch& /*stopwatch*/) {}
  size_t Count() const { return stopwatches.size(); }

 private:
  std::map<std::string, Stopwatch> stopwatches;
  int depth = 0;
  std::string aliasGenerator;
};

}  // namespace game
