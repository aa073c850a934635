/*
 * Paints the pop-ups' pictures in code when PopUpSprites is constructed. A picture starts as
 * distance functions, which are combined into an outline; Painting turns the distance at a pixel's
 * centre into smooth coverage, blends the colour over what is there and copies the result into a
 * texture for a sprite. Coordinates are in pixels with y growing upwards, and later fills cover
 * earlier ones, so the order of Fill calls is part of each drawing. Plain icons are white on
 * transparent, while switches and flags carry their own colours.
 */
#include "scene/PopUpSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

// Signed distances in pixels, negative inside.
using Shape = std::function<float(Vec2)>;

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Shape Disc(Vec2 c, float r) {
  return [=](Vec2 p) { return Length({p.x - c.x, p.y - c.y}) - r; };
}

Shape RoundBox(Vec2 c, Vec2 half, float r) {
  // Measures from an inner box shrunk by r, then takes r off, which rounds the corners. For the
  // flag outline (centre 36,24, half 35,23, r 7) the centre pixel gives qx = -28 and qy = -16, so
  // the result is -16 - 7 = -23, the distance to the top edge. r should not exceed either half
  // size.
  return [=](Vec2 p) {
    const float qx = std::fabs(p.x - c.x) - half.x + r;
    const float qy = std::fabs(p.y - c.y) - half.y + r;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

/// A stroke from a to b with round ends.
Shape Capsule(Vec2 a, Vec2 b, float halfWidth) {
  return [=](Vec2 p) {
    const Vec2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    // t is the nearest point along the stroke, 0 at a and 1 at b; the clamp is what makes the ends
    // round. The points must differ, or this divides by zero.
    const float t = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - halfWidth;
  };
}

/// A convex polygon given counter-clockwise; the distance is exact along the edges, which is where
/// the smoothing happens.
Shape Convex(std::vector<Vec2> points) {
  return [points = std::move(points)](Vec2 p) {
    // The largest distance to an edge's line wins, so a point is inside only when it is behind
    // every edge. For the edge from (78,62) to (122,62), a point at (100,60) gives (22 * 0 + 2 *
    // 44) / 44 = 2, two pixels outside. Clockwise points would flip the signs and turn the shape
    // inside out.
    float d = -1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec2 a = points[i], b = points[(i + 1) % points.size()];
      const Vec2 edge{b.x - a.x, b.y - a.y};
      const float len = Length(edge);
      // Outward normal of a counter-clockwise edge.
      d = std::max(d, ((p.x - a.x) * edge.y - (p.y - a.y) * edge.x) / len);
    }
    return d;
  };
}

Shape Union(Shape a, Shape b) {
  // The operands are captured by value, so a combined shape stays valid after the shapes it was
  // built from are gone.
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape Minus(Shape a, Shape b) {
  // Negating b swaps its inside and outside, which leaves the part of a that b does not cover.
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

/// An arc of a circle from one angle to another (radians, counter-clockwise), as joined strokes.
Shape Arc(Vec2 c, float radius, float from, float to, float halfWidth) {
  // Enough steps for the sizes drawn here: the retry ring sweeps about 5.38 radians at radius 36,
  // so a piece spans about 0.22 radians and its chord strays from the circle by roughly a quarter
  // of a pixel. The strokes' round ends close the joints.
  constexpr int kSteps = 24;
  Shape arc;
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / kSteps;
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / kSteps;
    Shape piece = Capsule({c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                          {c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, halfWidth);
    // An empty function marks the first step, as there is nothing to unite with yet.
    arc = arc ? Union(arc, piece) : piece;
  }
  return arc;
}

/// A picture painted layer over layer, straight alpha.
class Painting {
 public:
  Painting(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {
    // Empty pixels are white rather than black, so filtering between them and a drawn edge does
    // not darken the edge.
    for (Color& c : pixels_) c = {1, 1, 1, 0};
  }

  // Blends a shape over the picture and returns the painting so that calls can be chained. The
  // shape is evaluated for every pixel of the picture, however small it is, so deeply nested
  // shapes cost the most here.
  Painting& Fill(const Shape& shape, Color color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // The edge is smoothed over one pixel: a distance of 0 gives half coverage, -0.5 or less
        // gives full and 0.5 or more gives none.
        const float cover = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.0f, 1.0f) * color.a;
        // Besides saving work, this keeps outA above zero for the division in mix.
        if (cover <= 0) continue;
        Color& dst = pixels_[static_cast<size_t>(y * width_ + x)];
        const float outA = cover + dst.a * (1 - cover);
        // Colours are weighted by alpha and divided by the new alpha, as the pixels hold straight
        // alpha. Red at coverage 0.5 over an empty pixel gives pure red at alpha 0.5, with none of
        // the initial white mixed in.
        auto mix = [&](float src, float d) { return (src * cover + d * dst.a * (1 - cover)) / outA; };
        dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
      }
    }
    return *this;
  }

  std::shared_ptr<engine::Sprite> ToSprite(const std::string& name, float border = 0) const {
    auto texture = engine::Texture::Create(width_, height_, {0, 0, 0, 0}, name);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) texture->SetPixel(x, y, pixels_[static_cast<size_t>(y * width_ + x)]);
    }
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
    // A border makes the sprite usable for slicing; it is the same on all four sides.
    if (border > 0) sprite->SetBorder({border, border, border, border});
    return sprite;
  }

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

constexpr int kIcon = 128;
constexpr Vec2 kMid{kIcon / 2.0f, kIcon / 2.0f};
constexpr Color kWhite = Color::White();
constexpr Color kBadgeOn{0.93f, 0.42f, 0.66f, 1};
constexpr Color kBadgeOff{0.72f, 0.68f, 0.76f, 1};

Shape Note() {
  // Two heads joined by a beam: the music sign.
  Shape heads = Union(Disc({44, 40}, 13), Disc({86, 48}, 13));
  Shape stems = Union(Capsule({55, 42}, {55, 92}, 5), Capsule({97, 50}, {97, 100}, 5));
  Shape beam = Convex({{50, 86}, {102, 94}, {102, 108}, {50, 100}});
  return Union(Union(heads, stems), beam);
}

Shape Speaker() {
  Shape body = Union(RoundBox({38, 64}, {12, 15}, 3),
                     Convex({{38, 64 - 15}, {68, 64 - 34}, {68, 64 + 34}, {38, 64 + 15}}));
  // Both arcs share a centre and open to the right, about 52 degrees to either side of the
  // horizontal.
  Shape waves = Union(Arc({70, 64}, 18, -0.9f, 0.9f, 5), Arc({70, 64}, 32, -0.9f, 0.9f, 5));
  return Union(body, waves);
}

std::shared_ptr<engine::Sprite> Switch(const std::string& name, Shape icon, bool on) {
  Painting p(kIcon, kIcon);
  // Radius 62 in a picture with half size 64 leaves two pixels around the badge for its smoothed
  // edge.
  p.Fill(Disc(kMid, 62), on ? kBadgeOn : kBadgeOff);
  p.Fill(icon, kWhite);
  if (!on) {
    // The strike has a badge-coloured rim so it reads over the icon.
    p.Fill(Capsule({30, 98}, {98, 30}, 10), kBadgeOff);
    p.Fill(Capsule({30, 98}, {98, 30}, 5), kWhite);
  }
  return p.ToSprite(name);
}

/// Stripes across a flag: horizontal ones from the top, vertical ones from the left.
struct FlagLook {
  bool vertical = false;
  // Widths are shares of their own sum, so they need not add up to 1.
  std::vector<std::pair<float, Color>> stripes;  // relative width, colour
};

FlagLook LookOf(SystemLanguage language) {
  const Color red{0.84f, 0.16f, 0.22f}, blue{0.12f, 0.25f, 0.62f}, white{1, 1, 1}, yellow{0.99f, 0.78f, 0.1f};
  const Color green{0.1f, 0.55f, 0.3f}, black{0.12f, 0.12f, 0.12f};
  switch (language) {
    case SystemLanguage::Spanish:
      return {false, {{1, red}, {2, yellow}, {1, red}}};
    case SystemLanguage::French:
      return {true, {{1, blue}, {1, white}, {1, red}}};
    case SystemLanguage::German:
      return {false, {{1, black}, {1, red}, {1, yellow}}};
    case SystemLanguage::Italian:
      return {true, {{1, green}, {1, white}, {1, red}}};
    case SystemLanguage::Russian:
      return {false, {{1, white}, {1, blue}, {1, red}}};
    case SystemLanguage::Portuguese:
      return {true, {{2, green}, {3, red}}};
    default: {
      // Languages without a drawn flag get two soft stripes of the game's colours, different per language.
      const Color palette[] = {{0.93f, 0.55f, 0.75f},
                               {0.66f, 0.52f, 0.9f},
                               {0.55f, 0.78f, 0.92f},
                               {0.98f, 0.8f, 0.55f},
                               {0.6f, 0.85f, 0.7f}};
      const int i = static_cast<int>(language);
      return {false, {{1, palette[i % 5]}, {1, palette[(i * 3 + 1) % 5]}}};
    }
  }
}

std::shared_ptr<engine::Sprite> Flag(SystemLanguage language) {
  constexpr int kW = 72, kH = 48;
  // The outline stops one pixel short of the picture's edge, and the layers below are cut by it to
  // keep the rounded corners.
  const Shape outline = RoundBox({kW / 2.0f, kH / 2.0f}, {kW / 2.0f - 1, kH / 2.0f - 1}, 7);
  Painting p(kW, kH);
  if (language == SystemLanguage::English) {
    // A blue field crossed twice in white, with a red cross over the upright one.
    p.Fill(outline, {0.12f, 0.25f, 0.62f});
    p.Fill(Intersect(outline, Union(Capsule({0, 0}, {kW, kH}, 5), Capsule({0, kH}, {kW, 0}, 5))), kWhite);
    p.Fill(Intersect(outline, Union(RoundBox({kW / 2.0f, kH / 2.0f}, {kW, 8}, 0),
                                    RoundBox({kW / 2.0f, kH / 2.0f}, {8, kH}, 0))),
           kWhite);
    // The red arms are 4.5 pixels to either side and the white ones 8, which leaves 3.5 pixels of
    // white showing along them.
    p.Fill(Intersect(outline, Union(RoundBox({kW / 2.0f, kH / 2.0f}, {kW, 4.5f}, 0),
                                    RoundBox({kW / 2.0f, kH / 2.0f}, {4.5f, kH}, 0))),
           {0.84f, 0.16f, 0.22f});
  } else {
    const FlagLook look = LookOf(language);
    float total = 0;
    for (const auto& s : look.stripes) total += s.first;
    float at = 0;
    for (const auto& [share, color] : look.stripes) {
      // For shares 1, 2, 1 the total is 4, so the middle stripe runs from 0.25 to 0.75: centred at
      // y = 24 with a half height of 12.5. Horizontal positions are subtracted from kH because the
      // list starts at the top. The extra half pixel makes neighbours overlap, so no translucent
      // seam shows where a boundary falls inside a pixel, as at 72 * 2 / 5 = 28.8.
      const float from = at / total, to = (at + share) / total;
      at += share;
      Shape band =
          look.vertical
              ? RoundBox({(from + to) / 2 * kW, kH / 2.0f}, {(to - from) / 2 * kW + 0.5f, kH}, 0)
              : RoundBox({kW / 2.0f, kH - (from + to) / 2 * kH}, {kW, (to - from) / 2 * kH + 0.5f}, 0);
      p.Fill(Intersect(outline, band), color);
    }
  }
  // A thin rim keeps white stripes from melting into a white list row.
  p.Fill(Minus(outline, RoundBox({kW / 2.0f, kH / 2.0f}, {kW / 2.0f - 2.5f, kH / 2.0f - 2.5f}, 5.5f)),
         {0.45f, 0.3f, 0.45f, 0.45f});
  return p.ToSprite(std::string(SystemLanguageName(language)));
}

}  // namespace

