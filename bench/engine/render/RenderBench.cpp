// Frame costs of the software back end: a full portrait frame of sprites and labels, and the off-screen
// doll picture read back into a texture. The last argument picks who draws: the device's own loops (0)
// or SDL's software renderer alone (1), for comparison in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextRasterizer.h"

namespace engine {
namespace {

// Deterministic numbers so every run draws the same frame.
struct Lcg {
  // Every new generator starts here, so equal sequences of calls give equal scenes. One extra draw
  // shifts every number after it.
  uint32_t state = 12345;
  // Unsigned overflow wraps modulo 2^32, which the recurrence relies on.
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  // Dropping the low 8 bits leaves 24, which a float holds exactly, and 16777216 is 2^24, so the
  // fraction stays below 1. With 8388608 left after the shift, Range(0, 360) gives 180.
  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }
};

std::shared_ptr<Texture> SoftDisc(int size, Color32 color) {
  auto texture = Texture::Create(size, size, {0, 0, 0, 0});
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measures from the pixel's centre, hence the half. At size 64 the radius is 32 and pixel
      // (0, 0) lies at (-31.5, -31.5), whose squared distance 1984.5 exceeds 1024, so it stays
      // transparent.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) texture->SetPixel32(x, y, color);
    }
  }
  return texture;
}

// Two pairs of parallel lists: sprites with params, and labels with labelPositions. Submit walks
// each pair by one index, so both lists of a pair must grow together.
struct Scene {
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::vector<SpriteDrawParams> params;
  std::vector<std::shared_ptr<Texture>> labels;
  std::vector<Vec3> labelPositions;
};

// 300 sprites of 64..256 px (a mix of opaque and alpha-edged pictures, some tinted half transparent,
// `rotated` turns every third one) and 50 label or icon quads.
Scene MakeScene(const CameraMath& camera, bool rotated, int spriteCount, Font* font, TextRasterizer* text) {
  Scene scene;
  Lcg rng;
  std::vector<std::shared_ptr<Texture>> textures;
  for (int size : {64, 96, 128, 192, 256}) {
    textures.push_back(SoftDisc(size, {230, 120, 160, 255}));
    textures.push_back(Texture::Create(size, size, {90, 160, 220, 255}));
  }
  const Rect view = camera.ViewRect();
  for (int i = 0; i < spriteCount; ++i) {
    // The ten textures alternate disc and opaque square, so an even index picks a disc. Passing
    // the camera's pixels per unit keeps a picture pixel the size of a screen pixel.
    auto sprite = Sprite::Create(textures[rng.Next() % textures.size()], {}, {0.5f, 0.5f}, camera.PixelsPerUnit());
    SpriteDrawParams params;
    // Braced initialisation evaluates from left to right, so x takes the first random number and y
    // the second with any compiler.
    const Vec3 position{rng.Range(view.xMin(), view.xMax()), rng.Range(view.yMin(), view.yMax()), 0};
    // The angle is drawn only for sprites that turn. That uses up an extra number, so the rotated
    // scene also has other positions and pictures from sprite 1 on.
    const float angle = rotated && i % 3 == 0 ? rng.Range(0, 360) : 0.0f;
    params.world = Mat4::TRS(position, {0, 0, angle}, Vec3::One());
    params.tint = i % 4 == 0 ? Color(1, 1, 1, 0.6f) : Color::White();
    params.key.order = i % 7;
    scene.sprites.push_back(sprite);
    scene.params.push_back(params);
  }
  for (int i = 0; i < 50; ++i) {
    std::shared_ptr<Texture> label;
    // Text goes on the even labels only. Without a font every label is a plain 96 by 96 square and
    // text is never touched, so both pointers may be null together.
    if (font && i % 2 == 0) {
      TextStyle style;
      style.wrapWidth = 300;
      style.horizontal = HorizontalAlign::Center;
      label = text->Rasterize(*font, "Level " + std::to_string(i) + " reward", style);
    } else {
      label = Texture::Create(96, 96, {250, 220, 90, 255});
    }
    scene.labels.push_back(label);
    scene.labelPositions.push_back({rng.Range(view.xMin(), view.xMax()), rng.Range(view.yMin(), view.yMax()), 0});
  }
  return scene;
}

void Submit(const Scene& scene, const CameraMath& camera, DrawList& list) {
  // The list is reused from frame to frame, so it must be emptied before it is filled again.
  list.Clear();
  for (size_t i = 0; i < scene.sprites.size(); ++i) list.AddSprite(*scene.sprites[i], scene.params[i]);
  const float ppu = camera.PixelsPerUnit();
  for (size_t i = 0; i < scene.labels.size(); ++i) {
    const auto& label = scene.labels[i];
    const Vec3 p = scene.labelPositions[i];
    // Half the label's size converted from pixels to world units: a 96 pixel square at 100 pixels
    // per unit reaches 0.48 to each side of its centre.
    const float hw = label->Width() * 0.5f / ppu, hh = label->Height() * 0.5f / ppu;
    const std::array<Vec3, 4> corners = {Vec3{p.x - hw, p.y - hh, 0}, Vec3{p.x + hw, p.y - hh, 0},
                                         Vec3{p.x + hw, p.y + hh, 0}, Vec3{p.x - hw, p.y + hh, 0}};
    const Color white = Color::White();
    list.AddQuad(label, {0, 0}, {1, 1}, corners, {white, white, white, white}, BlendMode::Alpha, {0, 10, 0});
  }
}

