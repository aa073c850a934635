#pragma once
// The skeletal art of the star progression, made in code: the award overlay's star ("open" with the
// event that shows the points, "idle", "back") and the rank-up burst ("open" with the event that
// reveals the status name, "idle").

#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace game {

struct ProgressSkeleton {
  std::shared_ptr<const engine::SkeletonData> skeleton;
  std::shared_ptr<engine::SpriteAtlas> atlas;
  /// Empty when the skeleton was built.
  std::string error;
};

ProgressSkeleton MakeFlyingStarArt();
ProgressSkeleton MakeRankUpArt();
/// A filled five-pointed star of `color` on a transparent square of `size` pixels.
std::shared_ptr<engine::Sprite> StarSprite(int size, engine::Color color, const std::string& name);

}  // namespace game
