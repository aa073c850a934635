#pragma once
// One frame's world-space quads from sprite renderers, skeletons and particles, sorted and drawn through
// a camera. Order: sorting layer, then order in layer, then farther z first (larger z is farther from a
// camera looking along +z), then submission order.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BlendMode.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MaterialValues.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Where a quad goes in the drawing order.
struct SortKey {
  int sortingLayer = 0;
  int order = 0;
  /// World z of the renderer; ties of layer and order draw far (large z) before near.
  float z = 0.0f;
};

/// How a sprite is placed: its pivot sits at the origin of `world`.
struct SpriteDrawParams {
  Mat4 world = Mat4::Identity();
  Color tint = Color::White();
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
  SortKey key;
};

class DrawList {
 public:
  /// Queues a sprite; destroyed sprites are skipped. `material` (may be null) adds its effects; its reveal
  /// cache is updated here, so it must stay alive until the next Clear().
  void AddSprite(const Sprite& sprite, const SpriteDrawParams& params, MaterialValues* material = nullptr);
  /// Queues a raw world-space quad (corners bottom-left, bottom-right, top-right, top-left of the picture).
  void AddQuad(std::shared_ptr<Texture> texture, Vec2 uvMin, Vec2 uvMax, const std::array<Vec3, 4>& worldCorners,
               const std::array<Color, 4>& colors, BlendMode blend, SortKey key);

  /// Sorts and draws everything through `camera` into the device's current target. The list is kept.
  void Draw(RenderDevice& device, const CameraMath& camera);
  void Clear();
  size_t Count() const { return items_.size(); }

 private:
  struct Item {
    std::shared_ptr<Texture> texture;
    Vec2 uvMin, uvMax;
    std::array<Vec3, 4> corners;
    std::array<Color, 4> colors;
    BlendMode blend;
    SortKey key;
    uint64_t sequence;
  };

  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  uint64_t nextSequence_ = 0;
};

}  // namespace engine
