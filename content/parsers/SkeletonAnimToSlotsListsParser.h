#pragma once
// Turns a doll's skeleton slot names into dress-up items per category. The names are the contract with
// the doll content: [body/ | body-] category[r|l] _ id [_ free text _ colour part], parts split at '_'
// and 'f' (so "top_5_sleeve_f2" is item 5 of top, colour part 2), and "skin"/"sleep" slots are not items.

#include <memory>
#include <string_view>
#include <vector>

#include "content/parsers/CategoryMap.h"
#include "content/parsers/IPreviewColorsSource.h"
#include "content/parsers/SkeletonSlotData.h"
#include "engine/core/Math.h"

namespace engine {
class Skeleton;
}

namespace game {

using SlotItemsByCategory = CategoryMap<std::vector<std::shared_ptr<SkeletonSlotData>>>;
using WornItemByCategory = CategoryMap<std::shared_ptr<SkeletonSlotData>>;

class SkeletonAnimToSlotsListsParser {
 public:
  /// Items per category, each list in ascending ID; `wornItems` receives, per category, a copy of the
  /// first item (in skeleton order) that shows an attachment. Errors of the naming contract are thrown.
  static SlotItemsByCategory Parse(engine::Skeleton& skeleton, const IPreviewColorsSource& colorsForItems,
                                   WornItemByCategory& wornItems);
  /// The pet's colourable slots ('f' second to last, e.g. "ear_f2") as one item with these colours.
  static SkeletonSlotData ParseForPet(engine::Skeleton& skeleton, const std::vector<engine::Color>& colors);

  /// The category of a first name part ("hair", "shoesr"); kNoCategory for None and for no match.
  static Category GetOptionSlotAndSide(std::string_view part);
  /// Splits at every '_' and 'f', dropping empty parts.
  static std::vector<std::string_view> SplitName(std::string_view name);
};

}  // namespace game
