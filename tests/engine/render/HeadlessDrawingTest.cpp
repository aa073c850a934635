// The headless device's own drawing against SDL's software renderer (the path a window's renderer takes)
// on the same quads: every case is drawn by both and the pictures compared pixel by pixel. SDL's
// triangle rasterizer spreads the texture over one texel less than the quad (a hardware renderer does
// not), so for turned quads only the covered pixels are compared with SDL, and the colours with a slow
// per-pixel reference further down.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

#include "PixelAsserts.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

constexpr int kWidth = 72, kHeight = 56;

// 16 x 12 with a colour ramp, a fully transparent border column and row, a half-transparent band and an
// opaque core, so skipped runs, blends and stores all show up.
std::shared_ptr<Texture> Patterned(FilterMode filter) {
  auto texture = Texture::Create(16, 12);
  texture->SetFilter(filter);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint8_t a = x == 0 || y == 11 ? 0 : (y < 4 ? 128 : 255);
      texture->SetPixel32(x, y, {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 20),
                                 static_cast<uint8_t>(255 - x * 12), a});
    }
  }
  return texture;
}

std::shared_ptr<Texture> Premultiplied() {
  auto texture = Texture::Create(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t a = static_cast<uint8_t>(32 * x + 16);
      texture->SetPixel32(x, y, {static_cast<uint8_t>(a * y / 8), 0, static_cast<uint8_t>(a / 2), a});
    }
  }
  return texture;
}

// `size` centred on `centre`, turned by `degrees` on screen.
Quad Turned(Texture* texture, Vec2 centre, Vec2 size, float degrees) {
  Quad quad;
  quad.texture = texture;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f, c = std::cos(r), s = std::sin(r);
  const Vec2 local[4] = {{-size.x / 2, size.y / 2}, {size.x / 2, size.y / 2}, {size.x / 2, -size.y / 2},
                         {-size.x / 2, -size.y / 2}};
  for (int i = 0; i < 4; ++i) {
    quad.corners[i] = {centre.x + local[i].x * c - local[i].y * s, centre.y + local[i].x * s + local[i].y * c};
  }
  return quad;
}

// 6 x 10, each row one colour (a vertical gradient, like a backdrop card), with a transparent top row and
// a half-transparent band, so a stretched row is filled, blended or skipped as one colour.
std::shared_ptr<Texture> RowGradient() {
  auto texture = Texture::Create(6, 10);
  texture->SetFilter(FilterMode::Bilinear);
  for (int y = 0; y < 10; ++y) {
    const uint8_t a = y == 9 ? 0 : (y < 3 ? 140 : 255);
    for (int x = 0; x < 6; ++x) {
      texture->SetPixel32(x, y, {static_cast<uint8_t>(250 - y * 9), static_cast<uint8_t>(60 + y * 17), 200, a});
    }
  }
  return texture;
}

struct Textures {
  std::shared_ptr<Texture> rows = RowGradient();
  std::shared_ptr<Texture> point = Patterned(FilterMode::Point);
  std::shared_ptr<Texture> bilinear = Patterned(FilterMode::Bilinear);
  std::shared_ptr<Texture> premultiplied = Premultiplied();
};

struct ParityCase {
  const char* name;
  std::function<void(RenderDevice&, Textures&)> draw;
  /// Pixels allowed to differ: 0 for upright copies; rotated edges may fall either side of a pixel centre.
  int edgeAllowance = 0;
  /// Drawn by SDL as triangles: compare which pixels are covered, not their colours.
  bool coverageOnly = false;
};

int Mismatches(const Texture& ours, const Texture& reference, int tolerance, std::string* first) {
  int count = 0;
  for (int y = 0; y < reference.Height(); ++y) {
    for (int x = 0; x < reference.Width(); ++x) {
      const auto result = NearColor(ours.GetPixel32(x, y), reference.GetPixel32(x, y), tolerance);
      if (result) continue;
      if (count++ == 0 && first) *first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ") " + result.message();
    }
  }
  return count;
}

int CoverageMismatches(const Texture& ours, const Texture& reference, Color32 background) {
  int count = 0;
  for (int y = 0; y < reference.Height(); ++y) {
    for (int x = 0; x < reference.Width(); ++x) {
      count += (ours.GetPixel32(x, y) == background) != (reference.GetPixel32(x, y) == background) ? 1 : 0;
    }
  }
  return count;
}

