#pragma once
// A seedable pseudo-random generator with the draws the game makes. Our own algorithm (xoshiro256**,
// seeded through splitmix64) rather than <random>'s distributions, whose results differ between standard
// libraries: a seed must give the same game on every build.

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <stdexcept>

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

  /// Fisher-Yates over any random-access range (vector, array, span): every order equally likely.
  template <std::ranges::random_access_range Range>
  void Shuffle(Range&& items) {
    auto first = std::ranges::begin(items);
    for (size_t i = static_cast<size_t>(std::ranges::size(items)); i > 1; --i) {
      const size_t j = Index(i);
      std::ranges::iter_swap(first + static_cast<std::ptrdiff_t>(i - 1),
                             first + static_cast<std::ptrdiff_t>(j));
    }
  }

  /// One element picked uniformly. Throws std::invalid_argument for an empty range.
  template <std::ranges::random_access_range Range>
  decltype(auto) Choice(Range&& items) {
    if (std::ranges::empty(items)) throw std::invalid_argument("RandomGenerator::Choice of an empty list");
    return std::ranges::begin(
        items)[static_cast<std::ptrdiff_t>(Index(static_cast<size_t>(std::ranges::size(items))))];
  }

 private:
  uint64_t state_[4];
};

}  // namespace engine
