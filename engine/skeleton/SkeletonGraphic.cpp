/*
 * Draws an animated skeleton as UI quads. Awake builds the player from the public fields, and the
 * component stays registered with SkeletonAnimationSystem while it is enabled. Draw turns the
 * player's items into quads, using a scale and offset that ComputeFit keeps until the rectangle's
 * size changes or the player is rebuilt.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The player and the fit members start at their defaults, so a new setting survives a copy only if
// it is added to this list.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ComponentT(other),
      IAnimatedSkeleton(other),
      skeletonData(other.skeletonData),
      atlas(other.atlas),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      fitToRect(other.fitToRect) {}

void SkeletonGraphic::Awake() {
  Graphic::Awake();
  Initialize(false);
}

void SkeletonGraphic::Initialize(bool overwrite) {
  if (player_.IsValid() && !overwrite) return;
  player_.BuildAndPose(skeletonData, atlas, animationName, loop);
  // No real size is negative, so the next ComputeFit measures again.
  fittedFor_ = {-1, -1};
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data,
                                      std::shared_ptr<const SpriteAtlas> atlasAsset) {
  skeletonData = std::move(data);
  atlas = std::move(atlasAsset);
  Initialize(true);
}

void SkeletonGraphic::OnEnable() { SkeletonAnimationSystem::Add(*this); }
void SkeletonGraphic::OnDisable() { SkeletonAnimationSystem::Remove(*this); }

void SkeletonGraphic::ComputeFit() {
  const Rect rect = rectTransform().rect();
  if (fittedFor_ == rect.size()) return;
  fittedFor_ = rect.size();
  fitScale_ = 1;
  fitOffset_ = {0, 0};
  if (!fitToRect || !player_.IsValid()) return;
  // The setup pose, measured on a scratch skeleton so the live pose is not disturbed.
  engine::Skeleton setup(player_.Data());
  setup.SetToSetupPose();
  setup.UpdateWorldTransform();
  const std::optional<Rect> bounds = setup.Bounds();
  if (!bounds || bounds->width <= 0 || bounds->height <= 0 || rect.width <= 0 || rect.height <= 0) return;
  // The smaller ratio keeps the whole pose inside: bounds of 50 by 50 in a 200 by 100 rectangle
  // give min(4, 2) = 2.
  fitScale_ = std::min(rect.width / bounds->width, rect.height / bounds->height);
  fitOffset_ = rect.center() - bounds->center() * fitScale_;
}

void SkeletonGraphic::Draw(UiDrawContext& context) {
  if (!player_.IsValid()) return;
  // The atlas field is public and may change after the build. SetAtlas drops the cached sprites,
  // so it is called only on a change.
  if (player_.Atlas() != atlas) player_.SetAtlas(atlas);
  ComputeFit();
  const Color tint = DrawColor(context.alpha);
  for (const DrawItem& item : player_.CollectDrawItems()) {
    if (item.color.a <= 0) continue;
    const Sprite* sprite = player_.SpriteFor(item);
    if (sprite == nullptr) continue;
    const Rect uv = sprite->UvRect();
    std::array<Vec2, 4> local;
    for (int c = 0; c < 4; ++c) local[c] = item.corners[c] * fitScale_ + fitOffset_;
    DrawLocalQuad(context, local, sprite->GetTexture().get(), uv.min(), uv.max(), tint * item.color);
  }
}

void SkeletonGraphic::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("animationName", animationName);
  v.Field("loop", loop);
  v.Field("timeScale", timeScale);
  v.Field("unscaledTime", unscaledTime);
  v.Field("fitToRect", fitToRect);
}

}  // namespace engine
