/*
 * Sorts the sprites of a preview atlas into item lists per category, in one pass over the atlas
 * followed by a sort of each list. The split parts are views into the sprite's shortened name, so
 * they are used up while that sprite is handled. One name of the wrong shape ends the whole parse
 * with an exception.
 */
#include "content/parsers/AtlasToSpritesListsParser.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/SpriteAtlas.h"
#include "foundation/helpers/ParserStringToNumber.h"

namespace game {

namespace {

std::vector<std::string_view> SplitPreviewName(std::string_view name) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    // The extra pass at i == name.size() closes the last part, which has no separator after it.
    if (i == name.size() || name[i] == '_' || name[i] == '(') {
      if (i > start) parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// An unmatched name is no error here: its preview is filed under kNoCategory.
Category CategoryOfPreview(std::string_view part) {
  const std::optional<Category> category = CategoryFromName(part);
  if (!category || *category == Category::None) return kNoCategory;
  return *category;
}

}  // namespace

PreviewItemsByCategory AtlasToSpritesListsParser::Parse(const engine::SpriteAtlas& atlas,
                                                        const std::vector<Category>& notRemovableCategories) {
  PreviewItemsByCategory items;
  for (const auto& sprite : atlas.GetSprites()) {
    const std::string& fullName = sprite->Name();
    // "prev_top_12(Clone)" is cut to "prev_top_12", which splits into prev, top and 12.
    const std::string baseName = fullName.substr(0, fullName.find('('));
    const std::vector<std::string_view> parts = SplitPreviewName(baseName);
    if (parts.size() != 3 || parts[0] != "prev") throw std::invalid_argument("It is no prev");
    const Category category = CategoryOfPreview(parts[1]);
    const int id = ParserStringToNumber::TryParseToNumber(parts[2], baseName);
    const bool removable =
        std::find(notRemovableCategories.begin(), notRemovableCategories.end(), category) == notRemovableCategories.end();
    items[category].push_back(std::make_shared<PreviewItem>(id, category, sprite, removable));
  }
  QuickSort sorter;
  for (auto& [category, list] : items) sorter.Sort(list);
  return items;
}

}  // namespace game
