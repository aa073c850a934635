/*
 * Resolves a doll's preview name, edits its category choices and cleans records after they are
 * read from JSON, dropping entries whose category is outside the enumeration.
 */
#include "app/state/DollData.h"

#include <iterator>

#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

template <class Map>
size_t DropUnknownCategories(Map& map) {
  using std::erase_if;
  // Unqualified so that both map types work: std::map uses the std overload, while
  // InsertionOrderedMap's friend is found only through its argument.
  return erase_if(map, [](const auto& entry) { return !IsKnownCategory(entry.first); });
}

}  // namespace

std::string DollData::PreviewFilename() const {
  if (!previewFilename.empty()) return previewFilename;
  const size_t slash = previewPath.find_last_of("/\\");
  // Either separator counts, so "old\a.png" gives "a.png"; a path without one is returned whole,
  // even when empty.
  return slash == std::string::npos ? previewPath : previewPath.substr(slash + 1);
}

void DollData::SetCatogorySettings(Category category, int itemId) {
  if (itemId <= 0) {
    catogorySettings.Dictionary().erase(category);
  } else {
    catogorySettings.Dictionary().insert_or_assign(category, itemId);
  }
}

void DollData::OnAfterJsonRead() {
  if (size_t dropped = DropUnknownCategories(catogorySettings.Dictionary())) {
    DebugLog::LogWarning(Format("DollData: dropped {0} category settings of unknown categories", dropped));
  }
}

void DollState::OnAfterJsonRead() {
  if (size_t dropped = DropUnknownCategories(itemsDictionary.Dictionary())) {
    DebugLog::LogWarning(Format("DollState: dropped {0} worn items of unknown categories", dropped));
  }
}

}  // namespace game
