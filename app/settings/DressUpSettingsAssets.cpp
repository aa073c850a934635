#include "app/settings/DressUpSettingsAssets.h"

namespace game {

std::optional<std::vector<ColorInHVS>> ColorsForItems::GetPreviewColorsItem(Category category, int id) const {
  // Eyes and mouths are drawn in their own colours: the palette never offers swatches for them.
  if (category == Category::eye || category == Category::mouth) return std::nullopt;
  for (const auto& byCategory : itemColorsList) {
    if (byCategory.category != category) continue;
    for (const auto& item : byCategory.indexWithHvsColors) {
      if (item.index != id) continue;
      std::vector<ColorInHVS> colours;
      colours.reserve(item.colors.size());
      for (const SettingsColor& c : item.colors) colours.emplace_back(c.r, c.g, c.b, c.a);
      return colours;
    }
    return std::nullopt;  // only the first list of the category counts
  }
  return std::nullopt;
}

std::optional<AppKeyElement> AppsFlyerSettings::GetSettings(ApplicationName application) const {
  for (const AppKeyElement& e : appKeys) {
    if (e.Application == application) return e;
  }
  return std::nullopt;
}

}  // namespace game