int Changed(const Texture& picture, Color32 background) {
  int count = 0;
  for (Color32 c : picture.GetPixels32()) count += c == background ? 0 : 1;
  return count;
}

class HeadlessDrawingParity : public ::testing::TestWithParam<std::tuple<ParityCase, bool>> {};

TEST_P(HeadlessDrawingParity, OwnDrawingMatchesSdlsSoftwareRenderer) {
  const auto& [c, onTarget] = GetParam();
  auto ours = RenderDevice::CreateHeadless(kWidth, kHeight);
  auto reference = RenderDevice::CreateHeadless(kWidth, kHeight, HeadlessDrawing::Sdl);
  ASSERT_TRUE(ours && reference);
  ASSERT_TRUE(ours->DrawsOwnPixels());
  ASSERT_FALSE(reference->DrawsOwnPixels());
  Textures textures;
  const Color background = onTarget ? Color::Clear() : Color(0.2f, 0.4f, 0.3f);
  std::shared_ptr<Texture> pictures[2];
  RenderDevice* devices[2] = {ours.get(), reference.get()};
  for (int i = 0; i < 2; ++i) {
    RenderDevice& device = *devices[i];
    std::unique_ptr<RenderTarget> target;
    if (onTarget) {
      // Off-screen: the background stays transparent and the picture is read back with its alpha.
      target = device.CreateRenderTarget(kWidth, kHeight);
      ASSERT_TRUE(target);
      ASSERT_TRUE(device.SetRenderTarget(target.get()));
    }
    device.Clear(background);
    c.draw(device, textures);
    pictures[i] = device.ReadPixels();
    ASSERT_TRUE(pictures[i]);
  }
  ASSERT_GT(Changed(*pictures[1], Color32::From(background)), 20) << "the case must draw something";
  if (c.coverageOnly) {
    EXPECT_LE(CoverageMismatches(*pictures[0], *pictures[1], Color32::From(background)), c.edgeAllowance);
    return;
  }
  std::string first;
  EXPECT_LE(Mismatches(*pictures[0], *pictures[1], 3, &first), c.edgeAllowance) << first;
}

