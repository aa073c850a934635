#pragma once
// Small enumerations shared by the waits, the scheduler and the cancellation timers.

#include <cstdint>

namespace engine {

/// Which clock a timed wait reads.
enum class DelayType : uint8_t {
  GameTime,  ///< scaled game time: stops while the game is paused
  Unscaled,  ///< game time without the time scale
  Realtime,  ///< wall time since start-up, as the frame loop reports it
};

/// The points of a frame where waits resume, in frame order.
enum class FrameTiming : uint8_t {
  FixedUpdate,  ///< after each fixed physics step
  Update,       ///< the update point, after the components' Update
  LateUpdate,   ///< after LateUpdate
  EndOfFrame,   ///< after rendering
};

}  // namespace engine
