#pragma once
// A sprite drawn over its rectangle: stretched (simple), nine-sliced from the sprite's border (sliced),
// or partly shown (filled: horizontal, vertical, or radial around the centre). Without a sprite it is
// a plain rectangle of its colour.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// fillOrigin values per fill method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public ComponentT<Image, Graphic> {
 public:
  Image() = default;
  Image(const Image&) = default;

  std::shared_ptr<Sprite> sprite;
  /// Shown instead of `sprite` while set (the sprite itself stays as it was).
  std::shared_ptr<Sprite> overrideSprite;
  ImageType type = ImageType::Simple;
  /// Simple and filled images keep the sprite's aspect, fitted inside the rectangle at the pivot.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Radial360;
  /// 0..1 of the image shown by a filled image.
  float fillAmount = 1.0f;
  /// Where the fill starts (OriginHorizontal, OriginVertical or Origin360 by fill method).
  int fillOrigin = 0;
  /// Radial fills turn clockwise (seen on screen) from the origin, else counter-clockwise.
  bool fillClockwise = true;
  /// Sliced images draw the middle cell.
  bool fillCenter = true;
  /// Sliced borders are divided by this (larger: thinner borders).
  float pixelsPerUnitMultiplier = 1.0f;

  /// The sprite drawn now: the override when set, else `sprite`.
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  /// Sizes the rectangle to the sprite's pixels (at 100 pixels per unit).
  void SetNativeSize();

  void Draw(UiDrawContext& context) override;
  LayoutSizes LayoutSize(int axis) const override;

  void Reflect(FieldVisitor& v) override;

 private:
  void DrawSimple(UiDrawContext& context, const Sprite* s, Rect r, Color tint);
  void DrawSliced(UiDrawContext& context, const Sprite& s, Rect r, Color tint);
  void DrawFilled(UiDrawContext& context, const Sprite* s, Rect r, Color tint);
  void DrawRadial(UiDrawContext& context, Texture* texture, Rect r, Rect uv, Color tint);
  Rect PreserveAspect(const Sprite* s, Rect r) const;
};

}  // namespace engine
