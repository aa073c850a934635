#pragma once
// The order of one frame, in one place. Every timing the game relies on is a stage here:
//
//   0. BeginFrame    the clocks have advanced; schedulers take the new frame's times
//   1. Starts        Start() of components enabled since the last pass
//   2. FixedStep     zero or more fixed steps of 0.02 s of game time; in each: FixedUpdate(), the
//                    FixedStep systems (physics), then the AfterFixedStep systems (waits for the end
//                    of the physics step)
//   3. Input         pointer dispatch
//   4. Update        a second start pass (objects created by fixed steps or input), then Update()
//   5. UpdateWaits   waits tested at the update point (next frame, N frames, wait-until, delays)
//   6. Tweens
//   7. Animation     skeletons
//   8. LateUpdate    LateUpdate(), then the LateWaits systems
//   9. Render
//  10. EndOfFrame    waits for the end of the frame (after rendering)
//  11. Destruction   deferred Destroy() calls take effect
//
// Systems of other modules (async waits, tweens, skeletons, input, rendering) register into these
// stages; the scene's own hooks are called directly.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

enum class FrameStage {
  BeginFrame,
  Starts,
  FixedStep,
  AfterFixedStep,
  Input,
  Update,
  UpdateWaits,
  Tweens,
  Animation,
  LateUpdate,
  LateWaits,
  Render,
  EndOfFrame,
  Destruction,
};
inline constexpr int kFrameStageCount = static_cast<int>(FrameStage::Destruction) + 1;

/// Times of the current frame, in seconds.
struct FrameTime {
  uint64_t frameCount = 0;       ///< frames begun so far (the first frame is 1)
  double time = 0;               ///< game time: sum of scaled deltas
  double unscaledTime = 0;       ///< sum of unscaled deltas
  double realtimeSinceStartup = 0;
  double fixedTime = 0;          ///< game time of the last fixed step
  float deltaTime = 0;           ///< scaled delta of this frame (the fixed delta inside a fixed step)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame (a stall) counts as this long
  bool inFixedStep = false;
};

class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  /// The loop the game runs in (ambient, like the scene); null outside a running engine.
  static FrameLoop* Current();
  class ScopedCurrent {
   public:
    explicit ScopedCurrent(FrameLoop& loop);
    ~ScopedCurrent();
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

   private:
    FrameLoop* previous_;
  };

  Scene& scene() const { return scene_; }
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt > 0 ? dt : 0.02f; }
  void SetMaximumDeltaTime(float dt) { time_.maximumDeltaTime = dt; }
  /// Frames per second the window aims at (the headless runner ignores it).
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }

  using System = std::function<void()>;
  /// Registers a callback for a stage; callbacks of one stage run in registration order.
  int AddSystem(FrameStage stage, std::string name, System system);
  void RemoveSystem(int id);

  /// Runs one whole frame that lasted `realDeltaSeconds` of wall time.
  void Tick(double realDeltaSeconds);
  /// Runs `frames` frames of `dt` seconds each (tests and the headless runner).
  void Run(int frames, double dt = 1.0 / 60.0);
  /// The stage being run (for checks and diagnostics).
  FrameStage currentStage() const { return stage_; }

 private:
  struct Entry {
    int id;
    std::string name;
    System system;
  };
  void RunSystems(FrameStage stage);

  Scene& scene_;
  FrameTime time_;
  std::vector<Entry> systems_[kFrameStageCount];
  int nextSystemId_ = 1;
  int targetFrameRate_ = 60;
  FrameStage stage_ = FrameStage::Destruction;
};

/// Read-only access to the running loop's times, for game code.
struct Time {
  static const FrameTime& Now();
  static float deltaTime() { return Now().deltaTime; }
  static float unscaledDeltaTime() { return Now().unscaledDeltaTime; }
  static double time() { return Now().time; }
  static double unscaledTime() { return Now().unscaledTime; }
  static double realtimeSinceStartup() { return Now().realtimeSinceStartup; }
  static float fixedDeltaTime() { return Now().fixedDeltaTime; }
  static uint64_t frameCount() { return Now().frameCount; }
};

}  // namespace engine
