#pragma once
// In-place ascending sort by integer ID (not stable), for parsed items.

#include <utility>
#include <vector>

namespace game {

/// Something with an integer identifier.
class IItemHaveID {
 public:
  virtual ~IItemHaveID() = default;
  virtual int ID() const = 0;
};

class QuickSort {
 public:
  /// Sorts list[left..right]; left and right both -1 sort the whole list.
  template <class T>
  void Sort(std::vector<T>& list, int left = -1, int right = -1) {
    if (left == -1 && right == -1) {
      if (list.empty()) return;
      left = 0;
      right = static_cast<int>(list.size()) - 1;
    }
    while (left <= right) {
      const int pivot = IdOf(list[static_cast<size_t>(left)]);
      int i = left;
      int j = right;
      while (i <= j) {
        while (IdOf(list[static_cast<size_t>(i)]) < pivot) ++i;
        while (IdOf(list[static_cast<size_t>(j)]) > pivot) --j;
        if (i <= j) {
          std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
          ++i;
          --j;
        }
      }
      if (left < j) Sort(list, left, j);
      if (i >= right) return;
      left = i;  // the right part as a loop rather than a nested call
    }
  }

 private:
  template <class T>
  static int IdOf(const T& item) {
    if constexpr (requires { item->ID(); }) {
      return item->ID();
    } else {
      return item.ID();
    }
  }
};

}  // namespace game
