#pragma once
// The palette's scene parts besides the sliders: the two panels that slide between a hidden and a shown
// point, the numbered part buttons and the close button.

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "foundation/buttons/CustomButton.h"
#include "foundation/layout/ScaleAndPosOnStartSetter.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

class HueSlider;
class SaturationSlider;
class ValueSlider;

/// A panel that moves between its hide point and its show point.
class EntityWithHideAndShowPointBehaviour : public EntityBehaviour, public IEntityDependedOnResolution {
 public:
  float timeForMove = 0.5f;
  engine::Ref<engine::GameObject> hidePoint;
  engine::Ref<engine::GameObject> showPoint;
  /// The panel that moves.
  engine::Ref<engine::GameObject> data;

  /// Moves the panel to its show point; false when it is there already.
  bool ShowComponents();
  bool HideComponents();
  void SetParentAndMoveToZeroPoint(engine::Transform& parent);
  /// Pushes the show point outward once by the screen ratio's offset.
  void GetRequiredPosSettings() override;
  bool IsShown() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  EntityWithHideAndShowPointBehaviour() = default;
  EntityWithHideAndShowPointBehaviour(const EntityWithHideAndShowPointBehaviour& other)
      : EntityBehaviour(other), IEntityDependedOnResolution(other), timeForMove(other.timeForMove), hidePoint(other.hidePoint),
        showPoint(other.showPoint), data(other.data) {}
  void OnDestroy() override { _moveTwin.Kill(); }

 private:
  engine::TweenHandle _moveTwin;
  bool _isGetRequiredData = false;
  float _offset = 0;
};

class LeftSlidersWithCloseAndColorButtons final
    : public engine::ComponentT<LeftSlidersWithCloseAndColorButtons, EntityWithHideAndShowPointBehaviour> {
 public:
  LeftSlidersWithCloseAndColorButtons() = default;
  LeftSlidersWithCloseAndColorButtons(const LeftSlidersWithCloseAndColorButtons& other)
      : ComponentT(other), hueSlider(other.hueSlider), buttonClosePalette(other.buttonClosePalette),
        buttonNumbersPos(other.buttonNumbersPos) {}
  engine::Ref<HueSlider> hueSlider;
  engine::Ref<engine::Component> buttonClosePalette;
  /// Where the part buttons stand, in order.
  std::vector<engine::Ref<engine::GameObject>> buttonNumbersPos;
  void Reflect(engine::FieldVisitor& v) override;
};

class RightSliders final : public engine::ComponentT<RightSliders, EntityWithHideAndShowPointBehaviour> {
 public:
  RightSliders() = default;
  RightSliders(const RightSliders& other)
      : ComponentT(other), saturationSlider(other.saturationSlider), valueSlider(other.valueSlider) {}
  engine::Ref<SaturationSlider> saturationSlider;
  engine::Ref<ValueSlider> valueSlider;
  void Reflect(engine::FieldVisitor& v) override;
};

/// A numbered button choosing the colour part the sliders edit.
class ChoseColorNumberButtons final : public engine::ComponentT<ChoseColorNumberButtons, CustomButton> {
 public:
  ChoseColorNumberButtons() = default;
  ChoseColorNumberButtons(const ChoseColorNumberButtons& other)
      : ComponentT(other),
        text(other.text),
        activeSprite(other.activeSprite),
        defaultSprite(other.defaultSprite),
        _textActiveColor(other._textActiveColor),
        _textDefaultColor(other._textDefaultColor),
        numberLabel(other.numberLabel),
        numberSprites(other.numberSprites) {}

  engine::Ref<engine::Text> text;
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> defaultSprite;
  engine::Color _textActiveColor = engine::Color::White();
  engine::Color _textDefaultColor{0.4f, 0.3f, 0.35f, 1};
  /// The number drawn in the world, for a button that stands in the world where no canvas draws `text`:
  /// the label shows numberSprites[index] (the numbers from 1, drawn white) tinted like the text.
  engine::Ref<engine::SpriteRenderer> numberLabel;
  std::vector<std::shared_ptr<engine::Sprite>> numberSprites;
  GameEvent<int> ButtonClicked;

  /// Part `index` (from 0), labelled index + 1.
  void Init(int index);
  int ColorIndex() const { return colorIndex; }
  bool IsActiveNow() const { return _isActiveNow; }
  /// The active look without telling anyone.
  void ClickWithoutSound() override;
  void ToDefaultState();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnClick() override;

 private:
  void ToActiveLook();
  bool _isActiveNow = false;
  int colorIndex = -1;
};

/// Closes the palette.
class ButtonClosePalette final : public engine::ComponentT<ButtonClosePalette, CustomButton> {
 protected:
  void OnClick() override;
};

}  // namespace game
