#pragma once
// A caller's reference to a tween. It never keeps the tween alive and stays safe to use after the
// tween died: queries then read as ended (IsActive false) and commands do nothing. Setters return the
// handle so a tween reads as one statement:
//   Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::OutBack, 3).SetLink(owner).OnComplete(done);

#include <cstdint>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAwaiter.h"

namespace engine {

class AnimationCurve;

class TweenHandle {
 public:
  using Callback = Tween::Callback;

  /// A handle to nothing: inactive.
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<Tween>& tween);

  /// Not ended yet (it may be paused or waiting out its delay).
  bool IsActive() const { return outcome_ && !outcome_->ended; }
  bool IsPlaying() const;
  /// Ended by playing to the end, or by Complete / Kill(true).
  bool IsCompleted() const { return outcome_ && outcome_->completed; }
  /// Seconds played after the delay (over all loops, or within the current loop); 0 when gone.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop or of all of them (infinity for endless loops); 0 when gone.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  /// Ends the tween; see Tween::Kill. Ignored for a tween inside a sequence (kill the sequence).
  void Kill(bool complete = false) const;
  /// Same as Kill(true).
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;

  TweenHandle& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
  /// Eases by a designer curve: the curve's key span is stretched over the tween's duration and its
  /// value is the fraction of the way (0 to 1 for a curve from start to end).
  TweenHandle& SetEase(const AnimationCurve& curve);
  TweenHandle& SetEase(EaseFunction ease);
  /// `loops` -1 loops forever.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetDelay(float seconds);
  /// The duration given at creation becomes a speed (units per second); the duration is then
  /// distance / speed, measured when the tween starts.
  TweenHandle& SetSpeedBased(bool speedBased = true);
  /// The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  /// Runs on unscaled time (keeps going while the game is slowed or paused by time scale).
  TweenHandle& SetUpdate(bool unscaled);
  /// A number to find the tween by (usually the target's instance id): TweenManager::KillById.
  TweenHandle& SetId(std::int64_t id);
  /// Kills the tween, silently, once `link` expires; see Tween::SetLink.
  TweenHandle& SetLink(std::weak_ptr<const void> link);
  /// Plays from the end value back to the current one; see Tween::From.
  TweenHandle& From(bool relative = false);
  TweenHandle& OnStart(Callback callback);
  TweenHandle& OnUpdate(Callback callback);
  TweenHandle& OnStepComplete(Callback callback);
  TweenHandle& OnComplete(Callback callback);
  TweenHandle& OnKill(Callback callback);

  /// An awaiter for `co_await`; see TweenAwaiter.
  TweenAwaiter AwaitCompletion() const { return TweenAwaiter(tween_, outcome_); }

  /// The tween itself, for building on it (null once it is gone).
  std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

 private:
  std::weak_ptr<Tween> tween_;
  std::shared_ptr<const TweenOutcome> outcome_;
};

/// Free-function spelling of TweenHandle::AwaitCompletion.
inline TweenAwaiter AwaitCompletion(const TweenHandle& handle) { return handle.AwaitCompletion(); }

}  // namespace engine
