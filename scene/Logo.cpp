/*
 * Paints the start-up logo's pictures in code, rigs them as one skeleton with a long and a short
 * animation, and hangs the result on the logo object. Each Paint function returns an unapplied
 * texture, and AddSprite applies it and puts it in the atlas under the name the skeleton's regions
 * use. MakeLogoArt joins pictures, bones, slots and key times, while AttachLogoArt creates the
 * scene objects from what it returns. From then on the skeleton's `visible` flag is the shared
 * state: LogoCamera reads it to decide whether the logo's camera draws.
 */
#include "scene/Logo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/root/CompanyLogo.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRasterizer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonBuilder.h"
#include "engine/ui/UiFont.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kPink{0.93f, 0.30f, 0.55f, 1};
constexpr Color kDeepPink{0.62f, 0.12f, 0.40f, 1};
constexpr Color kLightPink{1.0f, 0.70f, 0.82f, 1};
constexpr Color kHeartRed{0.95f, 0.22f, 0.42f, 1};
// The name is rasterized at twice the size it is shown, so it stays crisp on large screens.
constexpr int kTitlePixels = 180;
constexpr float kTitleWidth = 440;
// Draw above everything the menu's camera shows, and above its canvas.
constexpr int kLogoSortingLayer = 100;
constexpr float kLogoCameraDepth = 50;

// `name` ties the picture to the skeleton: the regions made in MakeLogoArt must use the same
// string. The four sparkle slots all share the one "sparkle" sprite.
std::shared_ptr<engine::Sprite> AddSprite(engine::SpriteAtlas& atlas, std::shared_ptr<engine::Texture> texture,
                                          const std::string& name) {
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
  atlas.Add(sprite);
  return sprite;
}

// 64 pixels are enough although the region is 1400 units wide, because a plain vertical gradient
// has no detail to lose when stretched.
std::shared_ptr<engine::Texture> PaintBackdrop() {
  auto texture = engine::Texture::Create(64, 64, {0, 0, 0, 0}, "logo_backdrop");
  engine::PixelPainter paint(*texture);
  paint.VerticalGradient({1.0f, 0.83f, 0.90f, 1}, {1.0f, 0.95f, 0.97f, 1});
  return texture;
}

// One loop of the bow: discs growing from the knot outwards, so the loop widens smoothly to a round end.
void BowLoop(engine::PixelPainter& paint, Vec2 knot, float direction, Color c, float shrink) {
  // `direction` is -1 for the left loop and 1 for the right. From the first disc to the last, the
  // centre moves from 10 to 90 pixels off the knot and the radius grows from 14 to 54, so the loop
  // ends 144 pixels out and stays inside the 320-pixel texture.
  for (int i = 0; i <= 24; ++i) {
    const float t = static_cast<float>(i) / 24;
    const Vec2 at{knot.x + direction * (10 + 80 * t), knot.y + 6 * t};
    paint.Circle(at, (14 + 40 * std::pow(t, 0.8f)) - shrink, c);
  }
}

std::shared_ptr<engine::Texture> PaintBow() {
  auto texture = engine::Texture::Create(320, 160, {0, 0, 0, 0}, "logo_bow");
  engine::PixelPainter paint(*texture);
  const Vec2 knot{160, 92};
  // Tails first, so the loops and the knot cover their tops.
  paint.Line(knot, {124, 14}, 22, kDeepPink);
  paint.Line(knot, {196, 14}, 22, kDeepPink);
  BowLoop(paint, knot, -1, kDeepPink, 0);
  BowLoop(paint, knot, 1, kDeepPink, 0);
  // The same loops again, 5 pixels smaller in radius, leave the dark ones showing as an outline.
  // The dark pair has to be painted first.
  BowLoop(paint, knot, -1, kPink, 5);
  BowLoop(paint, knot, 1, kPink, 5);
  paint.Ellipse({88, 112}, {16, 10}, kLightPink);
  paint.Ellipse({232, 112}, {16, 10}, kLightPink);
  paint.Circle(knot, 22, kDeepPink);
  paint.Circle({knot.x - 6, knot.y + 6}, 8, kLightPink);
  return texture;
}

