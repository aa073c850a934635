/*
 * Both entry points start the same coroutine and drop its task, so callers return without waiting
 * for the click. The coroutine ends any bounce still running, raises the sound if asked, awaits a
 * new bounce and then calls the click hook. Successive taps share the sequence handle and the
 * saved normal scale.
 */
#include "foundation/buttons/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"

namespace game {

void CustomButton::InitButton() { SpriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>(); }

void CustomButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.dragging) return;
  Tap(true).Forget();
}

void CustomButton::ClickWithoutSound() { Tap(false).Forget(); }

void CustomButton::RestoreScale() {
  if (!_sequence.IsActive()) return;
  _sequence.Kill();
  if (engine::SpriteRenderer* sprite = SpriteRenderer.Get()) sprite->transform().SetLocalScale(_normalScale);
}

engine::Task<void> CustomButton::Tap(bool withSound) {
  // The button may be destroyed during the bounce, so the hook is reached through this reference
  // and skipped when it is gone.
  engine::Ref<CustomButton> self = this;
  RestoreScale();  // a second tap restarts the bounce from the restored scale
  if (withSound) EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::button); });
  co_await ClickAnimation();
  if (CustomButton* alive = self.Get()) alive->OnClick();
}

engine::Task<void> CustomButton::ClickAnimation() {
  engine::SpriteRenderer* sprite = SpriteRenderer.Get();
  if (sprite == nullptr) co_return;
  engine::Transform& target = sprite->transform();
  _normalScale = target.localScale();
  // The x scale alone sets the shrunken size of all three axes: 1.0 less 0.2 gives 0.8.
  const float shrunk = _normalScale.x - _decrease;
  const engine::Vec3 normal = _normalScale;
  auto get = [&target] { return target.localScale(); };
  auto set = [&target](engine::Vec3 s) { target.SetLocalScale(s); };
  _sequence = engine::Tweens::Sequence();
  _sequence.Append(engine::Tweens::To(get, set, engine::Vec3{shrunk, shrunk, shrunk}, _time))
      .Append(engine::Tweens::To(get, set, normal, _time));
  _sequence.SetLink(sprite->gameObject().LifetimeToken());
  // A local copy is awaited because another tap can replace _sequence meanwhile.
  engine::SequenceHandle running = _sequence;
  co_await running.AwaitCompletion();
}

}  // namespace game
