/*
 * Paints the stars of the progression and builds the two small skeletons that move them. PaintStar
 * makes the pictures; MakeFlyingStarArt and MakeRankUpArt put them in an atlas, hang regions of
 * the same names on bones and key the animations. The events in the "open" animations tell the
 * listener when to show its text. A skeleton that fails to build leaves a null skeleton and a
 * filled error, so callers must test the skeleton before using it.
 */
#include "scene/ProgressArt.h"

#include <cmath>

#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonBuilder.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

// Paints the larger rim star, then the smaller one over it, so the rim shows as an outline. At
// size 256 the tips reach 123 and 102 pixels from the centre, which keeps the rim inside the
// texture.
std::shared_ptr<engine::Texture> PaintStar(int size, engine::Color color, engine::Color rim) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "star");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  const engine::Vec2 c{s / 2, s / 2};
  auto points = [&](float outer, float inner, engine::Color colour) {
    for (int i = 0; i < 5; ++i) {
      // Tips are 72 degrees apart, starting at 90, with inner corners 36 degrees to either side.
      // The first tip's left corner, at 126 degrees, is the second tip's right one (162 - 36), so
      // the points join without gaps.
      const float a0 = kPi / 2 + kPi * 2 * static_cast<float>(i) / 5;
      const float a1 = a0 + kPi / 5;
      const float a2 = a0 - kPi / 5;
      const engine::Vec2 tip{c.x + std::cos(a0) * outer, c.y + std::sin(a0) * outer};
      const engine::Vec2 left{c.x + std::cos(a1) * inner, c.y + std::sin(a1) * inner};
      const engine::Vec2 right{c.x + std::cos(a2) * inner, c.y + std::sin(a2) * inner};
      paint.Triangle(c, left, right, colour);
      paint.Triangle(tip, left, right, colour);
    }
  };
  points(s * 0.48f, s * 0.21f, rim);
  points(s * 0.40f, s * 0.17f, color);
  paint.Ellipse({c.x - s * 0.06f, c.y + s * 0.08f}, {s * 0.07f, s * 0.04f}, {1, 1, 1, 0.45f});
  texture->Apply();
  return texture;
}

// The name must be that of a sprite in the atlas. Width and height set the drawn size whatever the
// picture's pixels: the 320-pixel burst is drawn at 420.
engine::RegionAttachment Region(const std::string& name, float width, float height) {
  engine::RegionAttachment region;
  region.name = name;
  region.width = width;
  region.height = height;
  return region;
}

// Turns pairs of time and scale into keys with equal x and y scale, all easing out: {0.45, 1.25}
// becomes 1.25 both ways at 0.45 seconds.
std::vector<engine::Vec2Key> Scales(std::initializer_list<std::pair<float, float>> keys) {
  const engine::Curve easeOut = engine::Curve::Bezier(0.2f, 0.8f, 0.4f, 1.0f);
  std::vector<engine::Vec2Key> out;
  for (auto [time, scale] : keys) out.push_back({time, scale, scale, easeOut});
  return out;
}

}  // namespace

// The rim is always white; the rank-up burst, which has a tinted rim, calls PaintStar itself.
std::shared_ptr<engine::Sprite> StarSprite(int size, engine::Color color, const std::string& name) {
  return engine::Sprite::Create(PaintStar(size, color, {1, 1, 1, 1}), {}, {0.5f, 0.5f}, 100.0f, name);
}

