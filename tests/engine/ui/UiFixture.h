#pragma once
// A scene with one overlay canvas on a small software screen, and helpers to add UI objects to it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

inline ::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 3) {
  const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << " +-" << tolerance;
}

constexpr Color32 kBlack32{0, 0, 0, 255}, kRed32{255, 0, 0, 255}, kGreen32{0, 255, 0, 255},
    kBlue32{0, 0, 255, 255}, kWhite32{255, 255, 255, 255};

class UiFixture : public ::testing::Test {
 protected:
  /// Screen pixels; the canvas has no scaler, so one canvas unit is one pixel.
  static constexpr int kWidth = 200, kHeight = 200;

  void SetUp() override {
    device = RenderDevice::CreateHeadless(kWidth, kHeight);
    ASSERT_TRUE(device);
    renderSystem = std::make_unique<RenderSystem>(scene, *device);
    ui = std::make_unique<UiRenderer>(scene, *renderSystem);
    GameObject& root = scene.CreateGameObject("Canvas");
    canvasRect = &root.AddComponent<RectTransform>();
    canvas = &root.AddComponent<Canvas>();
    raycaster = &root.AddComponent<GraphicRaycaster>();
    ui->UpdateCanvases(kWidth, kHeight);
  }
  void TearDown() override {
    ui.reset();
    scene.Clear();
  }

  /// A rectangle under `parent` (the canvas when null) with anchors at its parent's bottom-left, so
  /// `position` is its bottom-left corner in the parent's units.
  RectTransform& AddRect(const std::string& name, Rect r, RectTransform* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent ? &parent->transform() : &canvasRect->transform());
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.min());
    return rt;
  }
  Image& AddImage(const std::string& name, Rect r, Color color, RectTransform* parent = nullptr) {
    Image& image = AddRect(name, r, parent).gameObject().AddComponent<Image>();
    image.color = color;
    return image;
  }
  /// Screen pixels: (0, 0) is the bottom-left corner.
  PointerEventData PointerAt(Vec2 screen) {
    PointerEventData e;
    e.position = screen;
    e.pressPosition = screen;
    return e;
  }
  std::shared_ptr<Texture> Frame() {
    renderSystem->RenderFrame();
    return device->ReadPixels();
  }
  /// Pixel of a frame at screen coordinates (origin bottom-left, like pointer positions).
  static Color32 At(const Texture& frame, int x, int y) { return frame.GetPixel32(x, y); }

  Scene scene;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderSystem> renderSystem;
  std::unique_ptr<UiRenderer> ui;
  RectTransform* canvasRect = nullptr;
  Canvas* canvas = nullptr;
  GraphicRaycaster* raycaster = nullptr;
};

}  // namespace engine
