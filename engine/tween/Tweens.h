#pragma once
// Making tweens. Every factory registers the new tween with TweenManager::Current() (it throws
// std::logic_error when no manager is current) and returns a handle. A tween starts moving at the next
// Step of the manager, eased by kDefaultEase (OutQuad) unless told otherwise.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f).SetEase(Ease::OutSine);

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValueTween.h"

namespace engine::Tweens {

namespace detail {
template <typename T>
TweenHandle MakeTo(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
template <typename T>
TweenHandle MakeFromTo(std::function<void(T)> setter, T startValue, T endValue, float duration);
}  // namespace detail

/// Tweens a float, Vec2, Vec3 or Color (the getter's type) from its value at the start to
/// `endValue` in `duration` seconds.
template <typename G, typename S, typename T = std::decay_t<std::invoke_result_t<G&>>>
TweenHandle To(G getter, S setter, std::type_identity_t<T> endValue, float duration) {
  static_assert(kTweenable<T>, "tweens drive float, Vec2, Vec3 or Color values");
  return detail::MakeTo<T>(std::move(getter), std::move(setter), endValue, duration);
}

/// Tweens from `startValue` to `endValue`; needs no getter.
template <typename T, typename S>
TweenHandle FromTo(S setter, T startValue, std::type_identity_t<T> endValue, float duration) {
  static_assert(kTweenable<T>, "tweens drive float, Vec2, Vec3 or Color values");
  return detail::MakeFromTo<T>(std::move(setter), startValue, endValue, duration);
}

/// Turns Euler angles (degrees) to `endEuler`, the short way round or, with Beyond360, as written.
TweenHandle Rotate(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endEuler, float duration,
                   RotateMode mode = RotateMode::Shortest);

/// Hops to `endValue` in `jumps` arcs of `power` units high on y; see JumpTween.
TweenHandle Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue, float power,
                 int jumps, float duration);

/// An empty sequence to build with Append, Join, Insert...
SequenceHandle Sequence();

/// Calls `callback` after `delay` seconds (a sequence with an interval and a callback).
TweenHandle DelayedCall(float delay, Tween::Callback callback);

/// Kills the current manager's tweens with this id; returns how many (0 without a manager).
int KillById(std::int64_t id, bool complete = false);
/// Kills all the current manager's tweens; returns how many (0 without a manager).
int KillAll(bool complete = false);

}  // namespace engine::Tweens
