// Hot paths of the UI: finding what lies under a tap, and drawing a screen of UI on the software device.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

// Builds UI hierarchies in a scene and times two paths over them: finding the elements under a
// pointer position, and rendering whole frames on a headless device. Both benchmarks start from
// the same canvas root and hang elements off it at fixed rectangles. All building is done before
// the timed loops, and the hit test also updates the canvases once beforehand, so its loop times
// the raycast alone.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct UiScreen {
  Scene scene;
  RectTransform* root = nullptr;
  GraphicRaycaster* raycaster = nullptr;

  UiScreen() {
    GameObject& go = scene.CreateGameObject("Canvas");
    root = &go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    go.AddComponent<CanvasScaler>();
    raycaster = &go.AddComponent<GraphicRaycaster>();
  }
  RectTransform& Add(const std::string& name, Rect r, RectTransform& parent) {
    GameObject& go = scene.CreateGameObject(name, &parent.transform());
    RectTransform& rt = go.AddComponent<RectTransform>();
    // With both anchors and the pivot at (0, 0), the size delta is the element's full size and the
    // anchored position is its offset from the parent's corner. The rectangle {10, 90, 500, 80}
    // thus spans 10 to 510 and 90 to 170 inside the parent.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.min());
    return rt;
  }
};

// 200 images on a 1080 x 1920 canvas: 20 panels of 10 rows, so the walk goes through nesting as the
// game's screens do; the tap lands where several overlap.
void BM_RaycastThrough200Elements(benchmark::State& state) {
  UiScreen screen;
  for (int p = 0; p < 20; ++p) {
    // Panels are 600 x 900 but start only 200 and 300 apart, so neighbours overlap. Panel 5 starts
    // at (200, 300) and reaches (800, 1200), which takes in the point (700, 1000).
    Image& panel = screen.Add("panel" + std::to_string(p), {static_cast<float>(p % 4) * 200, static_cast<float>(p / 4) * 300, 600, 900},
                              *screen.root)
                       .gameObject()
                       .AddComponent<Image>();
    // Nine rows and the panel itself make ten images, so 20 panels give 200. The last row ends at
    // 8 * 90 + 80 = 800, within the panel's height of 900.
    for (int i = 0; i < 9; ++i) {
      screen.Add("row" + std::to_string(i), {10, static_cast<float>(i) * 90, 500, 80}, panel.rectTransform())
          .gameObject()
          .AddComponent<Image>();
    }
  }
  UiRenderer ui(screen.scene);
  ui.UpdateCanvases(1080, 1920);
  PointerEventData e;
  e.position = {700, 1000};
  size_t hits = 0;
  for (auto _ : state) {
    auto results = GraphicRaycaster::RaycastAll(screen.scene, e);
    hits = results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastThrough200Elements)->Unit(benchmark::kMicrosecond);

// A 1080 x 1920 frame on the software device with 25 sprite images and 25 labels.
void BM_Draw50ElementsPortraitFrame(benchmark::State& state) {
  auto device = RenderDevice::CreateHeadless(1080, 1920);
  if (!device) {
    state.SkipWithError("no headless device");
    return;
  }
  auto font = UiFont::LoadFile(kFontPath);
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  UiScreen screen;
  // The UI renderer is constructed with the render system because the timed loop calls only
  // RenderFrame and Present, never the UI renderer itself.
  RenderSystem system(screen.scene, *device);
  UiRenderer ui(screen.scene, system);
  auto texture = Texture::Create(128, 128, {200, 120, 180, 255});
  auto sprite = Sprite::Create(texture);
  for (int i = 0; i < 25; ++i) {
    // Five columns and five rows that stay on the screen: the last card ends at 4 * 210 + 15 + 200
    // = 1055 of 1080, and the last label at 1540 + 270 + 60 = 1870 of 1920.
    const float x = static_cast<float>(i % 5) * 210 + 15, y = static_cast<float>(i / 5) * 380 + 20;
    Image& image = screen.Add("card" + std::to_string(i), {x, y, 200, 260}, *screen.root).gameObject().AddComponent<Image>();
    image.sprite = sprite;
    Text& label = screen.Add("label" + std::to_string(i), {x, y + 270, 200, 60}, *screen.root).gameObject().AddComponent<Text>();
    label.font = font;
    label.fontSize = 36;
    label.alignment = TextAnchor::MiddleCenter;
    label.text = "Dress " + std::to_string(i);
  }
  for (auto _ : state) {
    system.RenderFrame();
    device->Present();
  }
  state.counters["quads"] = static_cast<double>(ui.lastQuadCount());
}
BENCHMARK(BM_Draw50ElementsPortraitFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
