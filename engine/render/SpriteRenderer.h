#pragma once
// Draws one sprite at its object's transform, with a tint, flips and the renderer's material values.

#include <memory>

#include "engine/render/MaterialValues.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public ComponentT<SpriteRenderer, Renderer2D> {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer&) = default;

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;
  /// Per-object effect values (brightness pulse, reveal mask, gradient).
  MaterialValues material;

  void Submit(DrawList& list, const CameraMath& camera) override;
  std::optional<Bounds> GetBounds() const override;

  void Reflect(FieldVisitor& v) override {
    Renderer2D::Reflect(v);
    v.AssetField("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Enum("blend", blend);
  }
};

}  // namespace engine
