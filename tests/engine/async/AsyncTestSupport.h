#pragma once
// Helpers shared by the async tests: a frame driver whose hooks name the current phase, so a coroutine
// can stamp where it resumed ("3:update"), and a guard that notes when a frame's locals are destroyed.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Async.h"
#include "engine/async/testing/FrameDriver.h"

namespace engine::asynctest {

/// Quarter-second frames and two fixed steps per frame keep every time exact in binary.
class PhasedDriver : public engine::testing::FrameDriver {
 public:
  PhasedDriver() : FrameDriver(0.25f, 0.125) {
    GetHooks().fixedUpdate = [this] { Enter("fixed"); };
    GetHooks().update = [this] { Enter("update"); };
    GetHooks().lateUpdate = [this] { Enter("late"); };
    GetHooks().render = [this] { Enter("end"); };
  }
  /// "<frame>:<phase>" of the moment it is called.
  std::string Stamp() const { return std::to_string(Frame()) + ":" + phase_; }
  /// Runs the action as component code of that phase ("fixed", "update", "late", "end") of that frame,
  /// before the phase's waits (the first fixed step only).
  void At(uint64_t frame, std::string phase, std::function<void()> action) {
    actions_.push_back({frame, std::move(phase), std::move(action)});
  }

 private:
  struct Action {
    uint64_t frame;
    std::string phase;
    std::function<void()> run;
  };
  void Enter(const std::string& phase) {
    bool repeatedFixed = phase == "fixed" && phase_ == "fixed";
    phase_ = phase;
    if (repeatedFixed) return;
    // By index: an action may schedule more actions.
    for (size_t i = 0; i < actions_.size(); ++i) {
      if (actions_[i].frame != Frame() || actions_[i].phase != phase || !actions_[i].run) continue;
      std::function<void()> run = std::exchange(actions_[i].run, nullptr);
      run();
    }
  }

  std::string phase_ = "setup";
  std::vector<Action> actions_;
};

/// Sets a flag when destroyed: shows that a coroutine frame was freed without running on.
struct DestroyFlag {
  bool* destroyed;
  explicit DestroyFlag(bool* flag) : destroyed(flag) {}
  DestroyFlag(const DestroyFlag&) = delete;
  ~DestroyFlag() { *destroyed = true; }
};

/// Awaits the wait, then appends `name@stamp` to the log.
inline Task<void> StampAfter(FrameWait wait, const PhasedDriver* driver, std::vector<std::string>* log,
                             std::string name) {
  co_await std::move(wait);
  log->push_back(name + "@" + driver->Stamp());
}

}  // namespace engine::asynctest
