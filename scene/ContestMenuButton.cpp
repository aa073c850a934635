// The main menu's contest button: a pink disc with a crown, in the top right corner of the default group,
// under the settings button.

#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MainMenuButtons.h"
#include "scene/MenuButtons.h"

namespace game {

std::shared_ptr<engine::Sprite> CrownButtonSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "button_contest");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  const engine::Vec2 c{s / 2, s / 2 + s * 0.02f};
  paint.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
  paint.Circle(c, s * 0.46f, {1.0f, 0.80f, 0.90f, 1});
  paint.Circle(c, s * 0.40f, {0.64f, 0.5f, 0.9f, 1});
  const engine::Color gold{1.0f, 0.84f, 0.35f, 1};
  // The crown: a band with three points, a jewel on each.
  paint.RoundedRect({c.x - s * 0.22f, c.y - s * 0.18f, s * 0.44f, s * 0.12f}, s * 0.03f, gold);
  const float xs[] = {-0.2f, 0.0f, 0.2f};
  for (float x : xs) {
    paint.Line({c.x + x * s * 0.9f, c.y - s * 0.08f}, {c.x + x * s, c.y + s * 0.16f}, s * 0.08f, gold);
    paint.Circle({c.x + x * s, c.y + s * 0.18f}, s * 0.045f, {1, 1, 1, 1});
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "button_contest");
}

FashionWeekendButton& PlaceContestButton(engine::GameObject& topPart) {
  engine::GameObject& object = topPart.scene().CreateGameObject("FashionWeekendButton", &topPart.transform());
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({kMenuButtonSize, kMenuButtonSize});
  // Under the settings button, clear of the progress bars on the left.
  rect.SetAnchoredPosition({-120, -470});
  object.AddComponent<engine::Image>().sprite = CrownButtonSprite(static_cast<int>(kMenuButtonSize));
  object.AddComponent<engine::Button>();
  return object.AddComponent<FashionWeekendButton>();
}

}  // namespace game
