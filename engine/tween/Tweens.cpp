/*
 * Builds value, jump and sequence tweens and passes them through one registration step to the
 * current TweenManager. The header's To and FromTo templates wrap their callables in std::function
 * and land in the detail functions here. Settings made through the returned handle come after
 * registration, which works because the manager first moves a new tween in its next step.
 */
#include "engine/tween/Tweens.h"

#include <stdexcept>

#include "engine/tween/JumpTween.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {
namespace {

TweenManager& RequireManager() {
  TweenManager* manager = TweenManager::Current();
  if (!manager) throw std::logic_error("Tweens: no TweenManager is current");
  return *manager;
}

// Hands the manager its own shared pointer and returns the concrete type, so the caller can build
// the matching handle. Without a manager it throws before anything is added.
template <typename TweenType>
std::shared_ptr<TweenType> Register(std::shared_ptr<TweenType> tween) {
  RequireManager().Add(tween);
  return tween;
}

}  // namespace

namespace detail {

template <typename T>
TweenHandle MakeTo(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  return TweenHandle(
      Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration)));
}

template <typename T>
TweenHandle MakeFromTo(std::function<void(T)> setter, T startValue, T endValue, float duration) {
  // The getter stays empty: the start value set next makes Startup skip reading one.
  auto tween = std::make_shared<ValueTween<T>>(nullptr, std::move(setter), endValue, duration);
  tween->SetStartValue(startValue);
  return TweenHandle(Register(std::move(tween)));
}

// The template bodies are visible only in this file, so the tweenable types are instantiated here
// for other files to link against. A further type needs its own pair of lines.
template TweenHandle MakeTo<float>(std::function<float()>, std::function<void(float)>, float, float);
template TweenHandle MakeTo<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template TweenHandle MakeTo<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template TweenHandle MakeTo<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template TweenHandle MakeFromTo<float>(std::function<void(float)>, float, float, float);
template TweenHandle MakeFromTo<Vec2>(std::function<void(Vec2)>, Vec2, Vec2, float);
template TweenHandle MakeFromTo<Vec3>(std::function<void(Vec3)>, Vec3, Vec3, float);
template TweenHandle MakeFromTo<Color>(std::function<void(Color)>, Color, Color, float);

}  // namespace detail

TweenHandle Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endEuler, float duration,
                   RotateMode mode) {
  auto tween = std::make_shared<ValueTween<Vec3>>(std::move(getter), std::move(setter), endEuler, duration);
  tween->SetRotation(mode);
  return TweenHandle(Register(std::move(tween)));
}

TweenHandle Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float power,
                 int jumps, float duration) {
  return TweenHandle(
      Register(std::make_shared<JumpTween>(std::move(getter), std::move(setter), endValue, power, jumps, duration)));
}

SequenceHandle Sequence() { return SequenceHandle(Register(std::make_shared<SequenceTween>())); }

TweenHandle DelayedCall(float delay, Tween::Callback callback) {
  // The sequence is registered while still empty and filled at once, before a later step can run
  // it.
  SequenceHandle sequence = Sequence();
  sequence.AppendInterval(delay).AppendCallback(std::move(callback));
  return sequence;
}

int KillById(std::int64_t id, bool complete) {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
  TweenManager* manager = TweenManager::Current();
  return manager ? manager->KillAll(complete) : 0;
}

}  // namespace engine::Tweens
