/*
 * Turns a string into textured quads. Draw finds how many target pixels one canvas unit covers,
 * picks a font size for that scale, gets a white glyph picture from the context's rasterizer and
 * places it by the alignment, with the effect halos behind it. Measuring, best fit and drawing all
 * take their layout settings from StyleFor. The halos and the last best-fit answer stay in the
 * object between calls, so even const size queries may write to it.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextHalo.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, and 5 % 3 = 2 gives
// Right, while VerticalOf takes 5 / 3 = 1, Middle. Reordering the enum breaks both.
HorizontalAlign HorizontalOf(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 0: return HorizontalAlign::Left;
    case 1: return HorizontalAlign::Center;
    default: return HorizontalAlign::Right;
  }
}

VerticalAlign VerticalOf(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 0: return VerticalAlign::Top;
    case 1: return VerticalAlign::Middle;
    default: return VerticalAlign::Bottom;
  }
}

}  // namespace

void Text::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Enum("alignment", alignment);
  v.Enum("horizontalOverflow", horizontalOverflow);
  v.Field("lineSpacing", lineSpacing);
  v.Field("resizeTextForBestFit", resizeTextForBestFit);
  v.Field("resizeTextMinSize", resizeTextMinSize);
  v.Field("resizeTextMaxSize", resizeTextMaxSize);
  v.Field("underlayColor", underlayColor);
  v.Field("underlayOffset", underlayOffset);
  v.Field("underlayDilate", underlayDilate);
  v.Field("underlaySoftness", underlaySoftness);
  v.Field("glowColor", glowColor);
  v.Field("glowOuter", glowOuter);
  v.Field("glowSoftness", glowSoftness);
}

void Text::ForceMeshUpdate() {
  // Without a halo pointer, EffectFor builds again whatever the face and sizes are. The build
  // count keeps running.
  underlay_ = {};
  glow_ = {};
}

// Colour and offset are not part of the key because they are applied when drawing, so animating
// them reuses the picture.
Texture& Text::EffectFor(EffectPicture& cache, const Texture& face, int spread, int softness) {
  if (!cache.halo || cache.faceId != face.Id() || cache.spread != spread || cache.softness != softness) {
    cache.halo = MakeTextHalo(face, spread, softness);
    cache.faceId = face.Id();
    cache.spread = spread;
    cache.softness = softness;
    ++effectBuilds_;
  }
  return *cache.halo;
}

void Text::DrawEffect(UiDrawContext& context, EffectPicture& cache, const Texture& face, Rect faceRect, float scale,
                      float sizePx, Vec2 offset, float dilate, float softness, Color color, float alpha) {
  const Color tint{color.r, color.g, color.b, color.a * alpha};
  if (tint.a <= 0) return;
  // Whole pixels: at a 32-pixel font, 0.04 gives 1.28, so 1, and 0.05 gives 1.6, so 2. Changes
  // that round to the same amounts keep the cached halo.
  const int spreadPx = std::max(0, static_cast<int>(std::lround(dilate * sizePx)));
  const int softPx = std::max(0, static_cast<int>(std::lround(softness * sizePx)));
  Texture& halo = EffectFor(cache, face, spreadPx, softPx);
  // The halo picture extends past the glyph picture by this padding on each side. Growing the
  // rectangle equally keeps the two lined up.
  const float pad = static_cast<float>(TextHaloPadding(spreadPx, softPx)) / scale;
  const Rect r{faceRect.x - pad + offset.x * sizePx / scale, faceRect.y - pad + offset.y * sizePx / scale,
               faceRect.width + 2 * pad, faceRect.height + 2 * pad};
  DrawLocalRect(context, r, &halo, {0, 0}, {1, 1}, tint);
}

TextStyle Text::StyleFor(int boxWidth, int boxHeight) const {
  TextStyle style;
  style.color = Color::White();
  style.horizontal = HorizontalOf(alignment);
  style.vertical = VerticalOf(alignment);
  // Width 0 means no wrapping, so a box that rounds to nothing is raised to 1 to keep wrapping on.
  style.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(boxWidth, 1) : 0;
  style.boxHeight = std::max(boxHeight, 0);
  style.lineSpacing = lineSpacing;
  return style;
}

// Box sizes are in target pixels, while the bounds and the result are in canvas units: at scale 2,
// size 20 is measured with a 40-pixel font. The font must not be null.
int Text::BestFit(float scale, int boxWidth, int boxHeight) const {
  const int maxSize = std::max(resizeTextMaxSize, resizeTextMinSize);
  const int minSize = std::max(resizeTextMinSize, 1);
  // Each input of the measurement has to be compared here; a new one that is left out would return
  // stale sizes.
  if (fit_.size >= 0 && fit_.font.lock() == font && fit_.scale == scale && fit_.boxWidth == boxWidth &&
      fit_.boxHeight == boxHeight && fit_.minSize == minSize && fit_.maxSize == maxSize &&
      fit_.alignment == alignment && fit_.overflow == horizontalOverflow && fit_.lineSpacing == lineSpacing &&
      fit_.text == text) {
    return fit_.size;
  }
  TextRasterizer measure;
  TextStyle style = StyleFor(boxWidth, 0);
  int fitted = minSize;
  // The smallest size is never measured: with bounds 10 and 40 the loop tries 40 down to 11, and
  // 10 is the answer when none fits.
  for (int size = maxSize; size > minSize; --size) {
    std::shared_ptr<Font> f = font->AtSize(static_cast<int>(std::lround(size * scale)));
    if (!f) continue;
    const Vec2 extent = measure.Measure(*f, text, style);
    if (extent.x <= boxWidth && extent.y <= boxHeight) {
      fitted = size;
      break;
    }
  }
  fit_ = {text,        font,  scale, boxWidth, boxHeight, minSize, maxSize, alignment, horizontalOverflow,
          lineSpacing, fitted};
  return fitted;
}

int Text::ResolvedFontSize() const {
  if (!resizeTextForBestFit || !font) return fontSize;
  const Rect r = rectTransform().rect();
  return BestFit(1.0f, static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
}

float Text::preferredWidth() const {
  if (!font || text.empty()) return 0;
  std::shared_ptr<Font> f = font->AtSize(ResolvedFontSize());
  if (!f) return 0;
  TextStyle style = StyleFor(0, 0);
  // StyleFor turns a zero width into 1 while wrapping is on, which would break the line almost
  // everywhere, so wrapping is switched off here.
  style.wrapWidth = 0;
  return TextRasterizer().Measure(*f, text, style).x;
}

// Depends on the rectangle's current width, so a layout has to settle the width before it asks for
// the height.
float Text::preferredHeight() const {
  if (!font || text.empty()) return 0;
  std::shared_ptr<Font> f = font->AtSize(ResolvedFontSize());
  if (!f) return 0;
  const Rect r = rectTransform().rect();
  return TextRasterizer().Measure(*f, text, StyleFor(static_cast<int>(std::lround(r.width)), 0)).y;
}

LayoutSizes Text::LayoutSize(int axis) const {
  return {0, axis == 0 ? preferredWidth() : preferredHeight(), -1};
}

void Text::Draw(UiDrawContext& context) {
  if (!font || text.empty()) return;
  const Color tint = DrawColor(context.alpha);
  if (tint.a <= 0) return;
  // Rasterize at the size the text covers on the target, so a scaled canvas stays sharp.
  const Mat4& m = transform().localToWorldMatrix();
  const Vec2 o = context.projection.ToTarget(m.MultiplyPoint({0, 0, 0}));
  const Vec2 ux = context.projection.ToTarget(m.MultiplyPoint({1, 0, 0}));
  // Target pixels per canvas unit, measured along the local x axis only. The check below keeps
  // later divisions by it from blowing up.
  const float scale = Vec2::Distance(o, ux);
  if (scale <= 1e-4f) return;
  const Rect r = rectTransform().rect();
  const int boxW = static_cast<int>(std::lround(r.width * scale));
  const int boxH = static_cast<int>(std::lround(r.height * scale));
  const int size =
      resizeTextForBestFit ? BestFit(scale, boxW, boxH) : static_cast<int>(std::lround(fontSize * scale));
  // A best-fit size is still in canvas units and needs scaling; the plain size was scaled above.
  std::shared_ptr<Font> f = font->AtSize(resizeTextForBestFit ? static_cast<int>(std::lround(size * scale)) : size);
  if (!f) return;
  std::shared_ptr<Texture> picture = context.text.Rasterize(*f, text, StyleFor(boxW, boxH));
  const float w = picture->Width() / scale, h = picture->Height() / scale;
  // A picture wider or taller than the box overflows from the side the text is aligned to.
  float x = r.xMin();
  // In a box from 0 to 100, a picture 120 wide starts at -10 when centred and at -20 when
  // right-aligned.
  if (HorizontalOf(alignment) == HorizontalAlign::Center) x = r.center().x - w * 0.5f;
  if (HorizontalOf(alignment) == HorizontalAlign::Right) x = r.xMax() - w;
  float y = r.yMax() - h;
  if (VerticalOf(alignment) == VerticalAlign::Middle) y = r.center().y - h * 0.5f;
  if (VerticalOf(alignment) == VerticalAlign::Bottom) y = r.yMin();
  const Rect faceRect{x, y, w, h};
  // The pixel size the glyphs were drawn at: the effects' sizes are fractions of it.
  const float sizePx = static_cast<float>(f->PointSize());
  // Drawing order is depth here: the underlay, then the glow over it, then the glyphs on top.
  if (HasUnderlay()) {
    DrawEffect(context, underlay_, *picture, faceRect, scale, sizePx, underlayOffset, underlayDilate, underlaySoftness,
               underlayColor, tint.a);
  }
  if (HasGlow()) {
    DrawEffect(context, glow_, *picture, faceRect, scale, sizePx, {0, 0}, glowOuter, glowSoftness, glowColor, tint.a);
  }
  DrawLocalRect(context, faceRect, picture.get(), {0, 0}, {1, 1}, tint);
}

}  // namespace engine
