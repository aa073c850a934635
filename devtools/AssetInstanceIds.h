#pragma once
// Numbers for assets that carry no id of their own (settings records, sprites), so a developer screen can
// show whether two loads gave the same object: a live object keeps its number, and any other object gets
// a new one, even one made later at the address of a freed one.

#include <memory>
#include <vector>

namespace game {

class AssetInstanceIds {
 public:
  /// The object's number (from 1 up); 0 for none.
  int IdOf(const std::shared_ptr<const void>& asset);
  /// Objects still alive that have a number.
  size_t LiveCount() const;

 private:
  struct Entry {
    std::weak_ptr<const void> asset;
    int id = 0;
  };
  std::vector<Entry> entries_;
  int next_ = 1;
};

}  // namespace game
