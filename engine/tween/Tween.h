#pragma once
// A running tween: the timing (delay, duration or speed, loops), easing and callbacks every kind of
// tween shares. A subclass only says what the target looks like at a position within a loop (Render);
// the manager, or the sequence that owns the tween, moves the playhead.
//
// Callback order over a tween's life: OnStart (first step after the delay), OnUpdate (every step),
// OnStepComplete (end of each loop), OnComplete (played to the end, or killed with complete), OnKill
// (always last, however it ended). Awaiting coroutines resume after OnKill.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {

class SequenceTween;
class TweenManager;

/// How a looping tween starts its next loop.
enum class LoopType {
  Restart,      ///< jump back to the start and play again
  Yoyo,         ///< play backwards on every other loop
  Incremental,  ///< each loop carries on from where the last one ended
};

/// What a handle can still read once its tween is gone.
struct TweenOutcome {
  bool ended = false;
  bool completed = false;  ///< ended by playing to the end (or a kill with complete)
};

class Tween {
 public:
  using Callback = std::function<void()>;

  /// `duration` is seconds per loop, or units per second once SetSpeedBased is on.
  explicit Tween(float duration);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings. Delay, loops, speed base, relative and From only take effect before the first step.
  void SetEase(Ease ease, float overshoot, float period);
  void SetEaseFunction(EaseFunction ease) { customEase_ = std::move(ease); }
  /// `loops` -1 (or less) loops forever; 0 counts as 1.
  void SetLoops(int loops, LoopType type);
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  void SetSpeedBased(bool speedBased) { speedBased_ = speedBased; }
  void SetRelative(bool relative) { relative_ = relative; }
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  void SetId(std::int64_t id) { id_ = id; hasId_ = true; }
  /// Ties the tween to an owner: once the pointer expires the tween is killed before its next step
  /// (OnKill runs, OnComplete and the setter never do).
  void SetLink(std::weak_ptr<const void> link) { link_ = std::move(link); hasLink_ = true; }
  void SetOnStart(Callback cb) { onStart_ = std::move(cb); }
  void SetOnUpdate(Callback cb) { onUpdate_ = std::move(cb); }
  void SetOnStepComplete(Callback cb) { onStepComplete_ = std::move(cb); }
  void SetOnComplete(Callback cb) { onComplete_ = std::move(cb); }
  void SetOnKill(Callback cb) { onKill_ = std::move(cb); }
  /// Turns the tween around: the target jumps now to the end value (current + end when `relative`)
  /// and the tween plays back to where the target was. Ignored once started.
  virtual void From(bool relative);

  bool IsActive() const { return !outcome_->ended; }
  /// Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const { return IsActive() && playing_; }
  bool IsStarted() const { return started_; }
  /// Owned and driven by a sequence; its own Kill, Complete, Pause and Play are ignored.
  bool IsNested() const { return owner_ != nullptr; }
  bool IsUnscaled() const { return unscaled_; }
  bool IsSpeedBased() const { return speedBased_; }
  bool HasId(std::int64_t id) const { return hasId_ && id_ == id; }
  bool HasExpiredLink() const { return hasLink_ && link_.expired(); }
  /// Seconds played after the delay, over all loops or within the current one.
  double Elapsed(bool includeLoops) const;
  /// Seconds of one loop or of all loops (infinity for endless loops). A speed-based tween knows its
  /// duration once started.
  double Duration(bool includeLoops) const;
  int CompletedLoops() const;
  int Loops() const { return loops_; }
  float Delay() const { return delay_; }
  std::shared_ptr<const TweenOutcome> Outcome() const { return outcome_; }

  /// Ends the tween: with `complete` it first jumps to the end (the end of the current loop for endless
  /// loops) and calls OnComplete; OnKill runs either way. Nothing happens if it already ended.
  void Kill(bool complete);
  void Pause() { if (!owner_) playing_ = false; }
  void Play() { if (!owner_) playing_ = true; }
  /// Resumes `waiter` once the tween ends (completed or killed).
  void AddWaiter(std::coroutine_handle<> waiter) { waiters_.push_back(waiter); }

  /// One frame of a top-level tween: checks the link, waits out the delay, advances, completes.
  void Update(float deltaTime);

 protected:
  /// Called once before the first render: read start values, work out a speed-based duration.
  virtual void Startup() {}
  /// Shows the target at `position` seconds into loop `loop` (0-based).
  virtual void Render(double position, int loop) = 0;
  /// The tween has ended; a sequence ends its children here.
  virtual void OnEnded(bool /*completed*/) {}

  /// Eased fraction at `position` within `loop` (mirrored on the backward loops of a yoyo).
  float EasedFraction(double position, int loop) const;
  /// Sets the duration of a speed-based tween from the distance it has to cover.
  void ResolveSpeedBased(float distance);
  bool IsRelative() const { return relative_; }
  LoopType Looping() const { return loopType_; }
  float LoopDuration() const { return duration_; }
  void SetLoopDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }
  /// True while the playhead is being moved with callbacks (forward play), false for a silent rewind.
  bool FiringCallbacks() const { return firingCallbacks_; }

 private:
  friend class SequenceTween;
  friend class TweenManager;

  int EffectiveLoops() const;
  double FullDuration() const;
  /// Moves the playhead to `target` seconds after the delay and renders. Forward moves fire callbacks
  /// when `callbacks` is set; returns true when the playhead reached `endAt` (the end by default).
  bool AdvanceTo(double target, bool callbacks, double endAt = -1);
  /// Runs Startup (and OnStart with `callbacks`) the first time; false if the tween has ended.
  bool EnsureStarted(bool callbacks);
  /// Silent move back to `target` (a sequence rewinding or playing a yoyo backwards).
  void RewindTo(double target);
  void Locate(double target, int& loop, double& position) const;
  void Finish(bool completed, bool fireOnComplete);
  void ResumeWaiters();

  float duration_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0;
  EaseFunction customEase_;
  bool speedBased_ = false;
  bool relative_ = false;
  bool unscaled_ = false;
  bool hasId_ = false;
  bool hasLink_ = false;
  std::int64_t id_ = 0;
  std::weak_ptr<const void> link_;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  std::vector<std::coroutine_handle<>> waiters_;
  std::shared_ptr<TweenOutcome> outcome_;

  bool started_ = false;
  bool playing_ = true;
  bool atEnd_ = false;
  bool firingCallbacks_ = false;
  bool completing_ = false;
  double delayElapsed_ = 0;
  double elapsed_ = 0;
  SequenceTween* owner_ = nullptr;
};

}  // namespace engine
