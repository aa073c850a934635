#pragma once
// One animation playing (or waiting to play) on a track of an AnimationState.

#include <functional>
#include <string>
#include <string_view>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class TrackEntry;

/// An event key reached during an update, with the values it carries.
struct Event {
  const EventData* data = nullptr;
  float time = 0;  ///< Key time within the animation, in seconds.
  std::string_view stringValue;
  int intValue = 0;
  float floatValue = 0;
  std::string_view Name() const { return data->name; }
};

/// Callbacks of an entry (or of a whole state); any of them may be left empty. They run after
/// AnimationState::Update has finished moving the tracks, in the order things happened, and may call
/// back into the state (set or add animations, clear tracks) safely.
struct AnimationListener {
  std::function<void(TrackEntry&)> start;      ///< The entry became the current one of its track.
  std::function<void(TrackEntry&)> interrupt;  ///< Another entry replaced it.
  std::function<void(TrackEntry&)> end;        ///< It left its track (replaced or cleared).
  std::function<void(TrackEntry&)> complete;   ///< It reached its duration (each loop when looping).
  std::function<void(TrackEntry&)> dispose;    ///< Last call: the entry is freed right after.
  std::function<void(TrackEntry&, const Event&)> event;
};

class TrackEntry {
 public:
  TrackEntry(const Animation& animation, int track, bool loop)
      : animation_(&animation), track_(track), loop_(loop) {}

  const Animation& GetAnimation() const { return *animation_; }
  const std::string& AnimationName() const { return animation_->Name(); }
  int TrackIndex() const { return track_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  /// Seconds played since the entry became current (grows past the duration; loops do not wrap it).
  float TrackTime() const { return trackTime_; }
  void SetTrackTime(float seconds) { trackTime_ = seconds; }
  /// Length of one play of the animation, in seconds.
  float AnimationEnd() const { return animation_->Duration(); }
  /// The time the animation is posed at: the track time wrapped into one loop, or held at the end.
  float AnimationTime() const;
  /// True once the animation has played to its end at least once.
  bool IsComplete() const { return trackTime_ >= animation_->Duration(); }

  /// Multiplies the state's time scale for this entry.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  /// For a queued entry: the previous entry's track time at which this one starts.
  float Delay() const { return delay_; }

  AnimationListener& Listener() { return listener_; }

 private:
  friend class AnimationState;
  const Animation* animation_;
  int track_;
  bool loop_;
  float trackTime_ = 0;
  float timeScale_ = 1;
  float delay_ = 0;
  bool advanced_ = false;  // false until the first update moved it, so keys at time 0 fire once
  AnimationListener listener_;
};

}  // namespace engine
