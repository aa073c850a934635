#pragma once
// The worn items of a doll, per category.

#include <map>

#include "app/state/Category.h"
#include "app/state/InsertionOrderedMap.h"
#include "app/state/SerializableDictionary.h"
#include "app/state/SkeletonSlotState.h"

namespace game {

/// Category to the item worn in it, in the order the items were put on.
using DollItemsMap = InsertionOrderedMap<Category, SkeletonSlotState>;
class DollItemsDictionary : public SerializableDictionary<Category, SkeletonSlotState, DollItemsMap> {};

/// Which item the doll wears in each category; a category without an entry has nothing on.
class DollState {
 public:
  bool Initialized() const { return initialized; }
  /// The live category to worn-item dictionary, in the order the items were put on.
  DollItemsMap& DollItems() { return itemsDictionary.Dictionary(); }
  const DollItemsMap& DollItems() const { return itemsDictionary.Dictionary(); }

  /// Puts on the doll's default items (category to parsed item): each listed category's entry is
  /// replaced, the others stay; the state counts as initialised afterwards.
  template <class SlotDataMap>
  void SetDefaultItems(const SlotDataMap& items) {
    for (const auto& [category, slotData] : items) {
      DollItems().insert_or_assign(category, SkeletonSlotState(Deref(slotData)));
    }
    initialized = true;
  }

 private:
  ENGINE_JSON_FIELDS(initialized, itemsDictionary)
  // Records from other players' pictures can name categories this build does not know.
  void OnAfterJsonRead();

  template <class T>
  static const auto& Deref(const T& value) {
    if constexpr (requires { *value; }) {
      return *value;
    } else {
      return value;
    }
  }

  bool initialized = false;
  DollItemsDictionary itemsDictionary;
};

}  // namespace game
