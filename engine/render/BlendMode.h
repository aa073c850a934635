#pragma once

namespace engine {

/// How a quad combines with what is already drawn.
enum class BlendMode {
  Alpha,          ///< Straight alpha: dst = src * a + dst * (1 - a).
  Additive,       ///< dst = src * a + dst; glows and brightness pulses.
  Premultiplied,  ///< The texture's colours are premultiplied by alpha.
};

}  // namespace engine
