#pragma once
// A colour as hue, value and saturation, the form the palette and the doll's colour parts work in.

#include "engine/core/Math.h"

namespace game {

/// Hue, value and saturation, each 0..1 (hue below 1 for colours made from RGB). Not a stored record:
/// saved dolls keep their colours as RGBA.
class ColorInHVS {
 public:
  float H = 0;
  float V = 0;
  float S = 0;

  ColorInHVS() = default;
  /// From RGB; alpha is dropped.
  ColorInHVS(float r, float g, float b, float a);
  explicit ColorInHVS(const engine::Color& color) : ColorInHVS(color.r, color.g, color.b, color.a) {}
  /// From the three components in the order hue, value, saturation.
  ColorInHVS(float h, float v, float s) : H(h), V(v), S(s) {}
  ColorInHVS(const ColorInHVS& other) = default;
  ColorInHVS& operator=(const ColorInHVS& other) = default;

  /// Re-reads this record from an RGB colour.
  void UpdateColor(const engine::Color& color);
  /// The RGB colour of H, S, V with alpha 1, not clamped.
  engine::Color GetColorInRGB() const;
};

}  // namespace game
