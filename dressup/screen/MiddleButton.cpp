/*
 * Turns taps on the category buttons and page arrows into bus events, so a button holds no
 * reference to what reacts to it. A category button must get its data from SetImagesAndSlot before
 * it can be chosen; it then shows its own active sprite and leaves resetting the others to the
 * subscriber. The two arrows share their fading and collider switching and differ only in the
 * event they raise.
 */
#include "dressup/screen/MiddleButton.h"

#include <stdexcept>

#include "dressup/screen/IMiddleButtonsController.h"
#include "engine/tween/Tweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

void MiddleButton::SetImagesAndSlot(std::shared_ptr<engine::Sprite> active,
                                    std::shared_ptr<engine::Sprite> plain, game::Category category,
                                    bool isZoomed) {
  _spriteActive = std::move(active);
  _spriteDefault = std::move(plain);
  _category = category;
  _isZoomed = isZoomed;
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) sprite->sprite = _spriteDefault;
  _isDataSet = true;
}

void MiddleButton::OnClickAnotherButton() {
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) sprite->sprite = _spriteDefault;
}

const engine::Sprite* MiddleButton::ShownSprite() const {
  const engine::SpriteRenderer* sprite = SpriteRenderer.Get();
  return sprite != nullptr ? sprite->sprite.get() : nullptr;
}

void MiddleButton::ClickWithoutSound() {
  OnClick();
}

void MiddleButton::OnClick() {
  // A click without data would announce Category::None with an empty sprite, so it is refused
  // before anything changes.
  if (!_isDataSet) throw std::runtime_error("MiddleButton ONCLICK");
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) sprite->sprite = _spriteActive;
  // Id, category and zoom are copied before the first event, so the zoom request still matches
  // this tap if a subscriber gives the button new data in between.
  const int id = static_cast<int>(gameObject().GetInstanceID());
  const game::Category category = _category;
  const bool zoom = _isZoomed;
  EventBus::RaiseEvent<IMiddleButtonsController>(
      [id, category](IMiddleButtonsController* c) { c->OnClickSomeButton(id, category); });
  EventBus::RaiseEvent<IZoomController>([zoom](IZoomController* z) { z->OnCategoryButtonClick(zoom); });
}

void LeftRightButton::InitButton() {
  CustomButton::InitButton();
  BoxCollider2D = gameObject().GetComponent<engine::BoxCollider2D>();
}

void LeftRightButton::FadeTo(float alpha) {
  // Two fades at once would both write the alpha, so the earlier one is stopped first.
  fade_.Kill();
  engine::Ref<engine::SpriteRenderer> sprite = SpriteRenderer;
  if (sprite.Get() == nullptr) return;
  fade_ = engine::Tweens::To([sprite] { return sprite.Get() ? sprite->color.a : 0.0f; },
                             [sprite](float a) {
                               if (engine::SpriteRenderer* s = sprite.Get()) s->color.a = a;
                             },
                             alpha, _timeChangeState);
  fade_.SetLink(gameObject().LifetimeToken());
}

// Taps stop at once, while the alpha still needs _timeChangeState to reach 0.
void LeftRightButton::ToInvisibleState() {
  FadeTo(0);
  if (engine::BoxCollider2D* box = BoxCollider2D.Get()) box->SetEnabled(false);
}

void LeftRightButton::ToVisibleState() {
  FadeTo(1);
  if (engine::BoxCollider2D* box = BoxCollider2D.Get()) box->SetEnabled(true);
}

void LeftRightButton::SetInvisibleState(bool isBeInvisibility) {
  if (isBeInvisibility) {
    ToInvisibleState();
  } else {
    ToVisibleState();
  }
}

void LeftBtn::OnClick() {
  EventBus::RaiseEvent<IUpButtonsController>([](IUpButtonsController* c) { c->OnPrevButtonClick(); });
}

void RightBtn::OnClick() {
  EventBus::RaiseEvent<IUpButtonsController>([](IUpButtonsController* c) { c->OnNextButtonClick(); });
}

}  // namespace game
