#pragma once
// The palette button of a preview frame: tappable only while its item is worn, where it pulses once;
// its taps alternate between asking the palette to open and to close, starting with open.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

class PaletteButton : public engine::ComponentT<PaletteButton, EntityBehaviour> {
 public:
  PaletteButton() = default;
  PaletteButton(const PaletteButton& other);

  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  std::shared_ptr<engine::Sprite> defaultSprite;
  std::shared_ptr<engine::Sprite> activeSprite;
  float maxScale = 1.6f;
  float activeScale = 1.3f;
  float minScale = 0.8f;
  float timeInSeconds = 0.15f;

  /// Told the value of each tap: true asks to open the palette, false to close it.
  GameEvent<bool> ButtonClicked;

  void ToActiveState();
  void ToDefaultState();
  void SetSequence();
  void KillSequence();
  /// What a tap does (the button's click is bound to it).
  void OnTap();
  bool IsActiveNow() const { return isActive; }
  bool IsTappable() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override { KillSequence(); }

 private:
  engine::TweenHandle _sequence;
  bool isActive = false;
  bool bound_ = false;
};

}  // namespace game
