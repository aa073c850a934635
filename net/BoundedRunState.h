#pragma once
// The bookkeeping shared by everything that runs work with at most N items at once: how many run now
// and what waits, first in, first out.

#include <cstdint>
#include <deque>
#include <stdexcept>

namespace game {

template <class Item>
struct BoundedRunState {
  /// Throws std::invalid_argument ("Must be at least one") for 0.
  explicit BoundedRunState(std::uint32_t limit) : maxActive(limit) {
    if (limit == 0) throw std::invalid_argument("Must be at least one (Parameter 'maxActive')");
  }

  std::uint32_t maxActive;
  std::uint32_t numActive = 0;
  std::deque<Item> queue;

  bool Busy() const { return !queue.empty() || numActive != 0; }
  bool HasFreeSlot() const { return numActive < maxActive; }
};

}  // namespace game