PopUpSprites::PopUpSprites() {
  {
    // The border below takes in the one-pixel margin, the corner radius and one pixel more, so the
    // curves lie wholly in the unstretched corners. That leaves 16 - 4 = 12 pixels in the middle
    // to stretch, whatever the radius. Change size and border together.
    constexpr int kSize = 2 * kCornerRadius + 16;
    Painting p(kSize, kSize);
    p.Fill(RoundBox({kSize / 2.0f, kSize / 2.0f}, {kSize / 2.0f - 1, kSize / 2.0f - 1}, kCornerRadius),
           kWhite);
    rounded = p.ToSprite("popup rounded", kCornerRadius + 2);
  }
  disc = Painting(kIcon, kIcon).Fill(Disc(kMid, 62), kWhite).ToSprite("popup disc");
  arrowLeft = Painting(kIcon, kIcon)
                  .Fill(Convex({{34, 64}, {84, 24}, {84, 104}}), kWhite)
                  .ToSprite("popup arrow left");
  arrowRight = Painting(kIcon, kIcon)
                   .Fill(Convex({{44, 24}, {94, 64}, {44, 104}}), kWhite)
                   .ToSprite("popup arrow right");
  chevronDown = Painting(kIcon, kIcon)
                    .Fill(Union(Capsule({30, 80}, {64, 44}, 11), Capsule({64, 44}, {98, 80}, 11)), kWhite)
                    .ToSprite("popup chevron down");
  chevronUp = Painting(kIcon, kIcon)
                  .Fill(Union(Capsule({30, 48}, {64, 84}, 11), Capsule({64, 84}, {98, 48}, 11)), kWhite)
                  .ToSprite("popup chevron up");
  cross = Painting(kIcon, kIcon)
              .Fill(Union(Capsule({38, 38}, {90, 90}, 10), Capsule({38, 90}, {90, 38}, 10)), kWhite)
              .ToSprite("popup cross");
  // A circling arrow: most of a ring, ending in a head that points into the gap.
  retry = Painting(kIcon, kIcon)
              .Fill(Union(Arc(kMid, 36, 0.9f, 2 * kPi, 10), Convex({{78, 62}, {122, 62}, {100, 92}})), kWhite)
              .ToSprite("popup retry");
  musicOn = Switch("music on", Note(), true);
  musicOff = Switch("music off", Note(), false);
  soundsOn = Switch("sounds on", Speaker(), true);
  soundsOff = Switch("sounds off", Speaker(), false);
  flags = std::make_shared<engine::SpriteAtlas>("flags");
  // Walks the enum by value, Hindi included, so a language placed after Hindi gets no flag until
  // this bound moves. Values without a case in LookOf still get the two-stripe picture.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Hindi); ++i)
    flags->Add(Flag(static_cast<SystemLanguage>(i)));
}

}  // namespace game
