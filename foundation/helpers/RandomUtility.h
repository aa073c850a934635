#pragma once
// Uniform in-place shuffles from one shared source.

#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/RandomGenerator.h"

namespace game {

class RandomUtility {
 public:
  /// Shuffles in place with equal chances (Fisher-Yates from the end); 0 or 1 items draw nothing.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    ShuffleList(list, rnd());
  }
  template <class T>
  static void ShuffleList(std::vector<T>& list, engine::RandomGenerator& random) {
    size_t i = list.size();
    while (i > 1) {
      size_t k = random.Index(i);
      --i;
      std::swap(list[k], list[i]);
    }
  }

  /// The shared generator, seeded from the engine's shared sequence on first use.
  static engine::RandomGenerator& rnd();
};

}  // namespace game
