#pragma once
// One category button of the dress-up screen and the two page arrows beside the row.

#include <memory>

#include "app/state/Category.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/buttons/CustomButton.h"

namespace game {

class MiddleButton final : public engine::ComponentT<MiddleButton, CustomButton> {
 public:
  MiddleButton() = default;
  MiddleButton(const MiddleButton& other) : ComponentT(other) {}

  /// The button's x in the row, without the slide offset.
  float LocalPosX = 0;

  game::Category Category() const { return _category; }
  bool IsDataSet() const { return _isDataSet; }
  bool IsZoomed() const { return _isZoomed; }
  /// Gives the button its category and sprites and shows the plain one.
  void SetImagesAndSlot(std::shared_ptr<engine::Sprite> active, std::shared_ptr<engine::Sprite> plain,
                        game::Category category, bool isZoomed);
  /// Another button was chosen: back to the plain sprite.
  void OnClickAnotherButton();
  /// Chooses the button at once, without sound or bounce.
  void ClickWithoutSound() override;
  /// The tap's effect: the active sprite, then the category and the zoom request on the bus.
  void OnClick() override;
  const engine::Sprite* ShownSprite() const;

 private:
  std::shared_ptr<engine::Sprite> _spriteDefault;
  std::shared_ptr<engine::Sprite> _spriteActive;
  bool _isZoomed = false;
  game::Category _category = game::Category::None;
  bool _isDataSet = false;
};

/// A page arrow: fades out (and stops taking taps) while the row slides.
class LeftRightButton : public CustomButton {
 public:
  float LocalPosX = 0;
  float _timeChangeState = 0.15f;

  void SetInvisibleState(bool isBeInvisibility);
  void ToInvisibleState();
  void ToVisibleState();
  engine::BoxCollider2D* Collider() const { return BoxCollider2D.Get(); }

 protected:
  LeftRightButton() = default;
  LeftRightButton(const LeftRightButton& other)
      : CustomButton(other), _timeChangeState(other._timeChangeState) {}
  void InitButton() override;

 private:
  void FadeTo(float alpha);
  engine::Ref<engine::BoxCollider2D> BoxCollider2D;
  engine::TweenHandle fade_;
};

class LeftBtn final : public engine::ComponentT<LeftBtn, LeftRightButton> {
 protected:
  void OnClick() override;
};

class RightBtn final : public engine::ComponentT<RightBtn, LeftRightButton> {
 protected:
  void OnClick() override;
};

}  // namespace game
