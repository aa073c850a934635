/*
 * Runs the palette button's look, pulse and taps. ToActiveState makes it tappable and starts the
 * pulse, while ToDefaultState stops both. The isActive flag holds what the next tap will ask for,
 * not whether the item is worn.
 */
#include "dressup/panel/PaletteButton.h"

#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

// Listeners, the running sequence and both flags are not copied, so a copy starts unbound and its
// own Awake attaches the click.
PaletteButton::PaletteButton(const PaletteButton& other)
    : ComponentT(other), image(other.image), button(other.button), defaultSprite(other.defaultSprite),
      activeSprite(other.activeSprite), maxScale(other.maxScale), activeScale(other.activeScale),
      minScale(other.minScale), timeInSeconds(other.timeInSeconds) {}

void PaletteButton::Reflect(engine::FieldVisitor& v) {
  v.Reference("image", image);
  v.Reference("button", button);
  v.AssetField("defaultSprite", defaultSprite);
  v.AssetField("activeSprite", activeSprite);
  v.Field("maxScale", maxScale);
  v.Field("activeScale", activeScale);
  v.Field("minScale", minScale);
  v.Field("timeInSeconds", timeInSeconds);
}

void PaletteButton::Awake() {
  if (bound_) return;
  bound_ = true;
  if (engine::Button* b = button.Get()) {
    engine::Ref<PaletteButton> self(this);
    b->onClick.AddListener([self] {
      if (self) self->OnTap();
    });
  }
}

bool PaletteButton::IsTappable() const {
  const engine::Button* b = button.Get();
  return b != nullptr && b->interactable();
}

void PaletteButton::OnTap() {
  // The value is sent before it flips: after ToActiveState the first tap sends true, the second
  // false, the third true.
  const bool value = isActive;
  ButtonClicked.Invoke(value);
  isActive = !isActive;
}

void PaletteButton::ToActiveState() {
  isActive = true;
  if (engine::Image* i = image.Get()) i->sprite = activeSprite;
  if (engine::Button* b = button.Get()) b->SetInteractable(true);
  SetSequence();
}

// isActive is left as it is here; the next ToActiveState sets it back to true.
void PaletteButton::ToDefaultState() {
  KillSequence();
  if (engine::Image* i = image.Get()) i->sprite = defaultSprite;
  if (engine::Button* b = button.Get()) b->SetInteractable(false);
}

void PaletteButton::SetSequence() {
  KillSequence();
  engine::Image* i = image.Get();
  if (i == nullptr) return;
  engine::Transform& t = i->transform();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  // With the default sizes the picture goes from 1 to 1.6, 0.8 and then 1.3 in 0.45 seconds, and
  // rests at 1.3.
  sequence.Append(engine::UiTweens::Scale(t, maxScale, timeInSeconds))
      .Append(engine::UiTweens::Scale(t, minScale, timeInSeconds))
      .Append(engine::UiTweens::Scale(t, activeScale, timeInSeconds));
  sequence.SetLink(gameObject().LifetimeToken());
  _sequence = sequence;
}

void PaletteButton::KillSequence() {
  if (_sequence.IsActive()) _sequence.Kill();
  _sequence = engine::TweenHandle();
  // The scale is reset even when the sequence has already finished, because a finished pulse
  // leaves the picture enlarged.
  if (engine::Image* i = image.Get()) i->transform().SetLocalScale({1, 1, 1});
}

}  // namespace game
