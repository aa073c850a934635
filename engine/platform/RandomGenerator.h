#pragma once
// A seedable pseudo-random generator with the draws the game makes. Our own algorithm (xoshiro256**,
// seeded through splitmix64) rather than <random>'s distributions, whose results differ between standard
// libraries: a seed must give the same game on every build.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

namespace engine {

/// A deterministic random source. Not thread-safe: give each user its own or guard it.
class RandomGenerator {
 public:
  /// Same seed, same sequence, on every platform.
  explicit RandomGenerator(uint64_t seed = 0);

  /// Restarts the sequence from this seed.
  void Seed(uint64_t seed);
  /// 64 uniform bits.
  uint64_t NextUInt64();
  /// Uniform integer in [min, max], both ends included. Throws std::invalid_argument when min > max.
  int64_t RangeInclusive(int64_t min, int64_t max);
  /// Uniform integer in [min, max); min when min == max. Throws std::invalid_argument when min > max.
  int64_t Range(int64_t min, int64_t max);
  /// Uniform index in [0, count); count must be positive (std::invalid_argument otherwise).
  size_t Index(size_t count);
  /// Uniform in [0, 1): 53 random bits.
  double NextDouble();
  /// Uniform in [0, 1] with both ends reachable (24-bit steps).
  float NextFloatInclusive();
  /// Uniform in [a, b] with both ends reachable; a > b is fine (the range is the same).
  float RangeFloat(float a, float b);

  /// Fisher-Yates: every order equally likely.
  template <typename T>
  void Shuffle(std::span<T> items) {
    for (size_t i = items.size(); i > 1; --i) {
      const size_t j = Index(i);
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }
  template <typename Container>
  void Shuffle(Container& items) {
    Shuffle(std::span(items));
  }

  /// One element picked uniformly. Throws std::invalid_argument for an empty list.
  template <typename T>
  T& Choice(std::span<T> items) {
    if (items.empty()) throw std::invalid_argument("RandomGenerator::Choice of an empty list");
    return items[Index(items.size())];
  }
  template <typename Container>
  auto& Choice(Container& items) {
    return Choice(std::span(items));
  }

 private:
  uint64_t state_[4];
};

}  // namespace engine
