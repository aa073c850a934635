/*
 * Plays a parsed script as a small state machine that is asked once before each frame. BeforeFrame
 * first finishes what an earlier command left running, a wait, a drag or a pending release, and
 * then runs commands until one needs a frame to pass. Commands that need none, such as a
 * screenshot, run back to back before the same frame. Pointer positions are converted to screen
 * pixels when their command starts and kept in that form until the release.
 */
#include "engine/runtime/ScriptRunner.h"

#include "engine/core/ApplicationFocus.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneDump.h"

namespace engine {

ScriptRunner::ScriptRunner(InputScript script, Host host, const SceneDump& dump)
    : script_(std::move(script)), host_(std::move(host)), dump_(dump) {}

// Both tests matter: after a final tap the list is used up while the release is still to come.
bool ScriptRunner::finished() const { return next_ >= script_.commands.size() && phase_ == Phase::Ready; }

bool ScriptRunner::BeforeFrame(double frameSeconds, std::string& error) {
  switch (phase_) {
    case Phase::Waiting:
      // The call that starts a wait already lets one frame through. For "wait 2" it sets 2, the
      // next call counts down to 1 and lets the second through, and the one after reaches 0 and
      // goes on to the next command.
      if (framesLeft_ > 0 && --framesLeft_ > 0) return true;
      if (secondsLeft_ > 0) {
        secondsLeft_ -= frameSeconds;
        // The tolerance keeps rounding left over from repeated subtraction from costing an extra
        // frame.
        if (secondsLeft_ > 1e-9) return true;
      }
      phase_ = Phase::Ready;
      break;
    case Phase::TapRelease:
      if (host_.pointerUp) host_.pointerUp(tapAt_);
      phase_ = Phase::Ready;
      return true;  // the release takes this frame
    case Phase::Dragging: {
      ++dragStep_;
      // With 10 steps the pointer is at 0.1 of the way on the first move and exactly at the end on
      // the tenth. The release follows on the next call, so the whole drag spans 12 frames.
      const Vec2 p = Vec2::Lerp(dragFrom_, dragTo_, static_cast<float>(dragStep_) / dragSteps_);
      if (host_.pointerMove) host_.pointerMove(p);
      if (dragStep_ >= dragSteps_) {
        tapAt_ = p;
        phase_ = Phase::TapRelease;
      }
      return true;
    }
    case Phase::Ready: break;
  }

  while (next_ < script_.commands.size()) {
    // Advanced before the command runs, so a failed command is not tried again by a later call.
    const ScriptCommand& c = script_.commands[next_++];
    const std::string where = "line " + std::to_string(c.line) + ": ";
    switch (c.kind) {
      case ScriptCommand::Kind::WaitFrames:
        // A zero wait takes no frame; the next command runs in this same call.
        if (c.frames == 0) break;
        phase_ = Phase::Waiting;
        framesLeft_ = c.frames;
        secondsLeft_ = 0;
        return true;
      case ScriptCommand::Kind::WaitSeconds:
        if (c.seconds <= 0) break;
        phase_ = Phase::Waiting;
        framesLeft_ = 0;
        secondsLeft_ = c.seconds;
        return true;
      case ScriptCommand::Kind::Tap:
        tapAt_ = dump_.DesignToScreen(c.from);
        if (host_.pointerDown) host_.pointerDown(tapAt_);
        phase_ = Phase::TapRelease;
        return true;
      case ScriptCommand::Kind::Drag:
        dragFrom_ = dump_.DesignToScreen(c.from);
        dragTo_ = dump_.DesignToScreen(c.to);
        dragStep_ = 0;
        dragSteps_ = c.frames;
        if (host_.pointerDown) host_.pointerDown(dragFrom_);
        phase_ = Phase::Dragging;
        return true;
      case ScriptCommand::Kind::TapObject: {
        Scene* scene = Scene::Current();
        GameObject* target = scene ? scene->Find(c.argument) : nullptr;
        if (target == nullptr) {
          error = where + "no object at '" + c.argument + "'";
          return false;
        }
        if (!target->activeInHierarchy()) {
          error = where + "object '" + c.argument + "' is not active";
          return false;
        }
        const ObjectInfo info = dump_.Inspect(*target);
        // A tap outside the screen would reach nothing a player could touch, so it fails the script
        // rather than pass for a tap that happened.
        const Vec2 design = dump_.DesignSize();
        // Both the centre and the limits are in design pixels, edges included. An object without a
        // rectangle counts as off the screen.
        const bool onScreen = info.screenRect && info.screenRect->center().x >= 0 &&
                              info.screenRect->center().y >= 0 && info.screenRect->center().x <= design.x &&
                              info.screenRect->center().y <= design.y;
        if (!onScreen) {
          error = where + "object '" + c.argument + "' is not on the screen";
          return false;
        }
        tapAt_ = dump_.DesignToScreen(info.screenRect->center());
        if (host_.pointerDown) host_.pointerDown(tapAt_);
        phase_ = Phase::TapRelease;
        return true;
      }
      case ScriptCommand::Kind::Screenshot:
        // A host lacking this callback fails the script, whereas missing pointer callbacks are
        // simply skipped.
        if (!host_.screenshot || !host_.screenshot(c.argument)) {
          error = where + "could not write the screenshot '" + c.argument + "'";
          return false;
        }
        break;
      case ScriptCommand::Kind::Focus: {
        // Told between frames, as the window's own focus events are.
        Scene* scene = Scene::Current();
        if (scene == nullptr) {
          error = where + "no scene to tell of the focus";
          return false;
        }
        SendApplicationFocus(*scene, c.hasFocus);
        break;
      }
      case ScriptCommand::Kind::Dump:
        if (!host_.dump || !host_.dump(c.argument)) {
          error = where + "could not write the scene dump '" + c.argument + "'";
          return false;
        }
        break;
    }
  }
  return true;
}

}  // namespace engine
