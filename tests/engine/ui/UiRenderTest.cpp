/*
 * Draws small UI trees and checks single pixels of the result, so geometry, clipping, tint, alpha
 * and draw order are tested through the picture itself. Most tests add rectangles to the fixture's
 * canvas, call Frame() and sample points with At(), where y counts upwards from the bottom. A
 * frame is a picture of one moment, so a test that changes a component draws again before its next
 * check. Sample points sit a few units to either side of an expected edge, which pins the edge
 * without depending on its exact pixel. The scaler test needs another screen size and so renders
 * through its own device.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The text test loads this file from the machine it runs on; if loading fails, the test stops with
// the loader's error.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using UiRender = UiFixture;

TEST_F(UiRender, ImageFillsItsRectangleAndLaterSiblingsDrawOnTop) {
  // Rectangles are x, y, width, height: the back one covers x 20 to 120 and y 20 to 80, the front
  // one x 60 to 160 and y 40 to 100. Only the sample at (100, 60) lies in both, so it alone tells
  // the draw order.
  AddImage("back", {20, 20, 100, 60}, Color::Red());
  AddImage("front", {60, 40, 100, 60}, Color::Blue());
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 25, 25), kRed32));
  EXPECT_TRUE(NearColor(At(*frame, 100, 60), kBlue32)) << "the later sibling covers the overlap";
  EXPECT_TRUE(NearColor(At(*frame, 150, 90), kBlue32));
  EXPECT_TRUE(NearColor(At(*frame, 15, 25), kBlack32)) << "left of the rectangle";
  EXPECT_TRUE(NearColor(At(*frame, 25, 85), kBlack32)) << "above the back rectangle";
  EXPECT_TRUE(NearColor(At(*frame, 165, 90), kBlack32)) << "right of the front rectangle";
}

TEST_F(UiRender, SpriteIsDrawnWithItsTextureTintedByTheColour) {
  // The two texels stretch over 100 units, so the white one covers x 0 to 50 and the green one x
  // 50 to 100. The samples at 20 and 80 are well inside one texel each.
  auto texture = Texture::Create(2, 1, {255, 255, 255, 255});
  texture->SetPixel32(1, 0, {0, 255, 0, 255});  // right half green
  texture->SetFilter(FilterMode::Point);
  Image& image = AddImage("sprite", {0, 0, 100, 50}, Color::White());
  image.sprite = Sprite::Create(texture);
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 20, 25), kWhite32));
  EXPECT_TRUE(NearColor(At(*frame, 80, 25), kGreen32));
  // The tint multiplies channel by channel: white (1,1,1) becomes (1,0,0), and green (0,1,0)
  // becomes (0,0,0), which looks the same as the background.
  image.color = Color{1, 0, 0, 1};
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 20, 25), kRed32));
  EXPECT_TRUE(NearColor(At(*frame, 80, 25), kBlack32)) << "green times red";
}

TEST_F(UiRender, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
  // 30 x 30 sprite: a 10-pixel red border around a blue middle.
  auto texture = Texture::Create(30, 30, {255, 0, 0, 255});
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) texture->SetPixel32(x, y, {0, 0, 255, 255});
  }
  texture->SetFilter(FilterMode::Point);
  auto sprite = Sprite::Create(texture);
  // The borders are in sprite pixels and keep that size on the panel. The panel covers x 20 to 180
  // and y 20 to 120, so the blue middle runs from 30 to 170 and from 30 to 110; (165, 105) is just
  // inside its far corner.
  sprite->SetBorder({10, 10, 10, 10});
  Image& image = AddImage("panel", {20, 20, 160, 100}, Color::White());
  image.sprite = sprite;
  image.type = ImageType::Sliced;
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 25, 70), kRed32)) << "left border stays 10 wide";
  EXPECT_TRUE(NearColor(At(*frame, 175, 70), kRed32)) << "right border";
  EXPECT_TRUE(NearColor(At(*frame, 100, 25), kRed32)) << "bottom border";
  EXPECT_TRUE(NearColor(At(*frame, 100, 115), kRed32)) << "top border";
  EXPECT_TRUE(NearColor(At(*frame, 35, 70), kBlue32)) << "the middle starts 10 in";
  EXPECT_TRUE(NearColor(At(*frame, 165, 105), kBlue32));
  // A simple image of the same sprite would scale the border instead.
  image.type = ImageType::Simple;
  frame = Frame();
  // Scaled as a whole, the red border takes a third of the width, about 53 of 160 units, so x = 35
  // is now red where the sliced image was blue.
  EXPECT_TRUE(NearColor(At(*frame, 35, 70), kRed32));
}

TEST_F(UiRender, FilledImagesShowTheirFillAmountFromTheOrigin) {
  Image& image = AddImage("fill", {0, 0, 100, 100}, Color::Green());
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Horizontal;
  // 0.3 of 100 units puts the edge at x = 30, between the samples at 25 and 35.
  image.fillAmount = 0.3f;
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 25, 50), kGreen32));
  EXPECT_TRUE(NearColor(At(*frame, 35, 50), kBlack32));

  // fillOrigin is a plain int whose enum goes with the fill method, so the two must be changed
  // together, as they are again for Radial360 below. From the right, 0.3 covers x 70 to 100.
  image.fillOrigin = static_cast<int>(OriginHorizontal::Right);
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 75, 50), kGreen32));
  EXPECT_TRUE(NearColor(At(*frame, 65, 50), kBlack32));

  // A quarter of a clockwise sweep from the top covers the top-right quadrant only.
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = static_cast<int>(Origin360::Top);
  image.fillClockwise = true;
  image.fillAmount = 0.25f;
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 75, 75), kGreen32));
  EXPECT_TRUE(NearColor(At(*frame, 25, 75), kBlack32));
  EXPECT_TRUE(NearColor(At(*frame, 75, 25), kBlack32));
  // An eighth: the triangle between twelve and half past one.
  image.fillAmount = 0.125f;
  // 0.125 of 360 degrees is 45. Seen from the centre (50, 50), the sample (60, 90) lies about 14
  // degrees clockwise of the top and (90, 60) about 76 degrees, one on each side of the limit.
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 60, 90), kGreen32)) << "near the top, right of centre";
  EXPECT_TRUE(NearColor(At(*frame, 90, 60), kBlack32)) << "past the 45-degree line";
  // Three quarters leave the top-left quadrant empty.
  image.fillAmount = 0.75f;
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 25, 25), kGreen32));
  EXPECT_TRUE(NearColor(At(*frame, 25, 75), kBlack32));
}

TEST_F(UiRender, RawImageDrawsItsTexture) {
  auto& raw = AddRect("raw", {100, 100, 50, 50}).gameObject().AddComponent<RawImage>();
  raw.texture = Texture::Create(4, 4, {0, 0, 255, 255});
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 125, 125), kBlue32));
  // The component still refers to the texture after Destroy(), so the next frame tests a reference
  // to a dead texture, not an empty field.
  raw.texture->Destroy();
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 125, 125), kBlack32)) << "a destroyed texture draws nothing";
}

TEST_F(UiRender, TextInksInsideItsRectangleInItsColourAndAlignment) {
  std::string error;
  auto font = UiFont::LoadFile(kFontPath, &error);
  ASSERT_TRUE(font) << error;
  Text& text = AddRect("label", {20, 100, 160, 60}).gameObject().AddComponent<Text>();
  text.font = font;
  text.fontSize = 30;
  text.text = "Salon";
  text.color = Color::Green();
  text.alignment = TextAnchor::UpperLeft;

  // Finds the bounding box of the ink by scanning the whole frame. The limits start inverted, so
  // the first ink pixel sets all four. Width and height are last minus first, one less than the
  // number of pixels covered. Without any ink the width comes out hugely negative, which the first
  // assertion on it catches.
  auto inkBox = [&](const Texture& frame) {
    Rect box{1e9f, 1e9f, 0, 0};
    float x1 = -1, y1 = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Color32 c = At(frame, x, y);
        // Pixels less than half green count as background, so faint glyph edges do not widen the
        // box.
        if (c.g < 128) continue;
        EXPECT_LT(c.r, 40) << "ink is green";
        box.x = std::min(box.x, static_cast<float>(x));
        box.y = std::min(box.y, static_cast<float>(y));
        x1 = std::max(x1, static_cast<float>(x));
        y1 = std::max(y1, static_cast<float>(y));
      }
    }
    box.width = x1 - box.x;
    box.height = y1 - box.y;
    return box;
  };
  const Rect upperLeft = inkBox(*Frame());
  // The label covers x 20 to 180 and y 100 to 160; the limits below are those edges plus some room
  // for the glyphs' own margins. This check is fatal because the height of this box is the
  // one-line measure for the wrapping test.
  ASSERT_GT(upperLeft.width, 40);
  EXPECT_GE(upperLeft.x, 20);
  EXPECT_LT(upperLeft.x, 30) << "starts at the left edge";
  EXPECT_LE(upperLeft.yMax(), 160);
  EXPECT_GT(upperLeft.yMax(), 140) << "hangs from the top edge";

  text.alignment = TextAnchor::LowerRight;
  const Rect lowerRight = inkBox(*Frame());
  EXPECT_LE(lowerRight.xMax(), 180);
  EXPECT_GT(lowerRight.xMax(), 170) << "ends at the right edge";
  EXPECT_GE(lowerRight.y, 100);
  EXPECT_LT(lowerRight.y, 115) << "sits on the bottom edge";

  text.text = "Salon salon salon salon";  // wraps inside 160 units
  text.alignment = TextAnchor::UpperLeft;
  const Rect wrapped = inkBox(*Frame());
  EXPECT_LE(wrapped.xMax(), 180);
  EXPECT_GT(wrapped.height, upperLeft.height * 1.5f) << "two lines";
}

TEST_F(UiRender, ScrollViewportClipsItsContent) {
  RectTransform& view = AddRect("viewport", {50, 50, 100, 100});
  view.gameObject().AddComponent<RectMask2D>();
  // Content taller than the viewport, hanging below and above it.
  Image& content = AddImage("content", {-20, -40, 140, 200}, Color::Red(), &view);
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.content = &content.rectTransform();
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 100, 100), kRed32));
  EXPECT_TRUE(NearColor(At(*frame, 52, 52), kRed32));
  // All three black samples lie within the content's own rectangle, so only the mask can keep red
  // away from them.
  EXPECT_TRUE(NearColor(At(*frame, 100, 40), kBlack32)) << "below the viewport";
  EXPECT_TRUE(NearColor(At(*frame, 40, 100), kBlack32)) << "left of the viewport";
  EXPECT_TRUE(NearColor(At(*frame, 100, 155), kBlack32)) << "above the viewport";
  // Something drawn after the viewport is no longer clipped.
  AddImage("after", {0, 0, 20, 20}, Color::Blue());
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 10, 10), kBlue32));
}

TEST_F(UiRender, CanvasGroupAlphaMultipliesDownTheTree) {
  RectTransform& outer = AddRect("outer", {0, 0, 200, 200});
  outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& inner = AddRect("inner", {0, 0, 200, 200}, &outer);
  inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  AddImage("halved", {0, 0, 50, 50}, Color::White(), &outer);
  AddImage("quartered", {100, 0, 50, 50}, Color::White(), &inner);
  auto frame = Frame();
  // Over black, white at alpha 0.5 gives 255 * 0.5, about 128, and under both groups 255 * 0.25,
  // about 64. The tolerance of 4 absorbs rounding.
  EXPECT_TRUE(NearColor(At(*frame, 25, 25), {128, 128, 128, 255}, 4));
  EXPECT_TRUE(NearColor(At(*frame, 125, 25), {64, 64, 64, 255}, 4));
  // This is the group added above, now changed: with the outer 0.5 ignored and its own alpha at 1,
  // the image must be fully white.
  auto& ignoring = inner.gameObject().GetOrAddComponent<CanvasGroup>();
  ignoring.ignoreParentGroups = true;
  ignoring.alpha = 1.0f;
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 125, 25), kWhite32)) << "a group that ignores its parents";
}

TEST_F(UiRender, ScalerMapsTheDesignResolutionOntoTheScreen) {
  // 108 x 192 is a tenth of the design size on both axes, so the expected factor is 0.1 whichever
  // axis the scaler goes by.
  auto small = RenderDevice::CreateHeadless(108, 192);
  ASSERT_TRUE(small);
  // The renderer refers to this system and the system to the device, so they are declared in this
  // order and destroyed in reverse.
  RenderSystem system(scene, *small);
  UiRenderer renderer(scene, system);
  canvas->gameObject().AddComponent<CanvasScaler>();  // 1080 x 1920 by default
  // Bottom-right quarter of the design screen.
  AddImage("quarter", {540, 0, 540, 960}, Color::Blue());
  system.RenderFrame();
  auto frame = small->ReadPixels();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.1f);
  // The canvas keeps its size in design units; only the scale changes. The quarter therefore lands
  // on pixels x 54 to 108 and y 0 to 96, and the black samples at x = 50 and y = 100 are just
  // outside.
  EXPECT_FLOAT_EQ(canvasRect->width(), 1080);
  EXPECT_TRUE(NearColor(frame->GetPixel32(80, 40), kBlue32));
  EXPECT_TRUE(NearColor(frame->GetPixel32(50, 40), kBlack32));
  EXPECT_TRUE(NearColor(frame->GetPixel32(80, 100), kBlack32));
}

TEST_F(UiRender, CameraCanvasDrawsWithItsCameraAndHidesWhenTheCameraIsOff) {
  GameObject& camObject = scene.CreateGameObject("camera");
  camObject.transform().SetLocalPosition({0, 0, -10});
  Camera& camera = camObject.AddComponent<Camera>();
  // The orthographic size is half the view height, so this camera at x = 0, y = 0 sees y from -5
  // to 5. The corner checks below expect the canvas to fill exactly that.
  camera.orthographicSize = 5;
  camera.backgroundColor = Color{0, 0, 0, 1};
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = &camera;
  AddImage("left half", {0, 0, 100, 200}, Color::Green());
  auto frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 50, 100), kGreen32));
  EXPECT_TRUE(NearColor(At(*frame, 150, 100), kBlack32));
  // The canvas sits in front of the camera: its world corners are in world units.
  const auto corners = canvasRect->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, -5, 1e-3f);
  EXPECT_NEAR(corners[2].y, 5, 1e-3f);
  camera.SetEnabled(false);
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 50, 100), kBlack32)) << "no camera, no canvas";
}

TEST_F(UiRender, NestedCanvasWithOverrideSortingDrawsAboveLaterSiblings) {
  RectTransform& popup = AddRect("popup", {0, 0, 200, 200});
  Canvas& nested = popup.gameObject().AddComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortingOrder = 5;
  AddImage("popup image", {0, 0, 100, 100}, Color::Red(), &popup);
  AddImage("later sibling", {50, 50, 100, 100}, Color::Blue());
  auto frame = Frame();
  // The point (75, 75) lies in both images. By tree order the blue one would win, so red here
  // comes from the sorting override.
  EXPECT_TRUE(NearColor(At(*frame, 75, 75), kRed32));
  // sortingOrder stays at 5, which shows that the number counts only while the override is on.
  nested.overrideSorting = false;
  frame = Frame();
  EXPECT_TRUE(NearColor(At(*frame, 75, 75), kBlue32));
}

}  // namespace
}  // namespace engine
