#pragma once
// A stand-in frame loop for tests: owns a scheduler, makes it current, and steps whole frames with a
// fixed delta, calling the scheduler's points in frame order. Hooks run the "component" code of each
// phase so a test can queue waits from inside Update, LateUpdate, and so on.

#include <cstdint>
#include <functional>

#include "engine/async/Scheduler.h"

namespace engine::testing {

class FrameDriver {
 public:
  /// Code run at each phase of a frame; any of them may be empty.
  struct Hooks {
    std::function<void()> fixedUpdate;  ///< each fixed step, before its waits
    std::function<void()> update;       ///< before the update point
    std::function<void()> lateUpdate;   ///< before the late waits
    std::function<void()> render;       ///< before the end-of-frame waits
  };

  explicit FrameDriver(float deltaTime = 1.0f / 60.0f, double fixedDeltaTime = 0.02)
      : scope_(scheduler_), deltaTime_(deltaTime), fixedDeltaTime_(fixedDeltaTime) {}
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  Scheduler& GetScheduler() { return scheduler_; }
  Hooks& GetHooks() { return hooks_; }
  /// The index of the last frame stepped (0 before the first).
  uint64_t Frame() const { return frame_; }
  double Time() const { return time_; }
  /// Scales the game-time clock from the next frame on (0 pauses it).
  void SetTimeScale(float timeScale) { timeScale_ = timeScale; }
  /// Adds a hitch to the realtime clock only, read at the next frame.
  void AdvanceRealtime(double seconds) { realtime_ += seconds; }

  /// Runs whole frames.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) StepOne();
  }

  /// Steps until the condition holds, at most maxFrames; true when it held.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      StepOne();
    }
    return condition();
  }

 private:
  void StepOne() {
    float scaled = deltaTime_ * timeScale_;
    ++frame_;
    time_ += scaled;
    unscaledTime_ += deltaTime_;
    realtime_ += deltaTime_;
    scheduler_.BeginFrame(frame_, time_, unscaledTime_, realtime_, scaled, deltaTime_);
    while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
      fixedTime_ += fixedDeltaTime_;
      scheduler_.SetFixedTime(fixedTime_);
      if (hooks_.fixedUpdate) hooks_.fixedUpdate();
      scheduler_.RunFixedStepWaits();
    }
    if (hooks_.update) hooks_.update();
    scheduler_.RunUpdateWaits();
    if (hooks_.lateUpdate) hooks_.lateUpdate();
    scheduler_.RunLateWaits();
    if (hooks_.render) hooks_.render();
    scheduler_.RunEndOfFrameWaits();
  }

  Scheduler scheduler_;
  ScopedScheduler scope_;
  Hooks hooks_;
  float deltaTime_;
  double fixedDeltaTime_;
  float timeScale_ = 1.0f;
  uint64_t frame_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double fixedTime_ = 0;
};

}  // namespace engine::testing
