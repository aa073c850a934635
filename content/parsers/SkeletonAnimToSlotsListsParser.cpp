/*
 * Groups skeleton slots into items by reading category, ID and colour number out of the slot
 * names. Parse walks the slots once, merging those of the same category and ID into one item, then
 * goes over the finished items to pick the worn ones and sort the lists. ParseForPet gathers its
 * slots into a single item instead. The items keep raw pointers to the slots, so the skeleton has
 * to outlive them.
 */
#include "content/parsers/SkeletonAnimToSlotsListsParser.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "foundation/helpers/ParserStringToNumber.h"

namespace game {

namespace {

// The search resumes at the cut, so adjacent repeats go too. An empty `what` would loop forever.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

bool AnyAttachmentShown(const SkeletonSlotData& item) {
  for (const auto& entry : item.SlotsList)
    if (entry->Slot != nullptr && entry->Slot->HasAttachment()) return true;
  return false;
}

// The first shown item of a category stays; a later one with a different ID is only logged.
void AddActiveAttachment(WornItemByCategory& worn, Category category, const SkeletonSlotData& item) {
  if (const auto* stored = worn.Find(category)) {
    if ((*stored)->ID() != item.ID()) {
      const std::string first = (*stored)->Names.empty() ? std::string() : (*stored)->Names.front();
      engine::PlatformLog::Info("Multiple attacments in category" + first);
    }
    return;
  }
  worn[category] = std::make_shared<SkeletonSlotData>(item);
}

}  // namespace

// An 'f' inside the free text splits as well: "top_5_left_f2" gives top, 5, le, t and 2, and with
// five parts Parse reads no colour number from it.
std::vector<std::string_view> SkeletonAnimToSlotsListsParser::SplitName(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '_' || name[i] == 'f') {
      if (i > start) parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The whole part is compared as well as the part without its last letter, so "hair" matches
// although it ends in 'r'.
Category SkeletonAnimToSlotsListsParser::GetOptionSlotAndSide(std::string_view part) {
  const std::string_view base = part.empty() ? part : part.substr(0, part.size() - 1);
  const char side = part.empty() ? '\0' : part.back();
  for (Category category : CategoriesList::Categories()) {
    const std::string_view name = CategoryName(category);
    if (part == name || (base == name && (side == 'r' || side == 'l'))) {
      return category == Category::None ? kNoCategory : category;
    }
  }
  return kNoCategory;
}

SlotItemsByCategory SkeletonAnimToSlotsListsParser::Parse(engine::Skeleton& skeleton,
                                                          const IPreviewColorsSource& colorsForItems,
                                                          WornItemByCategory& wornItems) {
  SlotItemsByCategory items;
  wornItems = WornItemByCategory();
  for (engine::Slot& slot : skeleton.Slots()) {
    std::string name = slot.Name();
    if (name.starts_with("body/")) {
      name = RemoveAll(std::move(name), "body/");
    } else if (name.starts_with("body-")) {
      name = RemoveAll(std::move(name), "body-");
    }
    const std::vector<std::string_view> parts = SplitName(name);
    if (parts.size() < 2 || parts[0] == "skin" || parts[0] == "sleep") continue;

    const Category category = GetOptionSlotAndSide(parts[0]);
    const int id = ParserStringToNumber::TryParseToNumber(parts[1], name);
    std::optional<int> numberColor;
    if (parts.size() == 4) numberColor = ParserStringToNumber::TryParseToNumber(parts[3], name);

    // The reference points into the map's vector, which a new category may reallocate, so it is
    // fetched anew for each slot.
    auto& list = items[category];
    std::shared_ptr<SkeletonSlotData> item;
    for (const auto& candidate : list) {
      if (candidate->ID() == id) {
        item = candidate;
        break;
      }
    }
    if (item) {
      item->Names.push_back(name);
    } else {
      item = std::make_shared<SkeletonSlotData>(name, id,
                                                ListColorsInHVS(colorsForItems.GetPreviewColorsItem(category, id)));
      list.push_back(item);
    }
    item->AddDataToSkeletonSlotWithColor(&slot, numberColor);
  }

  QuickSort sorter;
  for (auto& [category, list] : items) {
    for (const auto& item : list) {
      // Has to wait until the slot loop is over, as adding a coloured slot looks its colour up in
      // the item's set.
      item->RemoveColorsListAfterInitialize();
      // Done before the sort, so skeleton order decides: with items 7 and 3 both shown in that
      // order, 7 is worn while the list becomes 3, 7.
      if (AnyAttachmentShown(*item)) AddActiveAttachment(wornItems, category, *item);
    }
    sorter.Sort(list);
  }
  return items;
}

SkeletonSlotData SkeletonAnimToSlotsListsParser::ParseForPet(engine::Skeleton& skeleton,
                                                             const std::vector<engine::Color>& colors) {
  std::vector<ColorInHVS> hvs;
  hvs.reserve(colors.size());
  for (const engine::Color& color : colors) hvs.emplace_back(color);
  SkeletonSlotData pet{ListColorsInHVS(std::optional<std::vector<ColorInHVS>>(std::move(hvs)))};
  for (engine::Slot& slot : skeleton.Slots()) {
    const std::string& name = slot.Name();
    // Leaves one character for the colour number, so 1 to 9: "ear_f2" passes, while "ear_f10" has
    // '1' in this place and is skipped.
    if (name.size() < 2 || name[name.size() - 2] != 'f') continue;
    const std::vector<std::string_view> parts = SplitName(name);
    if (parts.empty()) continue;
    const std::string_view last = parts.back();
    int number = 0;
    auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), number);
    // A name like "ear_ff" ends here: its last part is "ear", which is no number.
    if (ec != std::errc() || ptr != last.data() + last.size()) {
      throw std::invalid_argument("Input string was not in a correct format: '" + std::string(last) + "' in " + name);
    }
    pet.Names.push_back(name);
    pet.AddDataToSkeletonSlotWithColor(&slot, number);
  }
  return pet;
}

}  // namespace game
