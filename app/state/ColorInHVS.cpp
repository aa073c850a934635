/*
 * Converts colours between RGB and hue, value and saturation, with hue as a fraction of a
 * six-sector colour wheel. UpdateColor picks the sector from the strongest channel, and
 * GetColorInRGB multiplies by 6 to find it again.
 */
#include "app/state/ColorInHVS.h"

#include <cmath>

namespace game {

ColorInHVS::ColorInHVS(float r, float g, float b, float /*a*/) { UpdateColor(engine::Color(r, g, b, 1)); }

void ColorInHVS::UpdateColor(const engine::Color& color) {
  const float r = color.r, g = color.g, b = color.b;
  // Ties go to green over blue and to red over both, so greys and pure mixes get a stable hue.
  float offset, one, two, dominant;
  if (b > g && b > r) {
    offset = 4, one = r, two = g, dominant = b;
  } else if (g > r) {
    offset = 2, one = b, two = r, dominant = g;
  } else {
    offset = 0, one = g, two = b, dominant = r;
  }
  V = dominant;
  // Black leaves here, before the division by V.
  if (V == 0) {
    S = 0;
    H = 0;
    return;
  }
  const float smallest = one < two ? one : two;
  const float range = V - smallest;
  if (range != 0) {
    S = range / V;
    H = offset + (one - two) / range;
  } else {
    S = 0;
    H = offset + (one - two);
  }
  H = H / 6;
  // Hues just below red wrap round: RGB (1, 0, 0.5) gives -0.5 / 6, about -0.083, stored as 0.917.
  if (H < 0) H = H + 1;
}

engine::Color ColorInHVS::GetColorInRGB() const {
  if (S == 0) return {V, V, V, 1};
  if (V == 0) return {0, 0, 0, 1};
  const float x = H * 6;
  const int i = static_cast<int>(std::floor(x));
  const float f = x - static_cast<float>(i);
  const float p = V * (1 - S);
  const float q = V * (1 - S * f);
  const float t = V * (1 - S * (1 - f));
  switch (i) {
    case 0:
    // A hue of exactly 1 gives i = 6 and f = 0, the same red as hue 0.
    case 6:
      return {V, t, p, 1};
    case 1:
      return {q, V, p, 1};
    case 2:
      return {p, V, t, 1};
    case 3:
      return {p, q, V, 1};
    case 4:
      return {t, p, V, 1};
    case 5:
    case -1:
      return {V, p, q, 1};
    default:
      return {0, 0, 0, 1};
  }
}

}  // namespace game
