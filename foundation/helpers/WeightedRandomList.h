#pragma once
// A list of items that carry their own weight, with weighted picks and a weighted shuffle (a draw
// without replacement in proportion to weight). Items are IHaveWeight values or pointers to them.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/platform/RandomGenerator.h"
#include "foundation/helpers/IHaveWeight.h"
#include "foundation/helpers/RandomUtility.h"

namespace game {

namespace weighted_detail {
template <class T>
double WeightOf(const T& item) {
  if constexpr (requires { item->Weight(); }) {
    return item->Weight();
  } else {
    return item.Weight();
  }
}
}  // namespace weighted_detail

template <class T>
class WeightedRandomList : public std::vector<T> {
 public:
  WeightedRandomList() = default;
  explicit WeightedRandomList(int capacity) { this->reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }
  template <class Range>
    requires(!std::is_integral_v<std::remove_cvref_t<Range>>)
  explicit WeightedRandomList(const Range& items) : std::vector<T>(std::begin(items), std::end(items)) {}
  WeightedRandomList(std::initializer_list<T> items) : std::vector<T>(items) {}

  /// This list's own generator, made on first use (seeded from the engine's shared sequence) and kept.
  engine::RandomGenerator& RandomProvider() {
    if (!randomProvider) {
      randomProvider =
          std::make_unique<engine::RandomGenerator>(static_cast<uint64_t>(engine::Random::Range(0, 1 << 30)));
    }
    return *randomProvider;
  }
  /// Gives the list its own generator (a seeded one replays the same picks).
  void SetRandomProvider(engine::RandomGenerator generator) {
    randomProvider = std::make_unique<engine::RandomGenerator>(generator);
  }

  /// Sum of the items' weights, in list order, computed anew on every read.
  double Weight() const {
    double total = 0;
    for (const T& item : *this) total += weighted_detail::WeightOf(item);
    return total;
  }

  /// Weighted pick over every item; no items gives the empty value, one item is returned without a draw.
  T GetRandom() {
    return Pick(*this, Weight(), [this] { return RandomProvider().NextDouble(); });
  }
  /// The pick a draw of `unitValue` in [0, 1) makes (no draw for zero or one item).
  T GetRandomAt(double unitValue) const {
    return Pick(*this, Weight(), [unitValue] { return unitValue; });
  }

  /// Weighted pick over the items the filter accepts.
  T GetRandom(const std::function<bool(const T&)>& filter) {
    return GetRandom(filter, [this] { return RandomProvider().NextDouble(); });
  }
  /// The same with the draws taken from `nextUnit` (values in [0, 1)).
  T GetRandom(const std::function<bool(const T&)>& filter, const std::function<double()>& nextUnit) const {
    std::vector<T> candidates;
    double total = 0;
    for (const T& item : *this) {
      if (filter(item)) {
        candidates.push_back(item);
        total += weighted_detail::WeightOf(item);
      }
    }
    return Pick(candidates, total, nextUnit);
  }

  /// A weighted shuffle of a copy: heavier items tend to come first; the list itself is unchanged.
  std::vector<T> GetShuffledList() {
    return GetShuffledList([this] { return RandomProvider().NextDouble(); }, RandomUtility::rnd());
  }
  /// The same with the weighted draws from `nextUnit` and, for a list without weight, the uniform
  /// shuffle from `uniform`.
  std::vector<T> GetShuffledList(const std::function<double()>& nextUnit, engine::RandomGenerator& uniform) const {
    const size_t n = this->size();
    if (n <= 1) return std::vector<T>(this->begin(), this->end());
    double total = Weight();
    std::vector<T> result(this->begin(), this->end());
    if (total <= 0) {
      RandomUtility::ShuffleList(result, uniform);
      return result;
    }
    for (size_t p = 0; p + 1 < n; ++p) {
      double remaining = total * nextUnit();
      size_t j = n - 1;
      for (size_t k = p; k < n; ++k) {
        double w = weighted_detail::WeightOf(result[k]);
        if (remaining <= w) {
          j = k;
          break;
        }
        remaining -= w;
      }
      total -= weighted_detail::WeightOf(result[j]);
      std::swap(result[p], result[j]);
    }
    return result;
  }

 private:
  static T Pick(const std::vector<T>& items, double total, const std::function<double()>& nextUnit) {
    if (items.empty()) return T{};
    if (items.size() == 1) return items.front();
    double remaining = total * nextUnit();
    for (const T& item : items) {
      double w = weighted_detail::WeightOf(item);
      if (remaining <= w) return item;
      remaining -= w;
    }
    return items.back();
  }

  std::unique_ptr<engine::RandomGenerator> randomProvider;
};

}  // namespace game