ProgressSkeleton MakeFlyingStarArt() {
  ProgressSkeleton art;
  art.atlas = std::make_shared<engine::SpriteAtlas>("progress_star");
  art.atlas->Add(engine::Sprite::Create(PaintStar(256, {1.0f, 0.78f, 0.2f, 1}, {1, 1, 1, 1}), {},
                                        {0.5f, 0.5f}, 100.0f, "star"));
  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddBone("star", "root");
  b.AddSlot("star", "star", engine::Color::White(), "star");
  b.AddRegion("star", Region("star", 256, 256));
  b.AddEvent({.name = "value"});
  {
    engine::AnimationBuilder open = b.AddAnimation("open", 0.7f);
    open.Scale("star", Scales({{0, 0}, {0.45f, 1.25f}, {0.7f, 1}}));
    open.Rotate("star", {{0, -180}, {0.45f, 0}});
    // Fires as the star reaches its largest size and finishes its half turn, both at 0.45. The
    // name must match the event added above.
    open.Event(0.45f, "value");
  }
  {
    engine::AnimationBuilder idle = b.AddAnimation("idle", 1.0f);
    // Starts and ends at scale 1, where "open" leaves the star, so it follows on and repeats
    // without a jump.
    idle.Scale("star", Scales({{0, 1}, {0.5f, 1.08f}, {1.0f, 1}}));
  }
  {
    engine::AnimationBuilder back = b.AddAnimation("back", 0.35f);
    back.Scale("star", Scales({{0, 1}, {0.12f, 1.15f}, {0.35f, 0}}));
  }
  engine::SkeletonDataResult built = b.Build();
  if (!built) {
    art.error = "the award star's skeleton does not build: " + built.error;
    return art;
  }
  art.skeleton = built.data;
  return art;
}

ProgressSkeleton MakeRankUpArt() {
  ProgressSkeleton art;
  art.atlas = std::make_shared<engine::SpriteAtlas>("progress_rankup");
  art.atlas->Add(engine::Sprite::Create(PaintStar(320, {0.96f, 0.45f, 0.7f, 1}, {1, 0.92f, 0.55f, 1}), {},
                                        {0.5f, 0.5f}, 100.0f, "burst"));
  art.atlas->Add(engine::Sprite::Create(PaintStar(128, {1.0f, 0.82f, 0.3f, 1}, {1, 1, 1, 1}), {},
                                        {0.5f, 0.5f}, 100.0f, "spark"));
  engine::SkeletonBuilder b;
  b.AddBone("root");
  b.AddBone("burst", "root", {.y = 120});
  b.AddBone("sparkL", "root", {.x = -260, .y = 200});
  b.AddBone("sparkR", "root", {.x = 260, .y = 200});
  b.AddSlot("burst", "burst", engine::Color::White(), "burst");
  b.AddRegion("burst", Region("burst", 420, 420));
  // Both sparks draw the same picture, but each has its own bone and slot so they can be timed
  // apart.
  b.AddSlot("sparkL", "sparkL", engine::Color::White(), "spark");
  b.AddRegion("sparkL", Region("spark", 120, 120));
  b.AddSlot("sparkR", "sparkR", engine::Color::White(), "spark");
  b.AddRegion("sparkR", Region("spark", 120, 120));
  b.AddEvent({.name = "status"});
  {
    engine::AnimationBuilder open = b.AddAnimation("open", 1.0f);
    open.Scale("burst", Scales({{0, 0}, {0.55f, 1.2f}, {0.8f, 1}}));
    open.Rotate("burst", {{0, -90}, {0.55f, 0}});
    // The second zero key holds the spark hidden until 0.4; without it the spark would start
    // growing at once. The right one follows 0.1 later.
    open.Scale("sparkL", Scales({{0, 0}, {0.4f, 0}, {0.7f, 1.2f}, {1.0f, 1}}));
    open.Scale("sparkR", Scales({{0, 0}, {0.5f, 0}, {0.8f, 1.2f}, {1.0f, 1}}));
    open.Event(0.6f, "status");
  }
  {
    engine::AnimationBuilder idle = b.AddAnimation("idle", 1.6f);
    idle.Rotate("burst", {{0, 0}, {0.8f, 8}, {1.6f, 0}});
    // The sparks pulse in turn: at 0.8 the left is smallest and the right at full size.
    idle.Scale("sparkL", Scales({{0, 1}, {0.8f, 0.8f}, {1.6f, 1}}));
    idle.Scale("sparkR", Scales({{0, 0.8f}, {0.8f, 1}, {1.6f, 0.8f}}));
  }
  engine::SkeletonDataResult built = b.Build();
  if (!built) {
    art.error = "the rank-up skeleton does not build: " + built.error;
    return art;
  }
  art.skeleton = built.data;
  return art;
}

}  // namespace game