std::shared_ptr<engine::Texture> PaintHeart() {
  auto texture = engine::Texture::Create(128, 128, {0, 0, 0, 0}, "logo_heart");
  engine::PixelPainter paint(*texture);
  paint.Circle({42, 80}, 32, kHeartRed);
  paint.Circle({86, 80}, 32, kHeartRed);
  // Row 0 is the bottom of the texture, so the point at y 10 is the heart's tip. The upper corners
  // at x 13 and 115 lie just inside the two circles at that height, which hides the joints.
  paint.Triangle({13, 70}, {115, 70}, {64, 10}, kHeartRed);
  paint.Ellipse({38, 90}, {10, 14}, {1, 1, 1, 0.55f});
  return texture;
}

std::shared_ptr<engine::Texture> PaintSparkle() {
  auto texture = engine::Texture::Create(64, 64, {0, 0, 0, 0}, "logo_sparkle");
  engine::PixelPainter paint(*texture);
  const Color glow{1.0f, 0.95f, 0.70f, 1};
  paint.Ellipse({32, 32}, {31, 4}, glow);
  paint.Ellipse({32, 32}, {4, 31}, glow);
  paint.Circle({32, 32}, 8, {1, 1, 1, 1});
  return texture;
}

// The name in deep pink with a white rim, so it reads on the pink card.
std::shared_ptr<engine::Texture> PaintTitle(engine::Font& font) {
  engine::TextRasterizer rasterizer(1);
  engine::TextStyle style;
  style.color = Color::White();
  std::shared_ptr<engine::Texture> text = rasterizer.Rasterize(font, "Doll Salon", style);
  constexpr int kRim = 7;
  // The texture is kRim larger on every side than the text, so the rim round the outermost letters
  // is not cut off.
  const int w = text->Width() + 2 * kRim, h = text->Height() + 2 * kRim;
  auto texture = engine::Texture::Create(w, h, {0, 0, 0, 0}, "logo_title");
  std::vector<float> coverage(static_cast<size_t>(text->Width() * text->Height()));
  for (int y = 0; y < text->Height(); ++y) {
    for (int x = 0; x < text->Width(); ++x) coverage[static_cast<size_t>(y * text->Width() + x)] = text->GetPixel(x, y).a;
  }
  // Reads the text's alpha and gives 0 outside it, so the loops below can run over the padded area
  // without their own bounds checks.
  auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= text->Width() || y >= text->Height()) return 0.0f;
    return coverage[static_cast<size_t>(y * text->Width() + x)];
  };
  // The rim is the letters grown by kRim pixels: a running maximum along the rows, then the columns.
  std::vector<float> rows(static_cast<size_t>(w * h)), rim(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float m = 0;
      // `rows` is already in padded coordinates, hence the shift by kRim. Two passes of 15 samples
      // per pixel give the same maximum as a full 15 by 15 window of 225.
      for (int d = -kRim; d <= kRim; ++d) m = std::max(m, at(x - kRim + d, y - kRim));
      rows[static_cast<size_t>(y * w + x)] = m;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float m = 0;
      for (int d = -kRim; d <= kRim; ++d) {
        // `rows` is a plain vector without the zero border that `at` provides, so rows above and
        // below the picture must be skipped here.
        if (y + d >= 0 && y + d < h) m = std::max(m, rows[static_cast<size_t>((y + d) * w + x)]);
      }
      rim[static_cast<size_t>(y * w + x)] = m;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int tx = x - kRim, ty = y - kRim;
      const float ink = at(tx, ty);
      // Lighter at the top of the letters, deeper at their feet.
      const float shade = static_cast<float>(y) / static_cast<float>(h);
      const Color letter{kDeepPink.r + (kPink.r - kDeepPink.r) * shade, kDeepPink.g + (kPink.g - kDeepPink.g) * shade,
                         kDeepPink.b + (kPink.b - kDeepPink.b) * shade, 1};
      // The letter colour is mixed over white by its coverage, so soft letter edges run into the
      // rim instead of into transparency. At the lowest row with ink 0.5, red is 0.62 * 0.5 + 0.5
      // = 0.81. Alpha comes from the wider rim.
      const Color c{letter.r * ink + (1 - ink), letter.g * ink + (1 - ink), letter.b * ink + (1 - ink),
                    std::max(rim[static_cast<size_t>(y * w + x)], ink)};
      if (c.a > 0) texture->SetPixel(x, y, c);
    }
  }
  return texture;
}

