#pragma once
// A texture drawn over its rectangle without a sprite (video frames, downloaded pictures).

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage final : public ComponentT<RawImage, Graphic> {
 public:
  RawImage() = default;
  RawImage(const RawImage&) = default;

  /// Shared with whoever made it; a destroyed texture draws nothing.
  std::shared_ptr<Texture> texture;
  /// Part of the texture shown, normalised (bottom-left origin).
  Rect uvRect{0, 0, 1, 1};

  void Draw(UiDrawContext& context) override {
    const Color tint = DrawColor(context.alpha);
    if (texture && texture->IsDestroyed()) return;
    DrawLocalRect(context, rectTransformRect(), texture.get(), uvRect.min(), uvRect.max(), tint);
  }

  void Reflect(FieldVisitor& v) override {
    Graphic::Reflect(v);
    v.Field("uvRect", uvRect);
  }

 private:
  Rect rectTransformRect() const;
};

}  // namespace engine
