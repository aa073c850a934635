#pragma once
// The additional items config: four groups of bundles (particles, textures, pets, category animations),
// each under its own folder of the bundle host.

#include <optional>
#include <string>
#include <vector>

#include "content/records/BundleInfo.h"

namespace game {

class AbstractAdditionalBundleDoll {
 public:
  /// The group's folder under the bundle base address.
  std::string folderName;
};

class AdditionalBundlesDoll : public AbstractAdditionalBundleDoll {
 public:
  ENGINE_JSON_FIELDS(folderName, bundlesInfo)
  /// Absent when the config gives the group no list (an empty list is still a list).
  std::optional<std::vector<BundleInfo>> bundlesInfo;
};

/// One extra bundle of a doll with its group's folder.
class AdditionalBundleDoll : public AbstractAdditionalBundleDoll {
 public:
  BundleInfo bundlesInfo;
};

class AdditionalItemsConfig {
 public:
  ENGINE_JSON_FIELDS(additionalParticles, additionalTextures, pets, animations)
  std::optional<AdditionalBundlesDoll> additionalParticles;
  std::optional<AdditionalBundlesDoll> additionalTextures;
  std::optional<AdditionalBundlesDoll> pets;
  std::optional<AdditionalBundlesDoll> animations;
};

}  // namespace game
