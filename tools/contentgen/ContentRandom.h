#pragma once
// The generator's own random numbers: a fixed algorithm (splitmix64), so one seed gives the same
// content on every machine and standard library.

#include <cstdint>
#include <string_view>

namespace contentgen {

class ContentRandom {
 public:
  explicit ContentRandom(std::uint64_t seed) : state_(seed) {}

  /// A generator for one named piece of content: independent of how much the parent has drawn
  /// elsewhere, so adding a doll does not change the pets.
  ContentRandom Fork(std::string_view label) const {
    std::uint64_t h = state_ ^ 0x9e3779b97f4a7c15ull;
    for (char c : label) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return ContentRandom(h);
  }

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  /// Uniform in [lo, hi] (both ends included).
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

}  // namespace contentgen
