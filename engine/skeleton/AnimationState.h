#pragma once
// Plays animations of one skeleton on numbered tracks. Higher tracks are applied after lower ones,
// so they win where both key a property. There is no cross-fade: a new animation replaces the old
// one at once, and the properties only the old one keyed go back to their setup values at the next
// Apply. Clearing a track leaves the pose where it is.
//
// Callbacks and events are queued while the state changes and delivered at the end of Update, in
// the order they happened. Changes made outside Update (SetAnimation from game code) are delivered
// at the next Update, so the caller can attach its listener to the returned entry first.
// A TrackEntry* stays valid until its dispose callback has run.

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

class Skeleton;

class AnimationState {
 public:
  /// Highest track index plus one.
  static constexpr int kMaxTracks = 32;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& Data() const { return *data_; }

  /// Replaces whatever plays on the track (and drops what was queued there). Returns nullptr and
  /// logs an error when the name is unknown or the track out of range.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  /// Queues the animation after the last one on the track. A positive delay starts it that many
  /// seconds into the previous entry; zero or less starts it when the previous entry ends its
  /// current loop (or its first play when queued), plus the delay. On an empty track it starts at once.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  /// Replaces the track's animation with one that keys nothing: keyed properties return to setup.
  TrackEntry* SetEmptyAnimation(int track);
  TrackEntry* AddEmptyAnimation(int track, float delay);
  /// Ends the track's entry and drops what was queued there.
  void ClearTrack(int track);
  void ClearTracks();
  /// The entry playing on the track, or nullptr.
  TrackEntry* GetCurrent(int track);

  /// Moves every track forward by dt seconds (times the time scale), starts queued entries that
  /// are due, then delivers the queued callbacks.
  void Update(float dt);
  /// Poses the skeleton from every track, lowest first. Does not update world transforms.
  void Apply(Skeleton& skeleton);

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  /// Listeners that hear about every entry, after the entry's own listener. Returns an id.
  int AddListener(AnimationListener listener);
  void RemoveListener(int id);

 private:
  enum class Kind { Start, Interrupt, End, Complete, Dispose, Event };
  struct Notice {
    Kind kind;
    TrackEntry* entry;
    const EventKey* key;
  };
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queued;
  };

  TrackEntry* Start(int track, const Animation& animation, bool loop);
  TrackEntry* Queue(int track, const Animation& animation, bool loop, float delay);
  const Animation* Resolve(int track, std::string_view name) const;
  void Retire(std::unique_ptr<TrackEntry> entry, bool interrupted);
  void DropQueued(Track& track);
  void UpdateTrack(Track& track, float dt);
  void Advance(TrackEntry& entry, float to);
  void Notify(Kind kind, TrackEntry& entry, const EventKey* key = nullptr);
  void Deliver();

  std::shared_ptr<const SkeletonData> data_;
  Animation empty_;  // what SetEmptyAnimation plays: it keys nothing
  std::vector<Track> tracks_;
  std::vector<Notice> notices_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  std::vector<const Animation*> resets_;
  std::vector<std::pair<int, AnimationListener>> listeners_;
  int nextListenerId_ = 1;
  float timeScale_ = 1;
  bool delivering_ = false;
};

}  // namespace engine
