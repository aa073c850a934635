/*
 * Turns sprites into world-space quads and draws the collected quads back to front through a
 * camera. AddSprite works out the picture, corners and colours, then queues them through AddQuad,
 * which gives each quad a growing sequence number. Draw sorts indices instead of the quads
 * themselves, so one list can be drawn again through another camera until Clear empties it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <numeric>

namespace engine {

void DrawList::AddSprite(const Sprite& sprite, const SpriteDrawParams& params, MaterialValues* material) {
  if (sprite.IsDestroyed()) return;
  std::shared_ptr<Texture> texture = sprite.GetTexture();
  const Rect uv = sprite.UvRect();
  Vec2 uvMin = uv.min(), uvMax = uv.max();
  if (material && material->revealMask) {
    // The cached texture is sampled whole, so the sprite's own UV rectangle no longer applies.
    // Without a texture from the cache the sprite is not queued at all.
    texture = material->revealCache.Get(sprite, *material->revealMask, material->revealChannel);
    if (!texture) return;
    uvMin = {0, 0};
    uvMax = {1, 1};
  }
  // Flips mirror the picture about the pivot, as the renderer's transform origin.
  const Rect local = sprite.LocalBounds();
  const float sx = params.flipX ? -1.0f : 1.0f, sy = params.flipY ? -1.0f : 1.0f;
  const Vec2 localCorners[4] = {{local.xMin(), local.yMin()},
                                {local.xMax(), local.yMin()},
                                {local.xMax(), local.yMax()},
                                {local.xMin(), local.yMax()}};
  std::array<Vec3, 4> corners;
  for (int i = 0; i < 4; ++i) {
    corners[i] = params.world.MultiplyPoint(Vec3{localCorners[i].x * sx, localCorners[i].y * sy, 0});
  }
  const std::array<Color, 4> colors =
      material ? material->CornerColors(params.tint)
               : std::array<Color, 4>{params.tint, params.tint, params.tint, params.tint};
  AddQuad(texture, uvMin, uvMax, corners, colors, params.blend, params.key);
  // The glow is a second quad with the same key. Its later sequence number puts it after the base
  // quad when they sort. A white tint with brightness 0.5 gives a glow colour of 0.5 per channel;
  // values above 1 count as 1.
  if (material && material->brightness > 0.0f) {
    std::array<Color, 4> glow = colors;
    const float b = std::min(material->brightness, 1.0f);
    for (Color& c : glow) c = {c.r * b, c.g * b, c.b * b, c.a};
    AddQuad(std::move(texture), uvMin, uvMax, corners, glow, BlendMode::Additive, params.key);
  }
}

void DrawList::AddQuad(std::shared_ptr<Texture> texture, Vec2 uvMin, Vec2 uvMax,
                       const std::array<Vec3, 4>& worldCorners, const std::array<Color, 4>& colors,
                       BlendMode blend, SortKey key) {
  // A null texture is let through; only a destroyed one drops the quad.
  if (texture && texture->IsDestroyed()) return;
  items_.push_back({std::move(texture), uvMin, uvMax, worldCorners, colors, blend, key, nextSequence_++});
}

void DrawList::Draw(RenderDevice& device, const CameraMath& camera) {
  order_.resize(items_.size());
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(), [this](uint32_t ia, uint32_t ib) {
    const Item& a = items_[ia];
    const Item& b = items_[ib];
    if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.z != b.key.z) return a.key.z > b.key.z;
    // std::sort is not stable, so the sequence number is what keeps equal keys in submission
    // order.
    return a.sequence < b.sequence;
  });
  for (uint32_t index : order_) {
    const Item& item = items_[index];
    Quad quad;
    quad.texture = item.texture.get();
    quad.uvMin = item.uvMin;
    quad.uvMax = item.uvMax;
    for (int i = 0; i < 4; ++i) quad.corners[i] = camera.WorldToTargetPixel(item.corners[i]);
    quad.colors = item.colors;
    quad.blend = item.blend;
    device.DrawQuad(quad);
  }
}

void DrawList::Clear() {
  items_.clear();
  nextSequence_ = 0;
}

}  // namespace engine
