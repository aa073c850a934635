#pragma once
// One dress-up item as the skeleton parser finds it: its id, its slots in skeleton order, and the colour
// part each slot belongs to. Slot entries and colour records are shared objects on purpose: the doll
// recolours a slot through the entry it holds, and every holder of the same entry sees the change.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/ColorInHVS.h"
#include "foundation/helpers/QuickSort.h"

namespace engine {
class Slot;
}

namespace game {

/// One skeleton slot of an item with its colour part.
struct SkeletonSlotWithColorData {
  /// The skeleton instance's slot (borrowed: the skeleton belongs to the doll that was parsed).
  engine::Slot* Slot = nullptr;
  /// Colour part from 1; 0 when the slot has no colour part.
  int NumberColor = 0;
  /// The part's colour (shared by the item's slots of the same part); null when there is none.
  std::shared_ptr<ColorInHVS> Color;
};

/// An item's colour set while its skeleton is parsed.
class ListColorsInHVS {
 public:
  ListColorsInHVS() = default;
  /// Copies the list (a new list holding new records of the same colours); nullopt keeps "no set".
  explicit ListColorsInHVS(const std::optional<std::vector<ColorInHVS>>& colors);
  /// Null when the item has no colour set.
  const std::vector<std::shared_ptr<ColorInHVS>>* ColorInHvs() const { return has_ ? &colors_ : nullptr; }

 private:
  bool has_ = false;
  std::vector<std::shared_ptr<ColorInHVS>> colors_;
};

/// A parsed dress-up item (or a pet's colourable slots, with ID 0).
class SkeletonSlotData : public IItemHaveID {
 public:
  /// A pet item: ID 0, no names yet.
  explicit SkeletonSlotData(ListColorsInHVS colors);
  /// An item first seen at the slot `name`.
  SkeletonSlotData(std::string name, int id, ListColorsInHVS colors);
  /// The worn-item copy: new name list; the source's own slot entries followed by one fresh entry per
  /// source entry with its own copy of the colour.
  SkeletonSlotData(const SkeletonSlotData& source);
  SkeletonSlotData& operator=(const SkeletonSlotData&) = delete;

  int ID() const override { return id_; }
  int CountColors() const { return countColors_; }
  std::vector<std::string> Names;
  std::vector<std::shared_ptr<SkeletonSlotWithColorData>> SlotsList;

  /// Appends the slot with colour part `numberColor` (nullopt: none). Throws std::out_of_range with
  /// "Colors set not found: {slot} {n}" or "Colors count wrong: {slot} {n} > {count}", and for n < 1.
  void AddDataToSkeletonSlotWithColor(engine::Slot* slot, std::optional<int> numberColor);
  /// Drops the colour set; CountColors keeps its value.
  void RemoveColorsListAfterInitialize() { colors_ = ListColorsInHVS(); }
  /// The colour set while it is kept (null after RemoveColorsListAfterInitialize or for none).
  const std::vector<std::shared_ptr<ColorInHVS>>* Colors() const { return colors_.ColorInHvs(); }

 private:
  int id_ = 0;
  int countColors_ = 0;
  ListColorsInHVS colors_;
};

}  // namespace game
