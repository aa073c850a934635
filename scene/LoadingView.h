#pragma once
// The loading view of the main menu, shown while the game screens are being prepared: the screen dims,
// a rounded card comes up in the middle with the menu's spinning circle on it and the word "Loading"
// in the current language below, and a collider over the whole screen keeps taps off the carousel.
// The menu's loading circle switches the circle, the card and the collider; the dim and the word follow
// the circle.

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/ILocalizationManager.h"
#include "menu/LoadingCircle.h"

namespace game {

/// The word under the circle: the text of its key in the language's font, drawn into a sprite; shown
/// while the circle shows, together with the dim behind the card.
class LoadingViewLabel final : public engine::ComponentT<LoadingViewLabel, EntityBehaviour>,
                               public IDependentFromFont,
                               public IDependentFromText {
 public:
  static constexpr const char* kLoadingKey = "key.loading";
  static constexpr int kFontPixels = 72;

  engine::Ref<LoadingCircle> circle;
  engine::Ref<engine::SpriteRenderer> label;
  engine::Ref<engine::SpriteRenderer> dim;

  game::TextType TextType() const override { return game::TextType::DefaultText; }
  void SetFont(FontAssetPtr font) override;
  std::string LocalizationKey() const override { return kLoadingKey; }
  void SetText(const std::string& newText) override;
  /// The text now drawn ("" before a language gave one).
  const std::string& Shown() const { return text_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Redraw();

  FontAssetPtr font_;
  std::string text_;
  engine::TextRasterizer rasterizer_{4};
  bool started_ = false;
  bool registered_ = false;
};

/// Builds the view round the menu's loading circle (its card and collider become the circle's
/// background and collider). The parts are siblings of the circle, so its spin turns only the circle.
LoadingViewLabel& BuildLoadingView(LoadingCircle& circle);

}  // namespace game
