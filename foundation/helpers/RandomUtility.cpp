#include "foundation/helpers/RandomUtility.h"

#include "engine/platform/Random.h"

namespace game {

engine::RandomGenerator& RandomUtility::rnd() {
  // Seeded from the engine's shared sequence, so a run seeded at start shuffles the same way.
  static engine::RandomGenerator shared(static_cast<uint64_t>(engine::Random::Range(0, 1 << 30)));
  return shared;
}

}  // namespace game
