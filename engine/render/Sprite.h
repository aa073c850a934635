#pragma once
// A sprite is a rectangle of a shared texture with a pivot and a pixels-per-unit scale.
// The rect is in texture pixels with the texture's bottom-left origin; the pivot is normalised within the
// rect ((0, 0) bottom-left, (0.5, 0.5) centre). One world unit shows `pixelsPerUnit` texture pixels.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  /// A sprite over `texture` (shared, kept alive by the sprite). A rect of zero size means the whole texture;
  /// a rect leaving the texture is clipped to it. A non-positive ppu falls back to 100.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                        Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        std::string name = {});

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  /// Rect in texture pixels (bottom-left origin).
  const Rect& GetRect() const { return rect_; }
  /// Where the rect sits in the texture; our atlases are not tightly packed, so it equals the rect.
  const Rect& TextureRect() const { return rect_; }
  Vec2 TextureRectOffset() const { return {0, 0}; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Nine-slice border in pixels: x = left, y = bottom, z = right, w = top. All zero: no slicing.
  Vec4 Border() const { return border_; }
  void SetBorder(Vec4 border) { border_ = border; }
  bool HasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }

  /// Size in world units (rect / ppu).
  Vec2 WorldSize() const { return rect_.size() / pixelsPerUnit_; }
  /// The sprite's rectangle in its own space, in world units, with the pivot at the origin.
  Rect LocalBounds() const;
  /// The rect in normalised texture coordinates (bottom-left origin), what a quad samples.
  Rect UvRect() const;

  /// Marks the sprite as gone (its texture is left alone: others may share it).
  void Destroy() { destroyed_ = true; }
  /// True after Destroy() or when the texture behind it was destroyed.
  bool IsDestroyed() const { return destroyed_ || !texture_ || texture_->IsDestroyed(); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_ = 100.0f;
  std::string name_;
  Vec4 border_;
  bool destroyed_ = false;
};

}  // namespace engine
