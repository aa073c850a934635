#pragma once
// Helpers for comparing pixels read back from the renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

inline ::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 2) {
  const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected << " +-" << tolerance;
}

/// Pixel of a read-back picture addressed like the target: origin top-left, y down.
inline Color32 AtTarget(const Texture& picture, int x, int y) {
  return picture.GetPixel32(x, picture.Height() - 1 - y);
}

}  // namespace engine
