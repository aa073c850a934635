/*
 * Moves the palette's side panels in and out and handles its number and close buttons. A panel is
 * shown or hidden by hanging it under the show or hide point and tweening its local position to
 * zero, so its parent tells where it belongs. A number button keeps its own active flag and look
 * and reports a click through ButtonClicked, but does not reset its neighbours. The close button
 * passes its click on over the event bus.
 */
#include "dressup/palette/PaletteParts.h"

#include <cmath>
#include "dressup/palette/IColorSetter.h"
#include "dressup/palette/Slider.h"

#include "engine/tween/Tweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

void EntityWithHideAndShowPointBehaviour::Reflect(engine::FieldVisitor& v) {
  v.Field("timeForMove", timeForMove);
  v.Reference("hidePoint", hidePoint);
  v.Reference("showPoint", showPoint);
  v.Reference("data", data);
}

void EntityWithHideAndShowPointBehaviour::GetRequiredPosSettings() {
  // ShowComponents comes here on every call; without this latch the show point would be pushed
  // further out each time.
  if (_isGetRequiredData) return;
  _isGetRequiredData = true;
  engine::GameObject* show = showPoint.Get();
  if (show == nullptr) return;
  float offset = 0;
  try {
    offset = GetPosSettings().dressUpSettings.showPointPosOffset;
  } catch (const std::exception& e) {
    DebugLog::LogWarning(std::string("palette: no layout for this screen ratio, the panels keep their show points (") + e.what() + ")");
  }
  // The side the point stands on decides the direction, and the sign of the setting is dropped:
  // with an offset of 0.5, a point at x 3 goes to 3.5 and one at -3 goes to -3.5. An x of exactly
  // 0 counts as left. After a failed lookup the offset is 0 and the point stays put.
  _offset = show->transform().position().x > 0 ? std::abs(offset) : -std::abs(offset);
  engine::Vec3 p = show->transform().position();
  p.x += _offset;
  show->transform().SetPosition(p);
}

bool EntityWithHideAndShowPointBehaviour::IsShown() const {
  return data && showPoint && data->transform().parent() == &showPoint->transform();
}

bool EntityWithHideAndShowPointBehaviour::ShowComponents() {
  GetRequiredPosSettings();
  engine::GameObject* panel = data.Get();
  engine::GameObject* show = showPoint.Get();
  // The parent changes before the tween runs, so a panel still on its way counts as shown and a
  // repeated call does not restart the move.
  if (panel == nullptr || show == nullptr || panel->transform().parent() == &show->transform()) return false;
  SetParentAndMoveToZeroPoint(show->transform());
  return true;
}

bool EntityWithHideAndShowPointBehaviour::HideComponents() {
  engine::GameObject* panel = data.Get();
  engine::GameObject* hide = hidePoint.Get();
  if (panel == nullptr || hide == nullptr || panel->transform().parent() == &hide->transform()) return false;
  SetParentAndMoveToZeroPoint(hide->transform());
  return true;
}

void EntityWithHideAndShowPointBehaviour::SetParentAndMoveToZeroPoint(engine::Transform& parent) {
  engine::GameObject* panel = data.Get();
  if (panel == nullptr) return;
  panel->transform().SetParent(&parent, true);
  // The earlier move has to stop first, or two tweens would write the same local position when a
  // hide comes halfway through a show.
  _moveTwin.Kill();
  // The callbacks hold their own reference and test it, so a step that comes after the panel is
  // gone does nothing.
  engine::Ref<engine::GameObject> target(panel);
  _moveTwin = engine::Tweens::To([target] { return target ? target->transform().localPosition() : engine::Vec3{}; },
                                 [target](engine::Vec3 p) {
                                   if (target) target->transform().SetLocalPosition(p);
                                 },
                                 engine::Vec3{0, 0, 0}, timeForMove);
  _moveTwin.SetLink(panel->LifetimeToken());
}

void LeftSlidersWithCloseAndColorButtons::Reflect(engine::FieldVisitor& v) {
  EntityWithHideAndShowPointBehaviour::Reflect(v);
  v.Reference("hueSlider", hueSlider);
  v.Reference("buttonClosePalette", buttonClosePalette);
  v.References("buttonNumbersPos", buttonNumbersPos);
}

void RightSliders::Reflect(engine::FieldVisitor& v) {
  EntityWithHideAndShowPointBehaviour::Reflect(v);
  v.Reference("saturationSlider", saturationSlider);
  v.Reference("valueSlider", valueSlider);
}

void ChoseColorNumberButtons::Reflect(engine::FieldVisitor& v) {
  v.Reference("SpriteRenderer", SpriteRenderer);
  v.Reference("text", text);
  v.AssetField("activeSprite", activeSprite);
  v.AssetField("defaultSprite", defaultSprite);
  v.Field("_textActiveColor", _textActiveColor);
  v.Field("_textDefaultColor", _textDefaultColor);
  v.Reference("numberLabel", numberLabel);
}

void ChoseColorNumberButtons::Init(int index) {
  colorIndex = index;
  if (engine::Text* label = text.Get()) label->text = std::to_string(index + 1);
  if (engine::SpriteRenderer* label = numberLabel.Get()) {
    // Index 0 takes the first sprite, matching the text "1"; an index outside the list leaves the
    // label without a picture.
    label->sprite =
        index >= 0 && static_cast<size_t>(index) < numberSprites.size() ? numberSprites[index] : nullptr;
    label->color = _isActiveNow ? _textActiveColor : _textDefaultColor;
  }
}

void ChoseColorNumberButtons::ToActiveLook() {
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) {
    sprite->sprite = activeSprite;
    sprite->transform().SetLocalScale({1.05f, 1.05f, 1});
  }
  if (engine::Text* label = text.Get()) label->color = _textActiveColor;
  if (engine::SpriteRenderer* label = numberLabel.Get()) label->color = _textActiveColor;
}

void ChoseColorNumberButtons::OnClick() {
  if (_isActiveNow) return;
  ToActiveLook();
  // The flag is raised after the listeners have run, so a listener that calls ToDefaultState on
  // this button too changes nothing and the active look stays.
  ButtonClicked.Invoke(colorIndex);
  _isActiveNow = true;
}

void ChoseColorNumberButtons::ClickWithoutSound() {
  ToActiveLook();
  // With the flag set, a later tap on this button is ignored by OnClick.
  _isActiveNow = true;
}

void ChoseColorNumberButtons::ToDefaultState() {
  if (!_isActiveNow) return;
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) {
    sprite->sprite = defaultSprite;
    sprite->transform().SetLocalScale({1, 1, 1});
  }
  if (engine::Text* label = text.Get()) label->color = _textDefaultColor;
  if (engine::SpriteRenderer* label = numberLabel.Get()) label->color = _textDefaultColor;
  _isActiveNow = false;
}

void ButtonClosePalette::OnClick() {
  EventBus::RaiseEvent<IPaletteCloseListener>([](IPaletteCloseListener* palette) { palette->OnBtnClosePaletteClick(); });
}

}  // namespace game
