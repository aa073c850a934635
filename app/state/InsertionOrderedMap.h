#pragma once
// A small dictionary that remembers the order its keys came in: a new key goes last, a replaced key keeps
// its place, a removed key leaves. A doll's worn items are kept this way, because putting them back on
// in another order than they were put on can let a later item's conflicts take an earlier one off.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

template <class TKey, class TValue>
class InsertionOrderedMap {
 public:
  using key_type = TKey;
  using mapped_type = TValue;
  using value_type = std::pair<TKey, TValue>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator find(const TKey& key) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const TKey& key) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const value_type& e) { return e.first == key; });
  }
  size_t count(const TKey& key) const { return find(key) != end() ? 1 : 0; }
  bool contains(const TKey& key) const { return find(key) != end(); }

  TValue& at(const TKey& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return it->second;
  }
  const TValue& at(const TKey& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("InsertionOrderedMap::at: no such key");
    return it->second;
  }
  /// The value of `key`, appended default-made when absent.
  TValue& operator[](const TKey& key) {
    auto it = find(key);
    if (it != end()) return it->second;
    entries_.emplace_back(key, TValue{});
    return entries_.back().second;
  }
  /// Replaces the value in place, or appends the key. The bool is true for a new key.
  template <class V>
  std::pair<iterator, bool> insert_or_assign(const TKey& key, V&& value) {
    auto it = find(key);
    if (it != end()) {
      it->second = std::forward<V>(value);
      return {it, false};
    }
    entries_.emplace_back(key, std::forward<V>(value));
    return {std::prev(entries_.end()), true};
  }
  size_t erase(const TKey& key) {
    auto it = find(key);
    if (it == end()) return 0;
    entries_.erase(it);
    return 1;
  }
  iterator erase(const_iterator at) { return entries_.erase(at); }

  bool operator==(const InsertionOrderedMap&) const = default;

  template <class Pred>
  friend size_t erase_if(InsertionOrderedMap& map, Pred pred) {
    return std::erase_if(map.entries_, pred);
  }

 private:
  std::vector<value_type> entries_;
};

}  // namespace game
