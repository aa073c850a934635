/*
 * Moves a clock per track, swaps entries when a queued one falls due, and records what happened on
 * the way as an ordered list of notices. State changes only append to notices_, retired_ and
 * resets_; listeners are called from Deliver, once Update has moved the tracks. Replaced entries
 * live on in retired_ because a notice holds a bare pointer to its entry. Apply is the separate
 * pose step: it undoes the animations in resets_, then writes the current entries.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// A looping animation far shorter than a frame would otherwise flood the queue; past this many loops
// in one update only the last ones are reported.
constexpr long long kMaxLoopsPerUpdate = 64;

}  // namespace

// Track time is not wrapped when stored; this folds it into the animation. With a duration of 2, a
// track time of 5 gives 1 when looping and 2 otherwise, so a finished one-shot holds its last
// pose. fmod keeps the sign, so a looping -0.5 is lifted to 1.5.
float TrackEntry::AnimationTime() const {
  const float duration = animation_->Duration();
  if (duration <= 0) return 0;
  if (loop_) {
    const float t = std::fmod(trackTime_, duration);
    return t < 0 ? t + duration : t;
  }
  return std::clamp(trackTime_, 0.0f, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), empty_("<empty>", 0) {}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::Resolve(int track, std::string_view name) const {
  if (track < 0 || track >= kMaxTracks) {
    PlatformLog::Error("AnimationState: track " + std::to_string(track) + " is out of range");
    return nullptr;
  }
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr) {
    PlatformLog::Error("AnimationState: the skeleton has no animation '" + std::string(name) + "'");
  }
  return animation;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = Resolve(track, name);
  return animation == nullptr ? nullptr : Start(track, *animation, loop);
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* animation = Resolve(track, name);
  return animation == nullptr ? nullptr : Queue(track, *animation, loop, delay);
}

TrackEntry* AnimationState::SetEmptyAnimation(int track) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  return Start(track, empty_, false);
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float delay) {
  if (track < 0 || track >= kMaxTracks) return nullptr;
  return Queue(track, empty_, false, delay);
}

// Notices queue up as interrupt, end and dispose of the old entry, dispose of the queued ones,
// then start of the new one.
TrackEntry* AnimationState::Start(int track, const Animation& animation, bool loop) {
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  Track& t = tracks_[static_cast<size_t>(track)];
  if (t.current) {
    resets_.push_back(t.current->animation_);
    Retire(std::move(t.current), true);
  }
  DropQueued(t);
  t.current = std::make_unique<TrackEntry>(animation, track, loop);
  Notify(Kind::Start, *t.current);
  return t.current.get();
}

// The due time counts on the previous entry's track time, not from now. With an end of 2 and a
// delay of -0.5 it is 1.5; if the previous entry is a playing loop at track time 5, the end
// becomes 2 * (2 + 1) = 6 and the due time 5.5.
TrackEntry* AnimationState::Queue(int track, const Animation& animation, bool loop, float delay) {
  if (tracks_.size() <= static_cast<size_t>(track) || !tracks_[static_cast<size_t>(track)].current) {
    return Start(track, animation, loop);
  }
  Track& t = tracks_[static_cast<size_t>(track)];
  const TrackEntry& last = t.queued.empty() ? *t.current : *t.queued.back();
  float due = delay;
  if (delay <= 0) {
    float end = last.AnimationEnd();
    // A looping entry already playing hands over at the end of the loop it is in.
    if (t.queued.empty() && last.loop_ && end > 0) end *= std::floor(last.trackTime_ / end) + 1;
    due = std::max(0.0f, end + delay);
  }
  auto entry = std::make_unique<TrackEntry>(animation, track, loop);
  entry->delay_ = due;
  t.queued.push_back(std::move(entry));
  return t.queued.back().get();
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry, bool interrupted) {
  if (interrupted) Notify(Kind::Interrupt, *entry);
  Notify(Kind::End, *entry);
  Notify(Kind::Dispose, *entry);
  retired_.push_back(std::move(entry));
}

// Queued entries never started, so they get a dispose notice but no interrupt or end.
void AnimationState::DropQueued(Track& track) {
  for (auto& entry : track.queued) {
    Notify(Kind::Dispose, *entry);
    retired_.push_back(std::move(entry));
  }
  track.queued.clear();
}

// Adds nothing to resets_, which is why the pose stays as it was; the entry ends without an
// interrupt notice.
void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<size_t>(track)];
  if (t.current) Retire(std::move(t.current), false);
  DropQueued(t);
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)].current.get();
}

void AnimationState::Update(float dt) {
  const float delta = dt * timeScale_;
  for (Track& track : tracks_) UpdateTrack(track, delta);
  Deliver();
}

void AnimationState::UpdateTrack(Track& track, float delta) {
  while (track.current) {
    TrackEntry& entry = *track.current;
    const float target = entry.trackTime_ + delta * entry.timeScale_;
    if (track.queued.empty() || target < track.queued.front()->delay_) {
      Advance(entry, target);
      return;
    }
    // The queued entry is due within this step: play the current one up to the hand-over, then give
    // the rest of the step to the next one.
    const float due = std::max(entry.trackTime_, track.queued.front()->delay_);
    Advance(entry, due);
    // Converts the rest from the entry's time back to track time, since the next entry applies its
    // own scale. At time scale 2, a step of 0.5 from 1 with the hand-over at 1.5 has target 2 and
    // passes on (2 - 1.5) / 2 = 0.25.
    delta = entry.timeScale_ != 0 ? (target - due) / entry.timeScale_ : 0;
    std::unique_ptr<TrackEntry> next = std::move(track.queued.front());
    track.queued.pop_front();
    resets_.push_back(entry.animation_);
    Retire(std::move(track.current), true);
    track.current = std::move(next);
    Notify(Kind::Start, *track.current);
  }
}

// Queues the events and completions passed between the old time and the new one. The window is
// open at its start so that a key exactly on a step boundary fires once; the first advance
// includes its start, which lets keys at time 0 fire.
void AnimationState::Advance(TrackEntry& entry, float to) {
  const float from = entry.trackTime_;
  const bool first = !entry.advanced_;
  entry.advanced_ = true;
  entry.trackTime_ = to;
  if (to < from) return;  // Time running backwards fires nothing.
  const std::vector<EventKey>& events = entry.animation_->Events();
  const float duration = entry.animation_->Duration();
  // Keys in (lo, hi], or [lo, hi] when the start of the window is a fresh start.
  const auto fire = [&](float lo, bool includeLo, float hi) {
    for (const EventKey& key : events) {
      if (key.time > hi) break;
      if (key.time > lo || (includeLo && key.time == lo)) Notify(Kind::Event, entry, &key);
    }
  };
  // With no length there is no window to cross: keys at 0 fire on the first advance, and a looping
  // entry completes again on each later one.
  if (duration <= 0) {
    if (first) fire(0, true, 0);
    if (first || entry.loop_) Notify(Kind::Complete, entry);
    return;
  }
  if (!entry.loop_) {
    fire(from, first, to);
    // Limits completion to the step that reaches the end: with a duration of 2, 1.9 to 2.1
    // completes and 2.1 to 2.3 does not.
    if ((first || from < duration) && to >= duration) Notify(Kind::Complete, entry);
    return;
  }
  // With a duration of 1, a step from 0.8 to 2.3 covers loops 0 to 2: the windows are (0.8, 1],
  // [0, 1] and [0, 0.3], with a completion after each of the first two.
  long long loopFrom = static_cast<long long>(std::floor(from / duration));
  const long long loopTo = static_cast<long long>(std::floor(to / duration));
  bool skipped = false;
  if (loopTo - loopFrom > kMaxLoopsPerUpdate) {
    loopFrom = loopTo - kMaxLoopsPerUpdate;
    skipped = true;
  }
  for (long long loop = loopFrom; loop <= loopTo; ++loop) {
    const float base = static_cast<float>(loop) * duration;
    const bool partialStart = loop == loopFrom && !skipped;
    // A step ending exactly on a loop boundary already fires the new loop's keys at 0, so the
    // following step starts there with an open window. After skipping, the first reported loop is
    // played whole.
    fire(partialStart ? from - base : 0, partialStart ? first : true, loop == loopTo ? to - base : duration);
    if (loop < loopTo) Notify(Kind::Complete, entry);
  }
}

void AnimationState::Notify(Kind kind, TrackEntry& entry, const EventKey* key) {
  notices_.push_back({kind, &entry, key});
}

// Resets run before the tracks so that a property still keyed by a playing animation ends up with
// that value, not the setup one.
void AnimationState::Apply(Skeleton& skeleton) {
  for (const Animation* animation : resets_) animation->ResetKeyedToSetup(skeleton);
  resets_.clear();
  for (Track& track : tracks_) {
    if (track.current) track.current->animation_->Apply(skeleton, track.current->AnimationTime());
  }
}

int AnimationState::AddListener(AnimationListener listener) {
  // Ids start at 1, which leaves 0 free to mark a removed listener.
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void AnimationState::RemoveListener(int id) {
  for (auto& [listenerId, listener] : listeners_) {
    if (listenerId == id) listenerId = 0;  // erased after delivery: it may be running right now
  }
  if (!delivering_) std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
}

void AnimationState::Deliver() {
  if (delivering_) return;  // an Update from inside a callback: the outer loop delivers
  delivering_ = true;
  // Index loop: callbacks may append notices while we go.
  for (size_t i = 0; i < notices_.size(); ++i) {
    // Copied, because a callback can append to notices_ and move its storage.
    const Notice notice = notices_[i];
    TrackEntry& entry = *notice.entry;
    Event event;
    if (notice.key != nullptr) {
      event = {&data_->Events()[static_cast<size_t>(notice.key->event)], notice.key->time,
               notice.key->stringValue, notice.key->intValue, notice.key->floatValue};
    }
    // Copies, so a callback may replace the very listener that is running.
    const auto call = [&](const AnimationListener& listener) {
      std::function<void(TrackEntry&)> fn;
      switch (notice.kind) {
        case Kind::Start: fn = listener.start; break;
        case Kind::Interrupt: fn = listener.interrupt; break;
        case Kind::End: fn = listener.end; break;
        case Kind::Complete: fn = listener.complete; break;
        case Kind::Dispose: fn = listener.dispose; break;
        case Kind::Event: {
          auto onEvent = listener.event;
          if (onEvent) onEvent(entry, event);
          return;
        }
      }
      if (fn) fn(entry);
    };
    call(entry.listener_);
    // The size is read afresh each round, so a listener added by a callback also hears the current
    // notice.
    for (size_t l = 0; l < listeners_.size(); ++l) {
      if (listeners_[l].first != 0) call(listeners_[l].second);
    }
  }
  notices_.clear();
  retired_.clear();
  std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
  delivering_ = false;
}

}  // namespace engine
