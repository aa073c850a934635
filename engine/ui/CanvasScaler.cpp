/*
 * Turns a screen size into a canvas scale factor, either fixed, fitted to the smaller ratio, or
 * blended between the width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Guards the divisions and logarithms below against zero and negative sizes.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  // For a 2160 x 1920 screen and a 1080 x 1920 reference the logs are 1 and 0; a match of 0.5
  // gives 2^0.5, about 1.41, where Expand gives 1.
  const float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void CanvasScaler::Apply(Canvas& canvas, int screenWidth, int screenHeight) const {
  canvas.SetScaleFactor(ComputeScaleFactor(screenWidth, screenHeight));
}

}  // namespace engine
