#pragma once
// The engine's one shared random value, for the few places the game draws from the engine directly
// rather than from a generator it was given. Seed it in tests to make those draws repeatable.

#include <cstdint>

#include "engine/platform/RandomGenerator.h"

namespace engine {

/// Static facade over one process-wide generator. Thread-safe.
class Random {
 public:
  /// Uniform float in [0, 1], both ends possible.
  static float Value();
  /// Uniform float in [a, b], both ends possible.
  static float Range(float a, float b);
  /// Uniform integer in [min, max); min when min == max.
  static int Range(int min, int max);
  /// Restarts the shared sequence from this seed. Until the first call the sequence starts from a fixed
  /// seed, so the app should call this once at start (from the clock, say) and tests with their own seed.
  static void InitState(uint64_t seed);
};

}  // namespace engine
