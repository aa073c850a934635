#pragma once
// Owns the running tweens and steps them once per frame, at the tweens point of the frame loop.
// Callbacks may create and kill tweens during a step: new tweens first move in the next step, killed
// ones end at once and are dropped after the step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager {
 public:
  TweenManager() = default;
  /// Kills what is still running (OnKill runs, awaiting coroutines resume).
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The manager new tweens go to, or null outside any Scope.
  static TweenManager* Current();

  /// Makes a manager current for its lifetime (the engine for the game, a test for itself) and puts
  /// the previous one back afterwards.
  class Scope {
   public:
    explicit Scope(TweenManager& manager);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager* previous_;
  };

  /// Takes ownership of a new tween; it moves from the next Step on.
  void Add(std::shared_ptr<Tween> tween);

  /// Advances every tween: game-time tweens by `deltaTime`, unscaled ones by `unscaledDeltaTime`.
  void Step(float deltaTime, float unscaledDeltaTime);

  /// Kills the running tweens (not those inside sequences) with this id; returns how many.
  int KillById(std::int64_t id, bool complete = false);
  /// Kills every running tween (scene unload); returns how many. Tweens created by their callbacks
  /// survive.
  int KillAll(bool complete = false);
  /// Running tweens with this id.
  bool IsTweening(std::int64_t id) const;
  /// Tweens that are active and not inside a sequence.
  int ActiveCount() const;

 private:
  void SweepIfIdle();

  std::vector<std::shared_ptr<Tween>> tweens_;
  int busy_ = 0;  // depth of Step / Kill calls; the list is only compacted at depth 0
};

}  // namespace engine
