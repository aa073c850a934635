#pragma once
// Skeleton data of a bundle together with the atlas whose sprites its region attachments draw.

#include <memory>
#include <string>
#include <utility>

#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonAsset {
  std::string name;
  std::shared_ptr<const SkeletonData> data;
  /// The atlas named by the manifest; every region of `data` has a sprite of this name in it.
  std::shared_ptr<SpriteAtlas> atlas;
};

/// A skeleton's data with the atlas it draws from, as one field holds them: the handle type of
/// SkeletonAnimation's "skeleton" field, which a bundle fills from a skeleton asset so the two always match.
using SkeletonParts = std::pair<std::shared_ptr<const SkeletonData>, std::shared_ptr<const SpriteAtlas>>;

}  // namespace engine
