/*
 * Produces raw 64-bit values from four state words and derives the other draws from them.
 * RangeFloat goes through NextFloatInclusive, which goes through RangeInclusive, so changing how a
 * lower draw consumes raw values shifts every later result for a given seed.
 */
#include "engine/platform/RandomGenerator.h"

#include <algorithm>

namespace engine {
namespace {

// Advances x in place, so repeated calls in Seed yield successive words.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  // k must lie in 1 to 63; zero would shift by 64, which is undefined.
  return (x << k) | (x >> (64 - k));
}

}  // namespace

RandomGenerator::RandomGenerator(uint64_t seed) {
  Seed(seed);
}

void RandomGenerator::Seed(uint64_t seed) {
  // splitmix64 never yields four zero words, which is the one state xoshiro cannot leave.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t RandomGenerator::NextUInt64() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int64_t RandomGenerator::RangeInclusive(int64_t min, int64_t max) {
  if (min > max) throw std::invalid_argument("RandomGenerator::RangeInclusive: min > max");
  // Subtracting as unsigned avoids signed overflow for wide ranges.
  const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
  // The full range would make count wrap to 0 and the modulo below divide by zero.
  if (span == UINT64_MAX) return static_cast<int64_t>(NextUInt64());
  const uint64_t count = span + 1;
  // Rejection keeps every value equally likely: drop the top partial block of the 64-bit range.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % count + 1) % count;
  uint64_t draw;
  do {
    draw = NextUInt64();
  } while (draw > limit);
  return static_cast<int64_t>(static_cast<uint64_t>(min) + draw % count);
}

int64_t RandomGenerator::Range(int64_t min, int64_t max) {
  if (min > max) throw std::invalid_argument("RandomGenerator::Range: min > max");
  // Returns without consuming a draw.
  if (min == max) return min;
  return RangeInclusive(min, max - 1);
}

size_t RandomGenerator::Index(size_t count) {
  if (count == 0) throw std::invalid_argument("RandomGenerator::Index: empty range");
  return static_cast<size_t>(RangeInclusive(0, static_cast<int64_t>(count - 1)));
}

double RandomGenerator::NextDouble() {
  // The largest result is (2^53 - 1) / 2^53, just under 1.
  return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

float RandomGenerator::NextFloatInclusive() {
  constexpr uint32_t kSteps = (1u << 24) - 1;
  const uint32_t k = static_cast<uint32_t>(RangeInclusive(0, kSteps));
  return static_cast<float>(static_cast<double>(k) / kSteps);
}

float RandomGenerator::RangeFloat(float a, float b) {
  const double t = NextFloatInclusive();
  const float value = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
  // Rounding to float could step past an end; keep the result inside the closed range.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace engine
