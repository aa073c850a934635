#pragma once
// The few material effects the game's sprites use, done by our renderer without shaders. A sprite
// renderer carries one of these per object; DrawList turns it into extra quads, vertex colours or a
// composed texture.

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RevealMaskCache.h"
#include "engine/render/Texture.h"

namespace engine {

enum class GradientDirection { None, TopToBottom, LeftToRight };

struct MaterialValues {
  /// Brightness pulse: the sprite is drawn a second time, additively, with its tint scaled by this value
  /// (0 = off; the pass saturates at 1).
  float brightness = 0.0f;
  /// Colour gradient multiplied into the tint: `gradientFrom` at the top (or left), `gradientTo` at the
  /// bottom (or right).
  GradientDirection gradient = GradientDirection::None;
  Color gradientFrom = Color::White();
  Color gradientTo = Color::White();
  /// Reveal mask: the chosen channel of this texture multiplies the sprite's alpha (null = off).
  std::shared_ptr<Texture> revealMask;
  MaskChannel revealChannel = MaskChannel::Alpha;
  /// The composed picture for the reveal mask; belongs to this object's renderer.
  RevealMaskCache revealCache;

  bool HasEffects() const {
    return brightness > 0.0f || gradient != GradientDirection::None || revealMask != nullptr;
  }
  /// The tint of each quad corner (bottom-left, bottom-right, top-right, top-left) with the gradient applied.
  std::array<Color, 4> CornerColors(Color tint) const;
};

}  // namespace engine
