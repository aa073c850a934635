#include "scene/LoadingView.h"

#include "engine/core/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiFont.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

// Above the dolls, below the logo.
constexpr int kSortingLayer = 10;
constexpr engine::Color kInk{0.55f, 0.16f, 0.42f, 1};
// World units: the card is a little wider than the circle and tall enough for the word below it.
constexpr float kCardPixelsPerUnit = 100;
constexpr int kCardWidth = 300, kCardHeight = 300;
constexpr float kCircleRaise = 0.35f;
constexpr float kLabelDrop = -0.85f;
// The word is drawn at twice the size it shows, so it stays crisp.
constexpr float kLabelPixelsPerUnit = 200;

std::shared_ptr<engine::Sprite> CardSprite() {
  auto texture = engine::Texture::Create(kCardWidth, kCardHeight, {0, 0, 0, 0}, "loading_card");
  engine::PixelPainter paint(*texture);
  // A soft shadow, the card, and a thin lighter band along its top.
  paint.RoundedRect({10, 2, kCardWidth - 20.0f, kCardHeight - 14.0f}, 44, {0.35f, 0.05f, 0.2f, 0.25f});
  paint.RoundedRect({8, 10, kCardWidth - 16.0f, kCardHeight - 18.0f}, 44, {1.0f, 0.96f, 0.98f, 1});
  paint.RoundedRect({22, kCardHeight - 40.0f, kCardWidth - 44.0f, 14}, 7, {1.0f, 0.86f, 0.92f, 1});
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, kCardPixelsPerUnit, "loading_card");
}

std::shared_ptr<engine::Sprite> DimSprite() {
  auto texture = engine::Texture::Create(4, 4, {60, 10, 40, 110}, "loading_dim");
  texture->Apply();
  // Four pixels at 0.2 per unit: 20 units across, more than any screen the menu's camera shows.
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 0.2f, "loading_dim");
}

}  // namespace

void LoadingViewLabel::SetFont(FontAssetPtr font) {
  font_ = std::move(font);
  Redraw();
}

void LoadingViewLabel::SetText(const std::string& newText) {
  text_ = newText;
  Redraw();
}

void LoadingViewLabel::Redraw() {
  engine::SpriteRenderer* renderer = label.Get();
  if (renderer == nullptr || font_ == nullptr || text_.empty()) return;
  std::shared_ptr<engine::Font> sized = font_->AtSize(kFontPixels);
  if (sized == nullptr) return;
  engine::TextStyle style;
  style.color = kInk;
  std::shared_ptr<engine::Texture> texture = rasterizer_.Rasterize(*sized, text_, style);
  renderer->sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, kLabelPixelsPerUnit, "loading_label");
}

// The localization manager may be placed after the menu, so the word registers once the scene has
// started, and again on every later enable.
void LoadingViewLabel::Start() {
  started_ = true;
  OnEnable();
}

void LoadingViewLabel::OnEnable() {
  if (!started_ || registered_) return;
  registered_ = true;
  SubscribeOnLanguageChange();
}

void LoadingViewLabel::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  UnSubscribeOnLanguageChange();
}

void LoadingViewLabel::LateUpdate() {
  const LoadingCircle* c = circle.Get();
  const bool shown = c != nullptr && c->activeNow();
  if (engine::SpriteRenderer* l = label.Get()) l->SetEnabled(shown);
  if (engine::SpriteRenderer* d = dim.Get()) d->SetEnabled(shown);
}

LoadingViewLabel& BuildLoadingView(LoadingCircle& circle) {
  engine::Scene& scene = circle.gameObject().scene();
  engine::Transform* parent = circle.transform().parent();
  const engine::Vec3 at = circle.transform().localPosition();
  circle.transform().SetLocalPosition({at.x, at.y + kCircleRaise, at.z});
  if (engine::SpriteRenderer* picture = circle.spriteRenderer.Get()) picture->sortingLayer = kSortingLayer;

  engine::GameObject& view = scene.CreateGameObject("LoadingView", parent);
  view.transform().SetLocalPosition({at.x, at.y, at.z + 0.5f});
  view.SetActive(false);

  engine::GameObject& dimObject = scene.CreateGameObject("Dim", &view.transform());
  auto& dim = dimObject.AddComponent<engine::SpriteRenderer>();
  dim.sprite = DimSprite();
  dim.sortingLayer = kSortingLayer;
  dim.sortingOrder = -2;
  dim.SetEnabled(false);

  engine::GameObject& cardObject = scene.CreateGameObject("Card", &view.transform());
  auto& card = cardObject.AddComponent<engine::SpriteRenderer>();
  card.sprite = CardSprite();
  card.sortingLayer = kSortingLayer;
  card.sortingOrder = -1;
  card.SetEnabled(false);
  circle.backGround = &card;
  // Taps anywhere while the game opens land here instead of on a doll.
  auto& blocker = cardObject.AddComponent<engine::BoxCollider2D>();
  blocker.SetSize({40, 40});
  blocker.SetEnabled(false);
  circle.boxCollider2D = &blocker;

  engine::GameObject& labelObject = scene.CreateGameObject("Label", &view.transform());
  labelObject.transform().SetLocalPosition({0, kLabelDrop, 0});
  auto& labelRenderer = labelObject.AddComponent<engine::SpriteRenderer>();
  labelRenderer.sortingLayer = kSortingLayer;
  labelRenderer.sortingOrder = 1;
  labelRenderer.SetEnabled(false);

  auto& word = view.AddComponent<LoadingViewLabel>();
  word.circle = &circle;
  word.label = &labelRenderer;
  word.dim = &dim;
  view.SetActive(true);
  return word;
}

}  // namespace game
