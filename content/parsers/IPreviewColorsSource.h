#pragma once
// What the skeleton parser needs of the item colour settings: the preview colour set of one item.

#include <optional>
#include <vector>

#include "app/state/Category.h"
#include "app/state/ColorInHVS.h"

namespace game {

class IPreviewColorsSource {
 public:
  virtual ~IPreviewColorsSource() = default;
  /// The item's colour swatches, or nullopt when the item is not colourable (always for eye and mouth).
  virtual std::optional<std::vector<ColorInHVS>> GetPreviewColorsItem(Category category, int id) const = 0;
};

}  // namespace game
