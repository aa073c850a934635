#pragma once
// Turns a doll's preview atlas into the item panel's previews: every sprite is named
// "prev_" category "_" id, optionally followed by a suffix starting with '(' (copies made by the
// atlas tools keep such suffixes).

#include <memory>
#include <vector>

#include "content/parsers/CategoryMap.h"
#include "content/parsers/PreviewItem.h"

namespace engine {
class SpriteAtlas;
}

namespace game {

using PreviewItemsByCategory = CategoryMap<std::vector<std::shared_ptr<PreviewItem>>>;

class AtlasToSpritesListsParser {
 public:
  /// One preview per sprite, per category in ascending ID; the items of `notRemovableCategories`
  /// cannot be taken off. A sprite that breaks the naming throws std::invalid_argument("It is no prev").
  static PreviewItemsByCategory Parse(const engine::SpriteAtlas& atlas,
                                      const std::vector<Category>& notRemovableCategories);
};

}  // namespace game