// Width and height are in skeleton units and independent of the painted pixels; they alone set how
// large the picture shows.
engine::RegionAttachment Region(const std::string& name, float width, float height) {
  engine::RegionAttachment region;
  region.name = name;
  region.width = width;
  region.height = height;
  return region;
}

// The tint stays white and only its alpha changes, so the painted colours are kept while a part
// fades.
std::vector<engine::ColorKey> Fade(std::initializer_list<std::pair<float, float>> timeAndAlpha) {
  std::vector<engine::ColorKey> keys;
  for (auto [time, alpha] : timeAndAlpha) keys.push_back({time, Color{1, 1, 1, alpha}, engine::Curve::Linear()});
  return keys;
}

std::vector<engine::Vec2Key> Grow(std::initializer_list<std::pair<float, float>> timeAndScale) {
  // Ease-out: a quick start that settles, like something popping into place.
  const engine::Curve easeOut = engine::Curve::Bezier(0.2f, 0.8f, 0.4f, 1.0f);
  std::vector<engine::Vec2Key> keys;
  for (auto [time, scale] : timeAndScale) keys.push_back({time, scale, scale, easeOut});
  return keys;
}

// These two arrays run in parallel: sparkle i stands at kSparkleAt[i]. Loops take their length
// from kSparkles, so a new name needs a position too.
constexpr const char* kSparkles[] = {"sparkle1", "sparkle2", "sparkle3", "sparkle4"};
constexpr Vec2 kSparkleAt[] = {{-232, 92}, {218, 98}, {-176, -88}, {128, -104}};

// Two flashes, with the sparkle at scale 0 before and after. With start 0.6 and length 1 it is
// full at 0.85, shrinks to 0.3 at 1.1, is full again at 1.35 and gone at 1.6. `start` must be
// above 0 to keep the key times rising.
void Twinkle(engine::AnimationBuilder& animation, const char* sparkle, float start, float length) {
  animation.Scale(sparkle, Grow({{0, 0}, {start, 0}, {start + length * 0.25f, 1}, {start + length * 0.5f, 0.3f},
                                 {start + length * 0.75f, 1}, {start + length, 0}}));
  animation.Rotate(sparkle, {{start, 0}, {start + length, 90}});
}

}  // namespace

