#include "foundation/localization/TMPExtensions.h"

#include "engine/core/GameObject.h"

namespace game {

void TMPExtensions::SetGlowColor(engine::Text& text, engine::Color color) {
  TextMaterialValues& values = text.gameObject().GetOrAddComponent<TextMaterialValues>();
  values.glowColor = {color.r, color.g, color.b, 0.6f};
  values.underlayColor = color;
  // The refresh: the text takes the material's values and makes its effect pictures again.
  text.glowColor = values.glowColor;
  text.underlayColor = values.underlayColor;
  text.ForceMeshUpdate();
  ++values.version;
}

}  // namespace game
