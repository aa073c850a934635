#pragma once
// One worn item of a doll as it is saved: the item id and the colour of each of its colour parts.

#include <map>

#include "app/state/ColorInHVS.h"
#include "app/state/SerializableDictionary.h"
#include "engine/core/Math.h"

namespace game {

/// Colour-part number (from 1) to RGBA colour.
class SlotColorsDictionary : public SerializableDictionary<int, engine::Color> {};

/// The saved state of one worn item.
class SkeletonSlotState {
 public:
  SkeletonSlotState() = default;

  /// From a parsed item: its id, and for each slot that has a colour, the colour of that part as RGB with
  /// alpha 1 (a later slot of the same part wins). Any item type with `ID` and a `SlotsList` of entries
  /// with `NumberColor` and a pointer-like `Color` to a ColorInHVS fits, so the parsers' type plugs in.
  template <class SlotData>
  explicit SkeletonSlotState(const SlotData& slotData) : id(slotData.ID) {
    for (const auto& slot : slotData.SlotsList) {
      if (!slot.Color) continue;
      const ColorInHVS& color = *slot.Color;
      colorMap.Dictionary().insert_or_assign(slot.NumberColor, color.GetColorInRGB());
    }
  }

  int Id() const { return id; }
  /// The live part-number to colour dictionary.
  std::map<int, engine::Color>& SlotPartColors() { return colorMap.Dictionary(); }
  const std::map<int, engine::Color>& SlotPartColors() const { return colorMap.Dictionary(); }

 private:
  ENGINE_JSON_FIELDS(id, colorMap)
  int id = 0;
  SlotColorsDictionary colorMap;
};

}  // namespace game
