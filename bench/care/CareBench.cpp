// The care game's hot paths: one brush or shower stroke on the face mask and one polish stroke on a
// nail's reveal mask, each with the upload of the changed picture to the headless device (and, for the
// nail, the composing of its picture through the mask that the renderer does when it draws); and a
// tool's hit test against a hundred bad things.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "care/BadOnFace.h"
#include "care/FaceMask.h"
#include "care/NailParts.h"
#include "care/SomethingBadOnFaceList.h"
#include "care/ToolsBase.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareTextureCache.h"
#include "engine/render/TextureUploadCache.h"
#include "engine/runtime/Engine.h"
#include "foundation/bus/EventBus.h"

namespace {

using namespace game;

/// A logic-only engine for the scene objects, and a headless device for the uploads.
struct World {
  World() {
    EventBus::ResetForTests();
    EventBus::Subscribe(&list);
    EventBus::Subscribe(&current);
    device = engine::RenderDevice::CreateHeadless(1080, 1920);
  }
  ~World() { EventBus::ResetForTests(); }
  engine::Engine engine{engine::EngineOptions{1080, 1920, false, true}};
  std::unique_ptr<engine::RenderDevice> device;
  SomethingBadOnFaceList list;
  CurrentSomethingBadOnFace current;
};

/// The sample kits' mask: 200 x 230 pixels, an ellipse, shown 4 units wide on the doll's face.
std::shared_ptr<engine::Sprite> MaskPicture() {
  auto texture = engine::Texture::Create(200, 230, {160, 220, 160, 0});
  for (int y = 0; y < 230; ++y) {
    for (int x = 0; x < 200; ++x) {
      const float dx = (x - 100) / 96.0f, dy = (y - 115) / 112.0f;
      if (dx * dx + dy * dy <= 1) texture->SetPixel32(x, y, {160, 220, 160, 224});
    }
  }
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 50.0f, "mask");
}

/// Arguments: brush 1: a brush stroke; 0: a shower stroke on a painted mask; 2: the picture's upload
/// alone. headless 0: sent to the SDL renderer (a window's path); 1: into the snapshot the headless
/// device draws from. whole 1: the stroke's change sent as a whole-picture change (as before strokes
/// sent only their square), the reference for 0.
void BM_FaceMaskStroke(benchmark::State& state) {
  World w;
  engine::GameObject& go = w.engine.scene().CreateGameObject("mask");
  go.SetActive(false);
  auto& renderer = go.AddComponent<engine::SpriteRenderer>();
  Mask& mask = go.AddComponent<Mask>();
  mask.spriteRenderer = &renderer;
  ColoringRawImage& surface = go.AddComponent<ColoringRawImage>();
  surface.maskSprite = &renderer;
  go.SetActive(true);
  mask.SetSprite(MaskPicture(), 50.0f);
  const bool paint = state.range(0) == 1;
  const bool headless = state.range(1) == 1;
  const bool whole = state.range(2) == 1;
  engine::TextureUploadCache& uploads = w.device->Uploads();
  auto snapshots = std::make_shared<engine::SoftwareTextureCache>();
  auto send = [&] {
    if (headless) {
      benchmark::DoNotOptimize(snapshots->Lookup(*mask.Picture()));
    } else {
      benchmark::DoNotOptimize(uploads.Get(*mask.Picture()));
    }
  };
  send();
  if (state.range(0) == 2) {
    // The upload alone: the whole picture sent again after a change.
    for (auto _ : state) {
      mask.Picture()->Apply();
      send();
    }
    return;
  }
  if (!paint) {
    // The shower's strokes wash a mask painted all over.
    for (float y = -2.2f; y <= 2.2f; y += 0.2f) {
      for (float x = -2; x <= 2; x += 0.2f) surface.ToVisibleState({x, y});
    }
    send();
  }
  float x = -1.5f, y = -1.8f, step = 0.05f;
  int64_t changed = 0;
  for (auto _ : state) {
    const uint64_t before = mask.Picture()->Version();
    if (paint) {
      surface.ToVisibleState({x, y});
    } else {
      surface.ToDefaultState({x, y});
    }
    if (whole && mask.Picture()->Version() != before) mask.Picture()->Apply();
    send();
    state.PauseTiming();
    changed += mask.Picture()->Version() != before ? 1 : 0;
    // Put back out of the timing what the stroke changed, so every timed stroke has pixels to change:
    // the brush's disc washed off again (the mask is never painted enough to go), the shower's painted.
    if (paint) {
      surface.ToDefaultState({x, y});
    } else {
      surface.ToVisibleState({x, y});
    }
    send();
    state.ResumeTiming();
    x += step;
    if (x > 1.5f || x < -1.5f) {
      step = -step;
      y = y > 1.8f ? -1.8f : y + 0.1f;
    }
  }
  state.counters["changedStrokes"] =
      benchmark::Counter(static_cast<double>(changed) / std::max<int64_t>(state.iterations(), 1));
  state.counters["painted"] = mask.CountActivePixels();
}
BENCHMARK(BM_FaceMaskStroke)
    ->ArgNames({"brush", "headless", "whole"})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_NailPolishStroke(benchmark::State& state) {
  World w;
  engine::GameObject& go = w.engine.scene().CreateGameObject("nail");
  go.SetActive(false);
  auto& renderer = go.AddComponent<engine::SpriteRenderer>();
  Nail& nail = go.AddComponent<Nail>();
  nail.spriteRenderer = &renderer;
  go.SetActive(true);
  auto picture = engine::Texture::Create(48, 64, {240, 90, 150, 255});
  nail.SetNailSprite(engine::Sprite::Create(picture, {}, {0.5f, 0.5f}, 100.0f, "nail"));
  nail.fullPaintThreshold = 2;  // never done: every stroke is timed on a nail still being painted
  engine::TextureUploadCache& uploads = w.device->Uploads();
  engine::RevealMaskCache composed;
  float x = -0.24f, y = -0.32f;
  for (auto _ : state) {
    nail.OnInteract({x, y});
    std::shared_ptr<engine::Texture> shown = composed.Get(*renderer.sprite, *nail.RevealMask(), engine::MaskChannel::Red);
    benchmark::DoNotOptimize(uploads.Get(*shown));
    x += 0.02f;
    if (x > 0.24f) {
      x = -0.24f;
      y = y > 0.32f ? -0.32f : y + 0.02f;
      // A fresh nail once this one is covered, so strokes keep finding pixels to paint.
      if (y <= -0.32f) {
        state.PauseTiming();
        nail.SetNailSprite(renderer.sprite);
        state.ResumeTiming();
      }
    }
  }
}
BENCHMARK(BM_NailPolishStroke)->Unit(benchmark::kMicrosecond);

