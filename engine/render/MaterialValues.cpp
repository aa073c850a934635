/*
 * Turns a tint and an optional two-colour gradient into four corner colours that run
 * counter-clockwise from the bottom-left, an order both gradient cases and the plain one must
 * keep.
 */
#include "engine/render/MaterialValues.h"

namespace engine {

std::array<Color, 4> MaterialValues::CornerColors(Color tint) const {
  switch (gradient) {
    case GradientDirection::TopToBottom: {
      const Color top = tint * gradientFrom, bottom = tint * gradientTo;
      return {bottom, bottom, top, top};
    }
    case GradientDirection::LeftToRight: {
      const Color left = tint * gradientFrom, right = tint * gradientTo;
      return {left, right, right, left};
    }
    case GradientDirection::None:
      break;
  }
  return {tint, tint, tint, tint};
}

}  // namespace engine
