#pragma once
// The building blocks the pop-up templates are laid out with, in the game's pastel pinks and violets:
// a full-screen dimmed backdrop that takes the taps meant for what is behind, a rounded panel with a
// rim and a title band, labels in the language's fonts, pill buttons and round icon buttons. Sizes
// and positions are in the 1080 x 1920 design units of the main canvas.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizationTypes.h"
#include "scene/PopUpParts.h"
#include "scene/PopUpSprites.h"

namespace game {

/// The game's pop-up colours.
struct PopUpPalette {
  static constexpr engine::Color kBackdrop{0.32f, 0.12f, 0.3f, 0.45f};
  static constexpr engine::Color kRim{0.78f, 0.58f, 0.88f, 1};
  static constexpr engine::Color kPanel{1.0f, 0.97f, 0.99f, 1};
  static constexpr engine::Color kTitleBand{0.95f, 0.56f, 0.76f, 1};
  static constexpr engine::Color kPink{0.93f, 0.42f, 0.66f, 1};
  static constexpr engine::Color kViolet{0.64f, 0.5f, 0.9f, 1};
  static constexpr engine::Color kSoft{0.97f, 0.86f, 0.93f, 1};
  static constexpr engine::Color kInk{0.42f, 0.16f, 0.38f, 1};
  static constexpr engine::Color kLink{0.5f, 0.33f, 0.82f, 1};
  static constexpr engine::Color kWhite{1, 1, 1, 1};
};

/// Where a piece sits in its parent: an anchor point (0..1 of the parent), the offset of the piece's
/// centre from it and its size.
struct PopUpPlace {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 position;
  engine::Vec2 size;
};

class PopUpKit {
 public:
  /// Borrows the scene the templates are made in and the pictures they share.
  PopUpKit(engine::Scene& scene, const PopUpSprites& sprites) : scene_(scene), sprites_(sprites) {}

  const PopUpSprites& Sprites() const { return sprites_; }

  /// A template root filling the holder, with the dimmed backdrop as its first child (named "Backdrop").
  engine::GameObject& Root(const std::string& name);
  /// A UI object under `parent`.
  engine::GameObject& Ui(const std::string& name, engine::Transform& parent);
  engine::GameObject& Ui(const std::string& name, engine::GameObject& parent) {
    return Ui(name, parent.transform());
  }
  static engine::RectTransform& Place(engine::GameObject& object, const PopUpPlace& place);
  /// A rounded panel with its rim, centred `offsetY` above the middle; returns the inner panel.
  engine::GameObject& Panel(engine::GameObject& root, engine::Vec2 size, float offsetY = 0);
  /// The title band across the top of a panel with its label.
  PopUpText& TitleBand(engine::GameObject& panel, const std::string& key, const std::string& fallback);
  /// A rounded image of one colour.
  engine::Image& Rounded(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                         engine::Color color);
  /// A label; `key` empty leaves the text to its owner (only the font follows the language).
  PopUpText& Label(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                   const std::string& key, const std::string& fallback, int fontSize, engine::Color color,
                   engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                   TextType type = TextType::DefaultText);
  /// A pill with a label, tinted while pressed and greyed while not interactable.
  engine::Button& PillButton(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                             const std::string& key, const std::string& fallback, engine::Color color);
  /// A disc of `color` with a white icon on it (the icon image is the button's only child).
  engine::Button& IconButton(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                             const std::shared_ptr<engine::Sprite>& icon, engine::Color color);
  /// A button that is only a picture (the switches, whose picture is their state).
  engine::Button& PictureButton(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                                const std::shared_ptr<engine::Sprite>& picture);
  /// A text button for the privacy and terms links.
  engine::Button& LinkButton(engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
                             const std::string& key, const std::string& fallback);

 private:
  engine::Scene& scene_;
  const PopUpSprites& sprites_;
};

}  // namespace game
