#pragma once
// Items with separate single-precision weights, picked with the engine's global random value.

#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"

namespace game {

template <class T>
class WeightedList {
 public:
  int Count() const { return static_cast<int>(_items.size()); }

  void Add(T item, float weight) {
    _items.push_back(std::move(item));
    _weights.push_back(weight);
    _totalWeight += weight;
  }

  template <class Range>
  void AddRange(const Range& items, float weight) {
    for (const auto& item : items) Add(item, weight);
  }

  void Clear() {
    _items.clear();
    _weights.clear();
    _totalWeight = 0;
  }

  /// Weighted pick with the engine's shared random value; throws std::logic_error("WeightedList empty")
  /// with no items.
  T GetRandom() const {
    if (_items.empty()) throw std::logic_error("WeightedList empty");
    return GetAt(engine::Random::Value());
  }

  /// The item a random value in [0, 1] lands on (the pick without the draw).
  T GetAt(float unitValue) const {
    if (_items.empty()) throw std::logic_error("WeightedList empty");
    float target = unitValue * _totalWeight;
    // The running sum repeats the additions that built the total in the same order, so a draw of 1
    // still ends inside the list.
    float sum = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
      sum += _weights[i];
      if (target <= sum) return _items[i];
    }
    return _items.back();
  }

 private:
  std::vector<T> _items;
  std::vector<float> _weights;
  float _totalWeight = 0;
};

}  // namespace game
