#pragma once
// Plays an input script against a running engine, one step before each frame. Taps press in one frame
// and release in the next; drags move a little every frame. Points are converted from design
// coordinates to screen pixels through the scene dump's sizes.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/runtime/InputScript.h"

namespace engine {

class SceneDump;

class ScriptRunner {
 public:
  struct Host {
    /// Pointer input in screen pixels (origin bottom-left).
    std::function<void(Vec2)> pointerDown, pointerMove, pointerUp;
    /// Writes the last drawn frame; false (with a log line) when it could not.
    std::function<bool(const std::string&)> screenshot;
    std::function<bool(const std::string&)> dump;
  };

  ScriptRunner(InputScript script, Host host, const SceneDump& dump);

  /// Runs the commands due before the next frame of `frameSeconds`. False when a command failed;
  /// `error` then names its line.
  bool BeforeFrame(double frameSeconds, std::string& error);
  /// Every command has run (a release still pending counts as not finished).
  bool finished() const;

 private:
  enum class Phase { Ready, Waiting, TapRelease, Dragging };

  InputScript script_;
  Host host_;
  const SceneDump& dump_;
  size_t next_ = 0;
  Phase phase_ = Phase::Ready;
  int framesLeft_ = 0;
  double secondsLeft_ = 0;
  Vec2 dragFrom_, dragTo_, tapAt_;
  int dragStep_ = 0, dragSteps_ = 0;
};

}  // namespace engine
