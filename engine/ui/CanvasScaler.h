#pragma once
// Sets a root canvas's scale factor from the screen size, so UI laid out at the reference resolution
// (the game's 1080 x 1920 portrait design) fills any screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How ScaleWithScreenSize meets a screen of another shape than the reference: blend the width's and the
/// height's factor, or expand the canvas so that the reference fits whole (the smaller factor).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler final : public ComponentT<CanvasScaler> {
 public:
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler&) = default;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// ConstantPixelSize: the factor used as is.
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{1080, 1920};
  /// 0 follows the width, 1 the height, between blends the two (in log space, so 0.5 is fair to both).
  float matchWidthOrHeight = 0.0f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  /// The factor for a screen of this size.
  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
  /// Gives `canvas` the factor for this screen.
  void Apply(Canvas& canvas, int screenWidth, int screenHeight) const;

  void Reflect(FieldVisitor& v) override {
    v.Enum("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Enum("screenMatchMode", screenMatchMode);
  }
};

}  // namespace engine