const ParityCase kCases[] = {
    {"Copy", [](RenderDevice& d, Textures& t) { d.DrawQuad(Quad::Rectangle({5, 7, 16, 12}, t.point.get())); }},
    {"CopyFaded",
     [](RenderDevice& d, Textures& t) { d.DrawQuad(Quad::Rectangle({5, 7, 16, 12}, t.point.get(), Color(1, 1, 1, 0.6f))); }},
    {"CopyTinted",
     [](RenderDevice& d, Textures& t) { d.DrawQuad(Quad::Rectangle({5, 7, 16, 12}, t.point.get(), Color(1, 0.5f, 0.25f))); }},
    {"CopyTintedAndFaded",
     [](RenderDevice& d, Textures& t) {
       d.DrawQuad(Quad::Rectangle({5, 7, 16, 12}, t.bilinear.get(), Color(0.3f, 0.9f, 0.6f, 0.45f)));
     }},
    {"Flips",
     [](RenderDevice& d, Textures& t) {
       Quad flipX = Quad::Rectangle({2, 2, 16, 12}, t.point.get());
       flipX.uvMin = {1, 0};
       flipX.uvMax = {0, 1};
       d.DrawQuad(flipX);
       Quad flipY = Quad::Rectangle({30, 2, 16, 12}, t.point.get(), Color(1, 1, 1, 0.7f));
       flipY.uvMin = {0, 1};
       flipY.uvMax = {1, 0};
       d.DrawQuad(flipY);
       Quad both = Quad::Rectangle({2, 30, 16, 12}, t.point.get());
       both.corners = {both.corners[2], both.corners[3], both.corners[0], both.corners[1]};
       d.DrawQuad(both);
     }},
    {"AtlasPart",
     [](RenderDevice& d, Textures& t) {
       Quad part = Quad::Rectangle({10, 10, 8, 6}, t.point.get());
       part.uvMin = {4.0f / 16, 3.0f / 12};
       part.uvMax = {12.0f / 16, 9.0f / 12};
       d.DrawQuad(part);
     }},
    {"NearestScaled",
     [](RenderDevice& d, Textures& t) { d.DrawQuad(Quad::Rectangle({3, 4, 40, 30}, t.point.get(), Color(1, 1, 1, 0.8f))); }},
    {"BilinearScaled", [](RenderDevice& d, Textures& t) { d.DrawQuad(Quad::Rectangle({3, 4, 40, 30}, t.bilinear.get())); }},
    {"RowGradientStretched",
     [](RenderDevice& d, Textures& t) {
       // Enlarged past the target on every side, then enlarged, shrunk, faded, tinted and added inside it.
       d.DrawQuad(Quad::Rectangle({-20, -15, 110, 90}, t.rows.get()));
       d.DrawQuad(Quad::Rectangle({4, 4, 30, 40}, t.rows.get(), Color(1, 1, 1, 0.6f)));
       d.DrawQuad(Quad::Rectangle({40, 4, 5, 7}, t.rows.get(), Color(0.5f, 1, 0.7f)));
       Quad glow = Quad::Rectangle({40, 20, 25, 30}, t.rows.get(), Color(1, 1, 1, 0.5f));
       glow.blend = BlendMode::Additive;
       d.DrawQuad(glow);
     }},
    {"BilinearScaledDown",
     [](RenderDevice& d, Textures& t) {
       // Smaller by uneven factors, like a carousel's side dolls: 16 x 12 into 11 x 9 and 13 x 5.
       d.DrawQuad(Quad::Rectangle({3, 4, 11, 9}, t.bilinear.get()));
       d.DrawQuad(Quad::Rectangle({20, 4, 13, 5}, t.bilinear.get(), Color(1, 1, 1, 0.7f)));
     }},
    {"BilinearScaledTintedFlipped",
     [](RenderDevice& d, Textures& t) {
       Quad flipX = Quad::Rectangle({2, 2, 27, 19}, t.bilinear.get(), Color(0.9f, 0.5f, 0.3f, 0.8f));
       flipX.uvMin = {1, 0};
       flipX.uvMax = {0, 1};
       d.DrawQuad(flipX);
       Quad flipY = Quad::Rectangle({34, 4, 33, 47}, t.bilinear.get());
       flipY.uvMin = {0, 1};
       flipY.uvMax = {1, 0};
       d.DrawQuad(flipY);
     }},
    {"BilinearAtlasPartScaled",
     [](RenderDevice& d, Textures& t) {
       // The filter keeps to the part: its edge texels repeat, the neighbours in the atlas stay out.
       Quad part = Quad::Rectangle({6, 5, 29, 21}, t.bilinear.get());
       part.uvMin = {4.0f / 16, 3.0f / 12};
       part.uvMax = {12.0f / 16, 9.0f / 12};
       d.DrawQuad(part);
     }},
    {"BilinearScaledAdditive",
     [](RenderDevice& d, Textures& t) {
       Quad add = Quad::Rectangle({4, 4, 37, 23}, t.bilinear.get(), Color(1, 1, 1, 0.5f));
       add.blend = BlendMode::Additive;
       d.DrawQuad(add);
     }},
    {"BilinearScaledPartlyOffTheTarget",
     [](RenderDevice& d, Textures& t) {
       d.DrawQuad(Quad::Rectangle({-9, -7, 30, 22}, t.bilinear.get()));
       d.DrawQuad(Quad::Rectangle({55, 44, 25, 19}, t.bilinear.get(), Color(1, 1, 1, 0.6f)));
     }},
    {"BilinearScaledAndClipped",
     [](RenderDevice& d, Textures& t) {
       // Inside the clip the device draws it; cut by the clip it stays with SDL. Both as SDL shows them.
       d.SetClipRect({2, 2, 60, 50});
       d.DrawQuad(Quad::Rectangle({4, 4, 30, 22}, t.bilinear.get()));
       d.SetClipRect({40.5f, 10, 20, 20});
       d.DrawQuad(Quad::Rectangle({34, 6, 30, 22}, t.bilinear.get(), Color(1, 1, 1, 0.8f)));
       d.ClearClip();
     }},
    {"Blends",
     [](RenderDevice& d, Textures& t) {
       Quad add = Quad::Rectangle({4, 4, 16, 12}, t.point.get(), Color(1, 1, 1, 0.5f));
       add.blend = BlendMode::Additive;
       d.DrawQuad(add);
       Quad pre = Quad::Rectangle({30, 4, 8, 8}, t.premultiplied.get());
       pre.blend = BlendMode::Premultiplied;
       d.DrawQuad(pre);
       Quad plainPre = Quad::Rectangle({30, 20, 10, 10}, nullptr, Color(0.3f, 0.1f, 0.0f, 0.5f));
       plainPre.blend = BlendMode::Premultiplied;
       d.DrawQuad(plainPre);
     }},
    {"Fills",
     [](RenderDevice& d, Textures&) {
       d.FillRect({3.7f, 2.2f, 20.6f, 9.9f}, Color(1, 0, 0, 0.5f));
       d.FillRect({-4, 30, 12, 40}, Color(0, 0, 1));
       d.FillRect({40, 10, 0.3f, 20}, Color(1, 1, 0, 1));
       d.FillRect({50, 20, 10, 10}, Color(0.5f, 0.5f, 1, 0.7f), BlendMode::Additive);
       d.DrawQuad(Quad::Rectangle({10, 35, 20, 10}, nullptr, Color(0, 1, 0, 0.4f)));
     }},
    {"UnevenUvUpright",
     [](RenderDevice& d, Textures& t) {
       // Not whole texels, so not a copy: the general filler at a turn of zero.
       Quad quad = Quad::Rectangle({6, 5, 30, 24}, t.point.get(), Color(1, 1, 1, 0.9f));
       quad.uvMin = {0.13f, 0.07f};
       quad.uvMax = {0.91f, 0.97f};
       d.DrawQuad(quad);
     },
     60, true},
    {"QuarterTurn",
     [](RenderDevice& d, Textures& t) { d.DrawQuad(Turned(t.point.get(), {30, 26}, {32, 24}, 90)); }, 60, true},
    {"TurnedBy37",
     [](RenderDevice& d, Textures& t) {
       Quad quad = Turned(t.point.get(), {34, 27}, {40, 30}, 37);
       quad.SetTint(Color(1, 0.8f, 0.6f, 0.6f));
       d.DrawQuad(quad);
     },
     80, true},
    {"TurnedPlainColour",
     [](RenderDevice& d, Textures&) {
       Quad quad = Turned(nullptr, {30, 26}, {30, 18}, -37);
       quad.SetTint(Color(0.9f, 0.2f, 0.5f, 0.5f));
       d.DrawQuad(quad);
     },
     70, true},
    {"Clipped",
     [](RenderDevice& d, Textures& t) {
       d.SetClipRect({8.5f, 6, 30, 20});
       d.DrawQuad(Quad::Rectangle({2, 2, 40, 30}, t.point.get(), Color(1, 1, 1, 0.6f)));
       d.DrawQuad(Turned(t.point.get(), {30, 20}, {30, 22}, 37));
       d.FillRect({0, 0, 72, 8}, Color(0, 0, 1, 0.5f));
       d.ClearClip();
       d.FillRect({60, 40, 8, 8}, Color(1, 1, 1));
     },
     60, true},
    {"PartlyOffTheTarget",
     [](RenderDevice& d, Textures& t) {
       d.DrawQuad(Quad::Rectangle({-6, -5, 16, 12}, t.point.get()));
       d.DrawQuad(Quad::Rectangle({62, 50, 16, 12}, t.point.get(), Color(1, 1, 1, 0.5f)));
       d.DrawQuad(Turned(t.point.get(), {70, 2}, {30, 20}, 37));
     },
     50, true},
    {"MixedWithSdlDrawing",
     [](RenderDevice& d, Textures& t) {
       // Corner colours that differ go to SDL; what is drawn before and after must stay under and over.
       d.DrawQuad(Quad::Rectangle({4, 4, 16, 12}, t.point.get()));
       Quad gradient = Quad::Rectangle({8, 8, 40, 30});
       gradient.colors = {Color(1, 0, 0, 0.8f), Color(1, 0, 0, 0.8f), Color(0, 0, 1, 0.8f), Color(0, 0, 1, 0.8f)};
       d.DrawQuad(gradient);
       d.DrawQuad(Quad::Rectangle({20, 20, 16, 12}, t.point.get(), Color(1, 1, 1, 0.6f)));
       d.FillRect({30, 30, 20, 10}, Color(1, 1, 0, 0.5f));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessDrawingParity,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& testCase) {
                           return std::string(std::get<0>(testCase.param).name) +
                                  (std::get<1>(testCase.param) ? "OnTarget" : "OnSurface");
                         });


// The slow reference: each pixel centre mapped back into the quad, the texel under it taken, tinted and
// blended in floating point. Pixels whose centre lies within a hair of an edge or a texel boundary could
// round either way and are left out.
struct TurnCase {
  const char* name;
  float degrees;
  Vec2 size;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  Color tint = Color::White();
  BlendMode blend = BlendMode::Alpha;
  bool textured = true;
  std::optional<Rect> clip;
};

std::optional<Color> Reference(const Quad& quad, const Texture* texture, Color background, float px, float py) {
  const auto& c = quad.corners;
  const double e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y, e2x = c[3].x - c[0].x, e2y = c[3].y - c[0].y;
  const double det = e1x * e2y - e1y * e2x, dx = px - c[0].x, dy = py - c[0].y;
  const double s = (dx * e2y - dy * e2x) / det, t = (e1x * dy - e1y * dx) / det;
  constexpr double kHair = 2e-3;
  auto ambiguous = [&](double f) { return std::fabs(f) < kHair || std::fabs(f - 1) < kHair; };
  if (ambiguous(s) || ambiguous(t)) return std::nullopt;
  if (s < 0 || s >= 1 || t < 0 || t >= 1) return background;
  Color source = quad.colors[0];
  if (texture) {
    const double u = (quad.uvMin.x + s * (quad.uvMax.x - quad.uvMin.x)) * texture->Width();
    const double v = (quad.uvMin.y + t * (quad.uvMax.y - quad.uvMin.y)) * texture->Height();
    auto nearBoundary = [&](double f) { return std::fabs(f - std::round(f)) < 0.02; };
    if (nearBoundary(u) || nearBoundary(v)) return std::nullopt;
    const Color texel = texture->GetPixel(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    source = {texel.r * source.r, texel.g * source.g, texel.b * source.b, texel.a * source.a};
  }
  const float a = source.a;
  if (quad.blend == BlendMode::Additive) {
    return Color(std::min(1.0f, background.r + source.r * a), std::min(1.0f, background.g + source.g * a),
                 std::min(1.0f, background.b + source.b * a), background.a);
  }
  return Color(source.r * a + background.r * (1 - a), source.g * a + background.g * (1 - a),
               source.b * a + background.b * (1 - a), a + background.a * (1 - a));
}

class HeadlessDrawingTurned : public ::testing::TestWithParam<std::tuple<TurnCase, bool>> {};

TEST_P(HeadlessDrawingTurned, MatchesTheSlowReference) {
  const auto& [c, onTarget] = GetParam();
  auto device = RenderDevice::CreateHeadless(kWidth, kHeight);
  ASSERT_TRUE(device);
  Textures textures;
  Texture* texture = c.textured ? textures.point.get() : nullptr;
  std::unique_ptr<RenderTarget> target;
  if (onTarget) {
    target = device->CreateRenderTarget(kWidth, kHeight);
    ASSERT_TRUE(target && device->SetRenderTarget(target.get()));
  }
  const Color background = onTarget ? Color::Clear() : Color(0.2f, 0.4f, 0.3f);
  device->Clear(background);
  Quad quad = Turned(texture, {kWidth / 2.0f + 0.3f, kHeight / 2.0f - 0.2f}, c.size, c.degrees);
  quad.uvMin = c.uvMin;
  quad.uvMax = c.uvMax;
  quad.SetTint(c.tint);
  quad.blend = c.blend;
  if (c.clip) device->SetClipRect(*c.clip);
  device->DrawQuad(quad);
  auto picture = device->ReadPixels();
  ASSERT_TRUE(picture);
  int compared = 0, inside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool clipped = c.clip && !c.clip->Contains({x + 0.5f, y + 0.5f});
      const auto expected = clipped ? std::optional<Color>(background) : Reference(quad, texture, background, x + 0.5f, y + 0.5f);
      if (!expected) continue;
      ++compared;
      if (Color32::From(*expected) != Color32::From(background)) ++inside;
      ASSERT_TRUE(NearColor(AtTarget(*picture, x, y), Color32::From(*expected), 3)) << "at " << x << ", " << y;
    }
  }
  EXPECT_GT(compared, kWidth * kHeight * 3 / 4);
  EXPECT_GT(inside, 100) << "the quad must cover a good part of the picture";
}

