#pragma once
// Uniform in-place shuffles from one shared source.

#include <memory>
#include <utility>
#include <vector>

#include "foundation/RandomSource.h"

namespace game {

class RandomUtility {
 public:
  /// Shuffles in place with equal chances (Fisher-Yates from the end); 0 or 1 items draw nothing.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    int i = static_cast<int>(list.size());
    while (i > 1) {
      int k = rnd().Next(i);
      --i;
      std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(i)]);
    }
  }

  /// The shared source, made on first use.
  static IRandomSource& rnd();
  /// Replaces the shared source (tests); null makes a fresh default one on next use.
  static void SetSourceForTests(std::unique_ptr<IRandomSource> source);
};

}  // namespace game