class Meeter final : public ICurrentSelectedTool {
 public:
  engine::Ref<ToolsActive> LastToolDragging() const override { return {}; }
  void SetLastToolDragging(engine::Ref<ToolsActive>) override {}
  engine::Ref<FaceCareToolOnTable> LastPickedToolOnTable() const override { return {}; }
  void SetLastPickedToolOnTable(engine::Ref<FaceCareToolOnTable>) override {}
  void OnMeetSomethingBad(IBadOnFace*) override { ++met; }
  long met = 0;
};

/// One point test against 100 acne spots (range 0: the point misses them all, so all are tested;
/// 1: it is on the last one) and one box test over them all (range 2).
void BM_HitTestAgainstHundredBadThings(benchmark::State& state) {
  World w;
  Meeter meeter;
  EventBus::Subscribe(&meeter);
  FounderBadEntity finder;
  auto texture = engine::Texture::Create(20, 20, {255, 255, 255, 255});
  auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "spot");
  for (int i = 0; i < 100; ++i) {
    engine::GameObject& go = w.engine.scene().CreateGameObject("spot");
    go.transform().SetPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
    go.SetActive(false);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    Acne& acne = go.AddComponent<Acne>();
    acne.spriteRenderer = &r;
    acne.boxAreaSize = {0.1f, 0.1f};
    go.SetActive(true);
  }
  w.engine.Tick(1.0 / 60);
  w.list.SetAgainst(BadType::Acne);
  const engine::Vec2 miss{-5, -5}, last{9, 9};
  const engine::Bounds box{{4.5f, 4.5f, 0}, {6, 6, 0}};
  for (auto _ : state) {
    if (state.range(0) == 2) {
      finder.OnDrag(box);
    } else {
      finder.OnDrag(state.range(0) == 0 ? miss : last);
    }
  }
  state.counters["met"] = static_cast<double>(meeter.met);
}
BENCHMARK(BM_HitTestAgainstHundredBadThings)->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
