#pragma once
// Skeleton data of a bundle together with the atlas whose sprites its region attachments draw.

#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonAsset {
  std::string name;
  std::shared_ptr<const SkeletonData> data;
  /// The atlas named by the manifest; every region of `data` has a sprite of this name in it.
  std::shared_ptr<SpriteAtlas> atlas;
};

}  // namespace engine
