/*
 * Lets a test fix the outcome of code that draws through IRandomSource. Doubles and ints wait in
 * separate queues but share one draw counter, and asking an empty queue throws.
 */
#pragma once
// A random source that replays fixed draws and counts them.

#include <deque>
#include <stdexcept>

#include "foundation/RandomSource.h"

namespace game::testing {

class ScriptedRandom final : public IRandomSource {
 public:
  ScriptedRandom(std::deque<double> doubles = {}, std::deque<int> ints = {})
      : doubles_(std::move(doubles)), ints_(std::move(ints)) {}
  double NextDouble() override {
    ++draws;
    if (doubles_.empty()) throw std::runtime_error("no scripted double left");
    double v = doubles_.front();
    doubles_.pop_front();
    return v;
  }
  int Next(int maxExclusive) override {
    ++draws;
    if (ints_.empty()) throw std::runtime_error("no scripted int left");
    int v = ints_.front();
    ints_.pop_front();
    // The bound is checked after the pop, so a rejected int is already counted and gone: with 3
    // scripted, Next(3) throws.
    if (v >= maxExclusive) throw std::runtime_error("scripted int out of range");
    return v;
  }
  int draws = 0;

 private:
  std::deque<double> doubles_;
  std::deque<int> ints_;
};

}  // namespace game::testing
