#pragma once
// Glow and underlay colours of a text. The values are kept by name in the text's own material record (a
// small component on the text's object, made on first use), then handed to the text, which redraws its
// glow and underlay pictures from them.

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace game {

/// The material values of one text's glow and underlay, as last set through TMPExtensions.
class TextMaterialValues final : public engine::ComponentT<TextMaterialValues> {
 public:
  static constexpr const char* ID_GlowColor = "_GlowColor";
  static constexpr const char* ID_UnderlayColor = "_UnderlayColor";
  engine::Color glowColor{0, 0, 0, 0};
  engine::Color underlayColor{0, 0, 0, 0};
  /// Counts the refreshes asked for, so a view can tell its values changed.
  int version = 0;
};

class TMPExtensions {
 public:
  /// Glow: the colour's red, green and blue at alpha 0.6; underlay: the colour as given. The text then
  /// rebuilds its drawing with the new values.
  static void SetGlowColor(engine::Text& text, engine::Color color);
};

}  // namespace game