const TurnCase kTurns[] = {
    {"Upright", 0, {40, 30}, {0.13f, 0.07f}, {0.91f, 0.97f}},
    {"QuarterTurn", 90, {40, 30}},
    {"By37", 37, {40, 30}},
    {"By37FadedAndTinted", 37, {40, 30}, {0, 0}, {1, 1}, Color(1, 0.6f, 0.3f, 0.6f)},
    {"By37Flipped", -37, {36, 28}, {1, 1}, {0, 0}},
    {"Additive", 145, {30, 30}, {0, 0}, {1, 1}, Color(1, 1, 1, 0.5f), BlendMode::Additive},
    {"PlainColour", 37, {40, 20}, {0, 0}, {1, 1}, Color(0.9f, 0.2f, 0.5f, 0.5f), BlendMode::Alpha, false},
    {"Clipped", 37, {50, 40}, {0, 0}, {1, 1}, Color::White(), BlendMode::Alpha, true, Rect{20.5f, 10, 30, 25}},
    {"LargerThanTheTarget", 20, {120, 90}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessDrawingTurned, ::testing::Combine(::testing::ValuesIn(kTurns), ::testing::Bool()),
                         [](const auto& testCase) {
                           return std::string(std::get<0>(testCase.param).name) +
                                  (std::get<1>(testCase.param) ? "OnTarget" : "OnSurface");
                         });

TEST(HeadlessDrawing, TargetsKeepTheirPicturesAcrossSwitchesAndSdlDrawing) {
  // Own drawing into a target, a switch to the surface and back, SDL drawing in between: the target
  // keeps everything in order and the surface is untouched.
  auto device = RenderDevice::CreateHeadless(32, 24);
  ASSERT_TRUE(device);
  device->Clear(Color::Blue());
  auto target = device->CreateRenderTarget(16, 16);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  device->FillRect({0, 0, 8, 8}, Color::Red());
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  device->FillRect({0, 0, 4, 4}, Color::Green());
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  Quad gradient = Quad::Rectangle({4, 4, 8, 8});  // goes to SDL
  gradient.colors = {Color::White(), Color::White(), Color(1, 1, 1, 0.999f), Color(1, 1, 1, 0.999f)};
  device->DrawQuad(gradient);
  device->FillRect({6, 6, 2, 2}, Color::Black());  // ours again, over SDL's
  device->SyncForNative();
  SDL_SetRenderDrawColor(device->Native(), 0, 255, 255, 255);
  const SDL_Rect direct{14, 14, 2, 2};
  SDL_RenderFillRect(device->Native(), &direct);
  device->FillRect({15, 15, 1, 1}, Color::Red());
  auto picture = device->ReadPixels();
  ASSERT_TRUE(picture);
  EXPECT_EQ(AtTarget(*picture, 1, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(AtTarget(*picture, 5, 5), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(AtTarget(*picture, 7, 7), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(AtTarget(*picture, 14, 14), (Color32{0, 255, 255, 255}));
  EXPECT_EQ(AtTarget(*picture, 15, 15), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(AtTarget(*picture, 1, 12), (Color32{0, 0, 0, 0}));
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  auto frame = device->ReadPixels();
  EXPECT_EQ(AtTarget(*frame, 1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(AtTarget(*frame, 6, 6), (Color32{0, 0, 255, 255}));
}

TEST(HeadlessDrawing, SnapshotsFollowApplyLikeTheWindowsCopies) {
  // Pixels set without Apply() stay off screen until it is called, on both back ends.
  for (HeadlessDrawing drawing : {HeadlessDrawing::Own, HeadlessDrawing::Sdl}) {
    auto device = RenderDevice::CreateHeadless(8, 8, drawing);
    ASSERT_TRUE(device);
    auto texture = Texture::Create(4, 4, {255, 0, 0, 255});
    device->DrawQuad(Quad::Rectangle({0, 0, 4, 4}, texture.get()));
    texture->SetPixel32(0, 3, {0, 255, 0, 255});
    device->DrawQuad(Quad::Rectangle({4, 0, 4, 4}, texture.get()));
    texture->Apply();
    device->DrawQuad(Quad::Rectangle({0, 4, 4, 4}, texture.get()));
    auto frame = device->ReadPixels();
    EXPECT_EQ(AtTarget(*frame, 4, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(AtTarget(*frame, 0, 4), (Color32{0, 255, 0, 255}));
  }
}

}  // namespace
}  // namespace engine
