#pragma once
// The pictures of the pop-ups, painted in code: a rounded panel that nine-slices to any size, a disc,
// arrows, the music and sound switches in their on and off looks, a close cross, a retry sign and a
// small flag per language. All are white (or in their own colours for the flags) so an image's colour
// tints them; edges are smoothed over one pixel so they stay soft at any scale.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

namespace game {

class PopUpSprites {
 public:
  /// The pictures, painted once in the process; the sprites are shared by all the pop-ups made from
  /// them, and nothing may change them.
  PopUpSprites();

  /// A white rounded rectangle whose corners keep their radius when sliced.
  std::shared_ptr<engine::Sprite> rounded;
  std::shared_ptr<engine::Sprite> disc;
  std::shared_ptr<engine::Sprite> arrowLeft;
  std::shared_ptr<engine::Sprite> arrowRight;
  /// The language drop-down's arrow, closed and open.
  std::shared_ptr<engine::Sprite> chevronDown;
  std::shared_ptr<engine::Sprite> chevronUp;
  std::shared_ptr<engine::Sprite> cross;
  std::shared_ptr<engine::Sprite> retry;
  /// The switches: a round badge with the note or the speaker; off is greyed and struck through.
  std::shared_ptr<engine::Sprite> musicOn;
  std::shared_ptr<engine::Sprite> musicOff;
  std::shared_ptr<engine::Sprite> soundsOn;
  std::shared_ptr<engine::Sprite> soundsOff;
  /// One flag for every language the game knows, named by the language ("English", ...).
  std::shared_ptr<engine::SpriteAtlas> flags;

  /// Pixels of the rounded sprite's corner radius (its slicing border).
  static constexpr int kCornerRadius = 40;

 private:
  struct Paint {};
  explicit PopUpSprites(Paint);
};

}  // namespace game
