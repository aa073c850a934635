/*
 * Draws a sprite, or a plain coloured rectangle when there is none, into the graphic's rectangle.
 * Draw picks the path: sliced into up to nine cells, filled in part, or one simple quad; all of
 * them end in Graphic's DrawLocalRect or DrawLocalQuad. The filled and simple paths first fit the
 * rectangle through PreserveAspect, the sliced one does not. SetNativeSize and LayoutSize turn
 * sprite pixels into canvas units with the same scale.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Our content is drawn at 100 sprite pixels to a canvas unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

Vec2 RotateClockwise(Vec2 v) { return {v.y, -v.x}; }
Vec2 RotateCounterClockwise(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

void Image::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Enum("type", type);
  v.Field("preserveAspect", preserveAspect);
  v.Enum("fillMethod", fillMethod);
  v.Field("fillAmount", fillAmount);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("fillCenter", fillCenter);
  v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::SetNativeSize() {
  const auto& s = activeSprite();
  if (!s) return;
  const float scale = kReferencePixelsPerUnit / s->PixelsPerUnit();
  RectTransform& rt = rectTransform();
  // With both anchors together the size delta is the whole size, not an addition to the parent's.
  // A 200 x 50 sprite at 50 pixels per unit gets 400 x 100.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(s->GetRect().size() * scale);
}

LayoutSizes Image::LayoutSize(int axis) const {
  const auto& s = activeSprite();
  if (!s) return {0, 0, -1};
  const float scale = kReferencePixelsPerUnit / s->PixelsPerUnit();
  const float size = (axis == 0 ? s->GetRect().width : s->GetRect().height) * scale;
  float min = 0;
  if (type == ImageType::Sliced) {
    const Vec4 b = s->Border();
    // The minimum is just the two borders on this axis: 10 + 10 pixels at scale 1 and multiplier 2
    // ask for 10 units.
    min = (axis == 0 ? b.x + b.z : b.y + b.w) * scale / pixelsPerUnitMultiplier;
  }
  return {min, size, -1};
}

Rect Image::PreserveAspect(const Sprite* s, Rect r) const {
  if (!preserveAspect || s == nullptr || s->GetRect().height <= 0 || r.height <= 0) return r;
  const float spriteAspect = s->GetRect().width / s->GetRect().height;
  const float rectAspect = r.width / r.height;
  const Vec2 pivot = rectTransform().pivot();
  // The rectangle is too wide for the sprite, so width is given up and the pivot shares out the
  // spare room: a square sprite in 200 x 100 with pivot 0.5 becomes 100 wide, moved right by 50.
  if (rectAspect > spriteAspect) {
    const float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::Draw(UiDrawContext& context) {
  const Color tint = DrawColor(context.alpha);
  if (tint.a <= 0) return;
  const Sprite* s = activeSprite().get();
  // A destroyed sprite draws nothing at all, unlike a missing one, which leaves a plain rectangle.
  if (s != nullptr && s->IsDestroyed()) return;
  const Rect r = rectTransform().rect();
  if (type == ImageType::Sliced && s != nullptr && s->HasBorder()) {
    DrawSliced(context, *s, r, tint);
  } else if (type == ImageType::Filled) {
    DrawFilled(context, s, PreserveAspect(s, r), tint);
  } else {
    DrawSimple(context, s, PreserveAspect(s, r), tint);
  }
}

void Image::DrawSimple(UiDrawContext& context, const Sprite* s, Rect r, Color tint) {
  if (s == nullptr) {
    DrawLocalRect(context, r, nullptr, {0, 0}, {1, 1}, tint);
    return;
  }
  const Rect uv = s->UvRect();
  DrawLocalRect(context, r, s->GetTexture().get(), uv.min(), uv.max(), tint);
}

void Image::DrawSliced(UiDrawContext& context, const Sprite& s, Rect r, Color tint) {
  Texture* texture = s.GetTexture().get();
  const Rect uv = s.UvRect();
  const Rect px = s.GetRect();
  const Vec4 border = s.Border();
  // The multiplier divides the scale, so 2 halves the drawn borders; its lower limit prevents a
  // division by zero.
  const float scale = kReferencePixelsPerUnit / s.PixelsPerUnit() / std::max(pixelsPerUnitMultiplier, 1e-3f);
  float left = border.x * scale, bottom = border.y * scale, right = border.z * scale, top = border.w * scale;
  // Borders wider than the rectangle shrink together, so the corners still meet.
  if (left + right > r.width && left + right > 0) {
    // Borders of 20 and 40 in a width of 30 give k = 0.5, so 10 and 20 remain and the middle
    // column has no width.
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
  // The texture cuts come from the unscaled border pixels, so shrunken borders squeeze their part
  // of the picture instead of cropping it.
  const float us[4] = {uv.xMin(), (px.xMin() + border.x) / tw, (px.xMax() - border.z) / tw, uv.xMax()};
  const float vs[4] = {uv.yMin(), (px.yMin() + border.y) / th, (px.yMax() - border.w) / th, uv.yMax()};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const Rect cell = Rect::MinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]});
      if (cell.width <= 0 || cell.height <= 0) continue;
      DrawLocalRect(context, cell, texture, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, tint);
    }
  }
}

void Image::DrawFilled(UiDrawContext& context, const Sprite* s, Rect r, Color tint) {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Texture* texture = s ? s->GetTexture().get() : nullptr;
  Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(context, texture, r, uv, tint);
    return;
  }
  const bool horizontal = fillMethod == FillMethod::Horizontal;
  const bool fromEnd = fillOrigin == 1;  // Right or Top
  if (horizontal) {
    const float cut = r.width * amount, uvCut = uv.width * amount;
    // The start moves before the width changes, because xMax depends on both: filling 0.25 of a
    // width of 200 from the right moves x from 0 to 150. The uv rectangle is cut by the same
    // share, so the picture is revealed rather than squashed.
    if (fromEnd) {
      r.x = r.xMax() - cut;
      uv.x = uv.xMax() - uvCut;
    }
    r.width = cut;
    uv.width = uvCut;
  } else {
    const float cut = r.height * amount, uvCut = uv.height * amount;
    if (fromEnd) {
      r.y = r.yMax() - cut;
      uv.y = uv.yMax() - uvCut;
    }
    r.height = cut;
    uv.height = uvCut;
  }
  DrawLocalRect(context, r, texture, uv.min(), uv.max(), tint);
}

// The sweep is cut into its four quarters around the centre. Each quarter's filled part is made of
// axis-aligned rectangles and right triangles with axis-aligned legs; a right triangle is drawn as a
// quad with two equal corners, whose uv corners then land exactly on the triangle's vertices.
void Image::DrawRadial(UiDrawContext& context, Texture* texture, Rect r, Rect uv, Color tint) {
  const Vec2 centre = r.center();
  const Vec2 half = r.size() * 0.5f;
  const Vec2 uvCentre = uv.center();
  const Vec2 uvHalf = uv.size() * 0.5f;
  // n is in the unit square around the centre, [-1, 1] on both axes.
  auto pos = [&](Vec2 n) { return Vec2{centre.x + n.x * half.x, centre.y + n.y * half.y}; };
  auto uvOf = [&](Vec2 n) { return Vec2{uvCentre.x + n.x * uvHalf.x, uvCentre.y + n.y * uvHalf.y}; };
  auto rectangle = [&](Vec2 a, Vec2 b) {
    const Vec2 mn{std::min(a.x, b.x), std::min(a.y, b.y)}, mx{std::max(a.x, b.x), std::max(a.y, b.y)};
    if (mx.x - mn.x <= 1e-6f || mx.y - mn.y <= 1e-6f) return;
    DrawLocalRect(context, Rect::MinMax(pos(mn), pos(mx)), texture, uvOf(mn), uvOf(mx), tint);
  };
  // Right angle at `corner`; one of a, b shares its y, the other its x.
  auto rightTriangle = [&](Vec2 corner, Vec2 a, Vec2 b) {
    // Makes a the point level with the corner and b the one above or below it, which the uv order
    // of the quad relies on.
    if (std::fabs(a.y - corner.y) > 1e-6f) std::swap(a, b);
    if (std::fabs(a.x - corner.x) <= 1e-6f || std::fabs(b.y - corner.y) <= 1e-6f) return;
    const Vec2 uvA = uvOf(a), uvR = uvOf(corner), uvB = uvOf(b);
    DrawLocalQuad(context, {pos(a), pos(corner), pos(b), pos(b)}, texture, {uvA.x, uvR.y}, {uvR.x, uvB.y}, tint);
  };

  static constexpr Vec2 kStarts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Vec2 d = kStarts[std::clamp(fillOrigin, 0, 3)];
  const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const Vec2 e = fillClockwise ? RotateClockwise(d) : RotateCounterClockwise(d);
    // A sweep of 210 degrees gives the quarters 90, 90, 30 and 0.
    const float angle = std::clamp(sweep - quarter * 90.0f, 0.0f, 90.0f);
    if (angle >= 90.0f) {
      rectangle({0, 0}, d + e);
    } else if (angle > 45.0f) {
      // Past the diagonal the sweep's edge meets the side at e: at 60 degrees t is about 0.58, so
      // a rectangle covers the part from t outwards and the triangle fills what is left towards
      // the centre.
      const float t = std::tan((90.0f - angle) * kDegToRad);
      rectangle(d * t, d + e);
      rightTriangle(d * t, Vec2{0, 0}, e + d * t);
    } else if (angle > 0.0f) {
      // Up to the diagonal the sweep's edge still meets the side at d, so one triangle is enough;
      // at 30 degrees it reaches about 0.58 along e.
      rightTriangle(d, Vec2{0, 0}, d + e * std::tan(angle * kDegToRad));
    }
    d = e;
  }
}

}  // namespace engine