// Callers must test `skeleton`, not `error`: a missing font sets `error` but still yields usable
// art, while a failed build leaves both pointers null.
LogoArt MakeLogoArt(const std::shared_ptr<engine::UiFont>& titleFont) {
  LogoArt art;
  auto atlas = std::make_shared<engine::SpriteAtlas>("logo");
  AddSprite(*atlas, PaintBackdrop(), "backdrop");
  AddSprite(*atlas, PaintBow(), "bow");
  AddSprite(*atlas, PaintHeart(), "heart");
  AddSprite(*atlas, PaintSparkle(), "sparkle");

  // Stays null when there is no font or the font gives no such size. The title's slot and its
  // animation tracks are added only when it is set, so they must keep the same condition.
  std::shared_ptr<engine::Texture> title;
  std::shared_ptr<engine::Font> sized = titleFont ? titleFont->AtSize(kTitlePixels) : nullptr;
  if (sized) {
    title = PaintTitle(*sized);
    AddSprite(*atlas, title, "title");
  } else {
    art.error = "the logo has no title font; the name is left out";
  }

  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddBone("backdrop", "root");
  b.AddBone("title", "root");
  b.AddBone("bow", "root", {.x = 0, .y = 112});
  b.AddBone("heart", "root", {.x = 204, .y = -84, .rotation = -12});
  for (size_t i = 0; i < std::size(kSparkles); ++i) {
    b.AddBone(kSparkles[i], "root", {.x = kSparkleAt[i].x, .y = kSparkleAt[i].y});
  }
  // The card covers any screen shape the menu's camera shows.
  b.AddSlot("backdrop", "backdrop", Color::White(), "backdrop");
  b.AddRegion("backdrop", Region("backdrop", 1400, 1400));
  // Slots are added back to front: card, sparkles, name, bow, heart. Moving a block here changes
  // what covers what.
  for (size_t i = 0; i < std::size(kSparkles); ++i) {
    b.AddSlot(kSparkles[i], kSparkles[i], Color::White(), "sparkle");
    b.AddRegion(kSparkles[i], Region("sparkle", i % 2 == 0 ? 84.0f : 60.0f, i % 2 == 0 ? 84.0f : 60.0f));
  }
  if (title) {
    // Keeps the painted proportions: a texture 880 wide and 200 high gives scale 0.5 and a region
    // of 440 by 100. The rim padding keeps the width above zero.
    const float scale = kTitleWidth / static_cast<float>(title->Width());
    b.AddSlot("title", "title", Color::White(), "title");
    b.AddRegion("title", Region("title", kTitleWidth, static_cast<float>(title->Height()) * scale));
  }
  b.AddSlot("bow", "bow", Color::White(), "bow");
  b.AddRegion("bow", Region("bow", 220, 110));
  b.AddSlot("heart", "heart", Color::White(), "heart");
  b.AddRegion("heart", Region("heart", 80, 80));

  {
    // First launch: the name grows in, the bow pops on, the heart beats twice, sparkles twinkle.
    engine::AnimationBuilder anim = b.AddAnimation(CompanyLogo::LONG_VERSION, kLogoLongSeconds);
    // Key times are absolute seconds, so a change to kLogoLongSeconds means moving the keys as
    // well. Every part holds until 2.2 and fades together with the card, which uncovers the menu.
    anim.Tint("backdrop", Fade({{0, 1}, {2.2f, 1}, {2.5f, 0}}));
    if (title) {
      anim.Scale("title", Grow({{0, 0.4f}, {0.55f, 1.08f}, {0.8f, 1}}));
      anim.Tint("title", Fade({{0, 0}, {0.45f, 1}, {2.2f, 1}, {2.5f, 0}}));
    }
    anim.Scale("bow", Grow({{0, 0}, {0.6f, 0}, {0.95f, 1.2f}, {1.15f, 1}}));
    anim.Rotate("bow", {{0.6f, -20}, {0.95f, 8}, {1.15f, -4}, {1.3f, 0}});
    anim.Tint("bow", Fade({{0, 0}, {0.6f, 0}, {0.75f, 1}, {2.2f, 1}, {2.5f, 0}}));
    anim.Scale("heart", Grow({{0, 0}, {1.0f, 0}, {1.3f, 1.25f}, {1.45f, 1}, {1.7f, 1.2f}, {1.85f, 1}}));
    anim.Tint("heart", Fade({{0, 0}, {1.0f, 0}, {1.1f, 1}, {2.2f, 1}, {2.5f, 0}}));
    // Starts are 0.6, 0.9, 1.2 and 1.5, so the last sparkle ends at 2.5, exactly with the
    // animation. They need no fade because their scale returns to 0.
    for (size_t i = 0; i < std::size(kSparkles); ++i) Twinkle(anim, kSparkles[i], 0.6f + 0.3f * static_cast<float>(i), 1.0f);
  }
  {
    // Later launches: the same picture, quickly.
    engine::AnimationBuilder anim = b.AddAnimation(CompanyLogo::SHORT_VERSION, kLogoShortSeconds);
    anim.Tint("backdrop", Fade({{0, 1}, {0.8f, 1}, {1.0f, 0}}));
    if (title) {
      anim.Scale("title", Grow({{0, 0.85f}, {0.3f, 1}}));
      anim.Tint("title", Fade({{0, 0}, {0.25f, 1}, {0.8f, 1}, {1.0f, 0}}));
    }
    anim.Scale("bow", Grow({{0, 0}, {0.15f, 0}, {0.4f, 1.15f}, {0.5f, 1}}));
    anim.Tint("bow", Fade({{0, 0}, {0.15f, 1}, {0.8f, 1}, {1.0f, 0}}));
    anim.Scale("heart", Grow({{0, 0}, {0.25f, 0}, {0.45f, 1.2f}, {0.55f, 1}}));
    anim.Tint("heart", Fade({{0, 0}, {0.25f, 1}, {0.8f, 1}, {1.0f, 0}}));
    // Starts run from 0.15 to 0.45 and each lasts half a second, so the last one is gone at 0.95,
    // before the play ends.
    for (size_t i = 0; i < std::size(kSparkles); ++i) Twinkle(anim, kSparkles[i], 0.15f + 0.1f * static_cast<float>(i), 0.5f);
  }
  engine::SkeletonDataResult built = b.Build();
  if (!built) {
    // Replaces a missing-font message, since this failure leaves nothing to show at all.
    art.error = "the logo's skeleton does not build: " + built.error;
    return art;
  }
  art.skeleton = built.data;
  art.atlas = atlas;
  return art;
}

