#include "engine/platform/Random.h"

#include <mutex>

namespace engine {
namespace {

struct SharedRandom {
  std::mutex mutex;
  RandomGenerator generator{0x5EEDu};
};

SharedRandom& Shared() {
  static SharedRandom shared;
  return shared;
}

}  // namespace

float Random::Value() {
  SharedRandom& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.generator.NextFloatInclusive();
}

float Random::Range(float a, float b) {
  SharedRandom& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.generator.RangeFloat(a, b);
}

int Random::Range(int min, int max) {
  SharedRandom& s = Shared();
  std::lock_guard lock(s.mutex);
  // A reversed pair draws from [max, min) instead of failing: the shared source is used from content
  // values that may come either way round.
  if (min > max) return static_cast<int>(s.generator.Range(max, min));
  return static_cast<int>(s.generator.Range(min, max));
}

void Random::InitState(uint64_t seed) {
  SharedRandom& s = Shared();
  std::lock_guard lock(s.mutex);
  s.generator.Seed(seed);
}

}  // namespace engine
