#pragma once
// Parsed content grouped per category, kept in the order the categories first appeared in the content
// (the dress-up builds its pages in that order). The key 42 stands for names that match no category.

#include <utility>
#include <vector>

#include "app/state/Category.h"

namespace game {

/// The key the parsers file unmatched names under: one past the last category.
inline constexpr Category kNoCategory = static_cast<Category>(CategoriesList::kCount);

template <class V>
class CategoryMap {
 public:
  using Entry = std::pair<Category, V>;

  /// The value of `key`, created empty (and placed last) when absent.
  V& operator[](Category key) {
    if (V* found = Find(key)) return *found;
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  V* Find(Category key) {
    for (Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(Category key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool Contains(Category key) const { return Find(key) != nullptr; }
  /// Removes the key; the others keep their order. False when it was absent.
  bool Erase(Category key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != key) continue;
      entries_.erase(it);
      return true;
    }
    return false;
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
