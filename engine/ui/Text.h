#pragma once
// A UTF-8 label drawn inside its rectangle: a font asset, a size, a colour, one of nine alignments,
// wrapping at the rectangle's width (or one long line), line spacing, and optionally the largest size
// between two bounds that fits the rectangle. Rasterized through the UI renderer's text cache in white
// and tinted when drawn, so a colour change or fade never rasterizes again.
//
// Two effects can be drawn behind the glyphs, each off while its colour is fully transparent (so a text
// that sets neither draws exactly its glyphs): an underlay, a soft widened copy of the glyphs shifted by
// an offset, and a glow, a soft halo all around them. Their sizes are fractions of the drawn font size, so
// they look the same at any size and canvas scale. The effect pictures are made from the glyph picture
// once and kept until the text, its style or the effect sizes change, or until ForceMeshUpdate.

#include <memory>
#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFont.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text final : public ComponentT<Text, Graphic> {
 public:
  Text() = default;
  Text(const Text&) = default;

  std::string text;
  std::shared_ptr<UiFont> font;
  /// Pixels at a canvas scale of 1.
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  /// Multiplies the font's distance between lines.
  float lineSpacing = 1.0f;
  /// Uses the largest size from resizeTextMaxSize down to resizeTextMinSize that fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// Colour of the shadow under the glyphs (alpha 0 = no underlay); also faded by the text's own alpha.
  Color underlayColor{0, 0, 0, 0};
  /// Shift of the underlay, in font sizes (x right, y up).
  Vec2 underlayOffset{0.06f, -0.06f};
  /// How far the underlay reaches past the glyphs, and how far its edge fades out, in font sizes.
  float underlayDilate = 0.04f;
  float underlaySoftness = 0.05f;
  /// Colour of the halo around the glyphs (alpha 0 = no glow); also faded by the text's own alpha.
  Color glowColor{0, 0, 0, 0};
  /// How far the glow reaches past the glyphs, and how far its edge fades out, in font sizes.
  float glowOuter = 0.08f;
  float glowSoftness = 0.08f;

  bool HasUnderlay() const { return underlayColor.a > 0; }
  bool HasGlow() const { return glowColor.a > 0; }
  /// Drops the effect pictures so the next draw makes them again from the current values.
  void ForceMeshUpdate();
  /// Effect pictures made so far (each underlay or glow picture counts once).
  int EffectBuildCount() const { return effectBuilds_; }

  /// The size drawn at a canvas scale of 1 (the best fit when on).
  int ResolvedFontSize() const;
  /// Width of the text on one line, and its height wrapped at the rectangle's width, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  void Draw(UiDrawContext& context) override;
  LayoutSizes LayoutSize(int axis) const override;

  void Reflect(FieldVisitor& v) override;

 private:
  TextStyle StyleFor(int boxWidth, int boxHeight) const;
  int BestFit(float scale, int boxWidth, int boxHeight) const;

  /// A halo of the glyph picture, kept while the picture and the pixel amounts stay the same.
  struct EffectPicture {
    uint64_t faceId = 0;
    int spread = -1, softness = -1;
    std::shared_ptr<Texture> halo;
  };
  Texture& EffectFor(EffectPicture& cache, const Texture& face, int spread, int softness);
  void DrawEffect(UiDrawContext& context, EffectPicture& cache, const Texture& face, Rect faceRect, float scale,
                  float sizePx, Vec2 offset, float dilate, float softness, Color color, float alpha);

  /// The last best fit, answered again while nothing it measured changed (it measures the text at every
  /// size from the largest down, which a screen of labels cannot pay every frame).
  struct FitAnswer {
    std::string text;
    std::weak_ptr<UiFont> font;
    float scale = 0;
    int boxWidth = -1, boxHeight = -1, minSize = 0, maxSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode overflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 0;
    int size = -1;
  };
  mutable FitAnswer fit_;

  EffectPicture underlay_;
  EffectPicture glow_;
  int effectBuilds_ = 0;
};

}  // namespace engine
