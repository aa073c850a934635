#pragma once
// A UTF-8 label drawn inside its rectangle: a font asset, a size, a colour, one of nine alignments,
// wrapping at the rectangle's width (or one long line), line spacing, and optionally the largest size
// between two bounds that fits the rectangle. Rasterized through the UI renderer's text cache in white
// and tinted when drawn, so a colour change or fade never rasterizes again.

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
};

}  // namespace engine
