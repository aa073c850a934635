#pragma once
// What comes with a doll's dress-up bundle besides her skeleton: backgrounds, the item previews and the
// designer's dress-up settings records.

#include <memory>
#include <string>
#include <vector>

#include "app/settings/DressUpSettingsAssets.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace game {

struct DollDressUpDependencies {
  /// The background behind the doll on the dress-up screen.
  std::string backGroundName;
  /// The particle effect over that background.
  std::string particleSystemForBackgroundName;
  /// The backgrounds the photo screen offers.
  std::vector<std::string> backGrounds;
  /// The item panel's preview pictures ("prev_<category>_<id>").
  std::shared_ptr<engine::SpriteAtlas> preview;
  std::shared_ptr<const CategoryForPlayAnimation> categoryForPlayAnimation;
  std::shared_ptr<const ColorsForItems> colorsForItems;
  std::shared_ptr<const ConflictingCategoryList> conflictingList;
  std::shared_ptr<const DollItemCategories> dollItemCategories;
  std::shared_ptr<const UnderwearTakeOffCategories> takeOffCategories;
};

/// A snapshot for dressing a second skeleton like the doll (the preview widget does that).
struct DollDressUpFullSettings {
  DollDressUpDependencies dependencies;
  bool isHaveUnderPants = false;
  bool isHaveBra = false;
  bool isHaveTouchAnimation = false;
  std::shared_ptr<const engine::SkeletonData> SkeletonData;
  /// The atlas the skeleton's regions draw from (our skeletons carry their atlas beside the data).
  std::shared_ptr<const engine::SpriteAtlas> SkeletonAtlas;
};

}  // namespace game