HeadlessDrawing DrawingOf(int64_t arg) { return arg != 0 ? HeadlessDrawing::Sdl : HeadlessDrawing::Own; }
const char* DrawingName(int64_t arg) { return arg != 0 ? ", SDL drawing" : ", own drawing"; }

void BM_PortraitFrame(benchmark::State& state) {
  auto device = RenderDevice::CreateHeadless(1080, 1920, DrawingOf(state.range(1)));
  CameraMath camera;
  camera.orthographicSize = 9.6f;
  camera.pixelWidth = 1080;
  camera.pixelHeight = 1920;
  auto font = Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40);
  TextRasterizer text;
  // Pictures and labels are made once, outside the timing. Each iteration then rebuilds the draw
  // list, draws it and presents.
  const Scene scene = MakeScene(camera, state.range(0) != 0, 300, font.get(), &text);
  DrawList list;
  for (auto _ : state) {
    Submit(scene, camera, list);
    device->Clear(Color(0.9f, 0.85f, 0.95f));
    list.Draw(*device, camera);
    device->Present();
  }
  state.SetLabel(std::string(state.range(0) ? "every third sprite rotated" : "axis-aligned") +
                 DrawingName(state.range(1)));
}
BENCHMARK(BM_PortraitFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// 200 alpha-edged sprites with bilinear filtering drawn upright at another size than their pictures, as
// a carousel shows its dolls: the first argument is the scale in percent (87: shrunk like the side dolls,
// 150: enlarged), the second who draws.
void BM_ScaledSprites(benchmark::State& state) {
  auto device = RenderDevice::CreateHeadless(1080, 1920, DrawingOf(state.range(1)));
  const float scale = static_cast<float>(state.range(0)) / 100.0f;
  std::vector<std::shared_ptr<Texture>> textures;
  for (int size : {48, 96, 160}) textures.push_back(SoftDisc(size, {230, 120, 160, 255}));
  struct Placed {
    Texture* texture;
    Rect box;
    Color tint;
  };
  // Holds bare texture pointers, kept valid by the textures list above, which lives as long as
  // this function.
  std::vector<Placed> placed;
  Lcg rng;
  for (int i = 0; i < 200; ++i) {
    Texture* texture = textures[rng.Next() % textures.size()].get();
    // Rounding gives whole-pixel boxes: at 87 percent a 48 pixel disc becomes 42 (from 41.76), at
    // 150 percent 72.
    const float w = std::round(texture->Width() * scale), h = std::round(texture->Height() * scale);
    // The upper limits leave room for the box, so each one lies wholly inside the 1080 by 1920
    // frame.
    placed.push_back({texture, {std::round(rng.Range(0, 1080 - w)), std::round(rng.Range(0, 1920 - h)), w, h},
                      i % 4 == 0 ? Color(1, 1, 1, 0.6f) : Color::White()});
  }
  for (auto _ : state) {
    device->Clear(Color(0.9f, 0.85f, 0.95f));
    // Goes straight to the device, so no draw list work is included in the time.
    for (const Placed& p : placed) device->DrawQuad(Quad::Rectangle(p.box, p.texture, p.tint));
    device->Present();
  }
  state.SetLabel(std::to_string(state.range(0)) + "% size" + DrawingName(state.range(1)));
}
BENCHMARK(BM_ScaledSprites)->ArgsProduct({{87, 150}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_OffscreenPictureReadBack(benchmark::State& state) {
  auto device = RenderDevice::CreateHeadless(1080, 1920, DrawingOf(state.range(1)));
  CameraMath camera;
  camera.orthographicSize = 5.12f;
  camera.pixelWidth = 1024;
  camera.pixelHeight = 1024;
  // With a count of 0 the 50 icon squares still remain, so that run shows the clear, the few quads
  // and the read back without sprites.
  const Scene scene = MakeScene(camera, false, static_cast<int>(state.range(0)), nullptr, nullptr);
  DrawList list;
  auto target = device->CreateRenderTarget(1024, 1024);
  for (auto _ : state) {
    // Made anew in each iteration, and it has to last until after ReadPixels so that clearing,
    // drawing and reading all concern the off-screen target.
    ScopedRenderTarget scope(*device, *target);
    device->Clear(Color::Clear());
    Submit(scene, camera, list);
    list.Draw(*device, camera);
    auto picture = device->ReadPixels();
    benchmark::DoNotOptimize(picture->Data().data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " sprites, 1024x1024 read back" + DrawingName(state.range(1)));
}
BENCHMARK(BM_OffscreenPictureReadBack)->ArgsProduct({{0, 40}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
