/*
 * Keeps an item's slots together with the colour each one takes from the item's colour set. The
 * set comes in at construction, and AddDataToSkeletonSlotWithColor turns a colour number into a
 * shared pointer to one of its entries. Slots added with the same number therefore share one
 * colour object.
 */
#include "content/parsers/SkeletonSlotData.h"

#include <stdexcept>

#include "engine/skeleton/Slot.h"

namespace game {

ListColorsInHVS::ListColorsInHVS(const std::optional<std::vector<ColorInHVS>>& colors) {
  if (!colors) return;
  has_ = true;
  colors_.reserve(colors->size());
  for (const ColorInHVS& color : *colors) colors_.push_back(std::make_shared<ColorInHVS>(color));
}

namespace {
int CountOf(const ListColorsInHVS& colors) {
  const auto* list = colors.ColorInHvs();
  return list == nullptr ? 0 : static_cast<int>(list->size());
}
}  // namespace

// The count is read from the parameter before that is moved from, which relies on countColors_
// being declared ahead of colors_.
SkeletonSlotData::SkeletonSlotData(ListColorsInHVS colors)
    : id_(0), countColors_(CountOf(colors)), colors_(std::move(colors)) {}

SkeletonSlotData::SkeletonSlotData(std::string name, int id, ListColorsInHVS colors)
    : id_(id), countColors_(CountOf(colors)), colors_(std::move(colors)) {
  Names.push_back(std::move(name));
}

SkeletonSlotData::SkeletonSlotData(const SkeletonSlotData& source)
    : IItemHaveID(), Names(source.Names), id_(source.id_), countColors_(source.countColors_) {
  SlotsList = source.SlotsList;
  for (const auto& entry : source.SlotsList) {
    auto copy = std::make_shared<SkeletonSlotWithColorData>();
    copy->Slot = entry->Slot;
    copy->NumberColor = entry->NumberColor;
    if (entry->Color) copy->Color = std::make_shared<ColorInHVS>(*entry->Color);
    SlotsList.push_back(std::move(copy));
  }
}

void SkeletonSlotData::AddDataToSkeletonSlotWithColor(engine::Slot* slot, std::optional<int> numberColor) {
  auto entry = std::make_shared<SkeletonSlotWithColorData>();
  entry->Slot = slot;
  if (numberColor) {
    const std::string slotName = slot != nullptr ? slot->Name() : std::string();
    const auto* colors = colors_.ColorInHvs();
    const int n = *numberColor;
    if (colors == nullptr) {
      throw std::out_of_range("Colors set not found: " + slotName + " " + std::to_string(n));
    }
    // Compared as int, so a negative number is not converted to a huge unsigned one and gets to
    // the check for less than 1.
    if (n > static_cast<int>(colors->size())) {
      throw std::out_of_range("Colors count wrong: " + slotName + " " + std::to_string(n) + " > " +
                              std::to_string(colors->size()));
    }
    if (n < 1) throw std::out_of_range("colour part " + std::to_string(n) + " of " + slotName);
    entry->NumberColor = n;
    // Numbers start at 1: with three colours, 3 takes index 2, and 4 has already thrown.
    entry->Color = (*colors)[static_cast<size_t>(n - 1)];
  }
  // Reached only after the checks, so a call that throws leaves the list unchanged.
  SlotsList.push_back(std::move(entry));
}

}  // namespace game
