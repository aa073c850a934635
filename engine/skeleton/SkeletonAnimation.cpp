/*
 * Connects a skeleton player to the component life cycle and to rendering. The public asset and
 * setting fields are inputs, which Initialize turns into the runtime held in player_. Between
 * OnEnable and OnDisable the component sits in the animation system's registry, and that system
 * advances the runtime. Submit reads the current pose as world-space quads, and GetBounds reads it
 * as a world-space box; both give nothing while the component is hidden or has no runtime.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimationSystem.h"

namespace engine {

// A new setting must be added to this list by hand, or clones silently take its default value.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentT(other),
      skeletonData(other.skeletonData),
      atlas(other.atlas),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      skeletonScale(other.skeletonScale),
      visible(other.visible) {}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (player_.IsValid() && !overwrite) return;
  player_.BuildAndPose(skeletonData, atlas, animationName, loop);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data,
                                        std::shared_ptr<const SpriteAtlas> atlasAsset) {
  skeletonData = std::move(data);
  atlas = std::move(atlasAsset);
  Initialize(true);
}

void SkeletonAnimation::OnEnable() {
  Renderer2D::OnEnable();
  SkeletonAnimationSystem::Add(*this);
}

void SkeletonAnimation::OnDisable() {
  SkeletonAnimationSystem::Remove(*this);
  Renderer2D::OnDisable();
}

Mat4 SkeletonAnimation::SkeletonToWorld() const {
  // The scale applies first and the object's transform second: at skeletonScale 0.01 a point at x
  // = 200 becomes 2 object units, then is placed in the world.
  return transform().localToWorldMatrix() * Mat4::ScaleMatrix({skeletonScale, skeletonScale, 1});
}

void SkeletonAnimation::Submit(DrawList& list, const CameraMath& /*camera*/) {
  if (!visible || !player_.IsValid()) return;
  // `atlas` is a public field that can be reassigned without a rebuild, so the player is brought
  // in line before SpriteFor looks up regions.
  if (player_.Atlas() != atlas) player_.SetAtlas(atlas);
  const Mat4 toWorld = SkeletonToWorld();
  const SortKey key = MakeSortKey();
  for (const DrawItem& item : player_.CollectDrawItems()) {
    if (item.color.a <= 0) continue;
    const Sprite* sprite = player_.SpriteFor(item);
    if (sprite == nullptr) continue;
    const Rect uv = sprite->UvRect();
    std::array<Vec3, 4> corners;
    for (int c = 0; c < 4; ++c) corners[c] = toWorld.MultiplyPoint({item.corners[c].x, item.corners[c].y, 0});
    list.AddQuad(sprite->GetTexture(), uv.min(), uv.max(), corners, {item.color, item.color, item.color, item.color},
                 BlendMode::Alpha, key);
  }
}

std::optional<Bounds> SkeletonAnimation::GetBounds() const {
  if (!visible || !player_.IsValid()) return std::nullopt;
  const std::optional<Rect> local = player_.GetSkeleton()->Bounds();
  if (!local) return std::nullopt;
  const Mat4 toWorld = SkeletonToWorld();
  // The box starts from a real corner, not from an empty box at the origin, and takes in the other
  // three because a rotated object can have its extremes at different corners.
  const Vec3 first = toWorld.MultiplyPoint({local->x, local->y, 0});
  Bounds b = Bounds::MinMax(first, first);
  for (Vec2 c : {Vec2{local->xMax(), local->y}, local->max(), Vec2{local->x, local->yMax()}}) {
    const Vec3 p = toWorld.MultiplyPoint({c.x, c.y, 0});
    b.Encapsulate(Bounds::MinMax(p, p));
  }
  return b;
}

void SkeletonAnimation::Reflect(FieldVisitor& v) {
  Renderer2D::Reflect(v);
  // One field for the data and the atlas its regions draw from: a bundle fills both from one skeleton
  // asset, so a loaded skeleton never pairs data with an atlas that lacks its regions.
  std::pair<std::shared_ptr<const SkeletonData>, std::shared_ptr<const SpriteAtlas>> parts{skeletonData, atlas};
  v.AssetField("skeleton", parts);
  // The comparison must come before the moves below, which empty `parts`. A component that has no
  // runtime yet is left for Awake to build.
  const bool replaced = parts.first != skeletonData || parts.second != atlas;
  skeletonData = std::move(parts.first);
  atlas = std::move(parts.second);
  v.Field("animationName", animationName);
  v.Field("loop", loop);
  v.Field("timeScale", timeScale);
  v.Field("unscaledTime", unscaledTime);
  v.Field("skeletonScale", skeletonScale);
  v.Field("visible", visible);
  // A runtime built from the old data would go on drawing it.
  if (replaced && IsValid()) Initialize(true);
}

}  // namespace engine
