#pragma once
// Glow and underlay colours of a text. Our text renderer keeps them beside the text, in a small
// component on the same object, for the text effects to read; the text is marked for a redraw.

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace game {

/// The material values of one text's glow and underlay.
class TextMaterialValues final : public engine::ComponentT<TextMaterialValues> {
 public:
  static constexpr const char* ID_GlowColor = "_GlowColor";
  static constexpr const char* ID_UnderlayColor = "_UnderlayColor";
  engine::Color glowColor{0, 0, 0, 0};
  engine::Color underlayColor{0, 0, 0, 0};
  /// Counts the rebuilds asked for, so a view can tell its values changed.
  int version = 0;
};

class TMPExtensions {
 public:
  /// Glow: the colour's red, green and blue at alpha 0.6; underlay: the colour as given.
  static void SetGlowColor(engine::Text& text, engine::Color color);
};

}  // namespace game