namespace {

/// Lets the logo's camera draw only while the logo shows, so the menu is seen again the moment the
/// animation ends, before the logo's object goes.
class LogoCamera final : public engine::ComponentT<LogoCamera> {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SkeletonAnimation> skeleton;

  void LateUpdate() override {
    engine::Camera* c = camera.Get();
    engine::SkeletonAnimation* s = skeleton.Get();
    // Checked each frame, so whoever shows or hides the skeleton need not know about the camera. A
    // skeleton that no longer exists also turns the camera off.
    if (c != nullptr) c->SetEnabled(s != nullptr && s->visible);
  }
};

}  // namespace

// Looks only at the first language in the list, whichever one the player uses; the painted name is
// fixed text. Header entries without a font are passed over.
std::shared_ptr<engine::UiFont> LogoTitleFont(const Languages& languages) {
  if (languages.languages.empty()) return nullptr;
  for (const TextTypeWithFont& font : languages.languages.front().fonts) {
    if (font.textType == TextType::Header && font.font) return font.font;
  }
  return nullptr;
}

std::string AttachLogoArt(CompanyLogo& logo, const std::shared_ptr<engine::UiFont>& titleFont) {
  LogoArt art = MakeLogoArt(titleFont);
  // Leaves before any object is created, so the logo's `skeletonAnimation` is not touched on
  // failure.
  if (!art.skeleton) return art.error;
  engine::Scene& scene = logo.gameObject().scene();
  engine::GameObject& artObject = scene.CreateGameObject("LogoArt", &logo.transform());
  // The camera stays level with the logo's origin, so this lifts the picture 0.6 units above the
  // middle of the view.
  artObject.transform().SetLocalPosition({0, 0.6f, 0});
  // Kept inactive until the data, atlas and sorting are set, so the component does not wake half
  // filled.
  artObject.SetActive(false);
  auto& skeleton = artObject.AddComponent<engine::SkeletonAnimation>();
  skeleton.skeletonData = art.skeleton;
  skeleton.atlas = art.atlas;
  skeleton.sortingLayer = kLogoSortingLayer;
  skeleton.loop = false;
  artObject.SetActive(true);
  skeleton.visible = false;
  logo.skeletonAnimation = &skeleton;

  engine::GameObject& cameraObject = scene.CreateGameObject("LogoCamera", &logo.transform());
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.depth = kLogoCameraDepth;
  // The menu's image must stay underneath: clearing here would leave a blank screen behind the
  // card as it fades.
  camera.clearFlags = engine::CameraClearFlags::Nothing;
  // Off from the start, so the camera draws nothing before LogoCamera's first update.
  camera.SetEnabled(false);
  auto& follow = cameraObject.AddComponent<LogoCamera>();
  follow.camera = &camera;
  follow.skeleton = &skeleton;
  // Can be non-empty although the logo is attached and plays, namely when only the name is left
  // out.
  return art.error;
}

}  // namespace game
