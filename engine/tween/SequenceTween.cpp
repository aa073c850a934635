/*
 * Plays child tweens and callbacks along one timeline. Before the start, the building methods put
 * items into a list sorted by start time and stretch the loop duration to cover them. Once
 * running, Render turns a position and loop into a playhead time, and MovePlayhead advances or
 * rewinds the children to it. Children and callbacks may end the sequence while it is being moved,
 * so its activity is checked again after each of them runs.
 */
#include "engine/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

SequenceTween::SequenceTween() : Tween(0) {}

SequenceTween::~SequenceTween() = default;

// Searches nested sequences too, so Place can refuse a cycle at any depth.
bool SequenceTween::Contains(const Tween* tween) const {
  for (const Item& item : items_) {
    if (!item.tween) continue;
    if (item.tween.get() == tween) return true;
    if (auto* nested = dynamic_cast<const SequenceTween*>(item.tween.get()); nested && nested->Contains(tween)) {
      return true;
    }
  }
  return false;
}

bool SequenceTween::Place(double start, const std::shared_ptr<Tween>& tween) {
  const char* problem = nullptr;
  if (!tween) problem = "no tween";
  else if (IsStarted()) problem = "the sequence has already started";
  else if (!tween->IsActive()) problem = "the tween has ended";
  else if (tween->IsStarted()) problem = "the tween has already started";
  else if (tween->IsNested()) problem = "the tween is already in a sequence";
  else if (tween->IsSpeedBased()) problem = "a speed-based tween has no duration until it starts";
  else if (tween.get() == this) problem = "a sequence cannot contain itself";
  else if (auto* nested = dynamic_cast<const SequenceTween*>(tween.get()); nested && nested->Contains(this)) {
    problem = "the tween contains this sequence";
  }
  if (problem) {
    PlatformLog::Warning(std::string("Sequence: cannot add a tween: ") + problem);
    return false;
  }
  // An endless child would leave the timeline without an end.
  if (tween->Loops() < 0) {
    PlatformLog::Warning("Sequence: a tween with endless loops plays once inside a sequence");
    tween->SetLoops(1, tween->Looping());
  }
  tween->owner_ = this;
  // Only tweens set this, so a Join after an added callback still lines up with the last tween.
  lastTweenStart_ = start;
  AddItem(Item{start, tween, nullptr});
  const double end = start + tween->Delay() + tween->FullDuration();
  if (end > LoopDuration()) SetLoopDuration(static_cast<float>(end));
  return true;
}

void SequenceTween::AddItem(Item item) {
  // Items with equal starts stay in the order they were added. MovePlayhead relies on the sorting
  // to stop early.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double s, const Item& other) { return s < other.start; });
  items_.insert(at, std::move(item));
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& tween) { return Place(LoopDuration(), tween); }

bool SequenceTween::Join(const std::shared_ptr<Tween>& tween) { return Place(lastTweenStart_, tween); }

bool SequenceTween::Insert(float time, const std::shared_ptr<Tween>& tween) {
  return Place(time > 0 ? time : 0, tween);
}

void SequenceTween::AppendInterval(float seconds) {
  if (IsStarted() || !(seconds > 0)) return;
  SetLoopDuration(LoopDuration() + seconds);
}

void SequenceTween::PrependInterval(float seconds) {
  if (IsStarted() || !(seconds > 0)) return;
  // Shifting all items by the same amount keeps them sorted.
  for (Item& item : items_) item.start += seconds;
  lastTweenStart_ += seconds;
  SetLoopDuration(LoopDuration() + seconds);
}

void SequenceTween::AppendCallback(Callback callback) { InsertCallback(LoopDuration(), std::move(callback)); }

void SequenceTween::InsertCallback(float time, Callback callback) {
  // An empty callback must not get in, as MovePlayhead calls it unchecked.
  if (IsStarted() || !callback) return;
  const double at = time > 0 ? time : 0;
  AddItem(Item{at, nullptr, std::move(callback)});
  if (at > LoopDuration()) SetLoopDuration(static_cast<float>(at));
}

void SequenceTween::Render(double position, int loop) {
  // Odd yoyo loops mirror the position: 0.5 in a loop of 2 seconds becomes 1.5.
  const bool backwards = Looping() == LoopType::Yoyo && (loop % 2) == 1;
  const double p = backwards ? LoopDuration() - position : position;
  if (loop != renderedLoop_ && Looping() != LoopType::Yoyo) {
    // A new loop of a restarting timeline: put every child back at its start first.
    MovePlayhead(0, false);
    // Set after the rewind, because a forward MovePlayhead clears it. It lets callbacks at time 0
    // fire again in the new loop.
    atLoopStart_ = true;
  }
  renderedLoop_ = loop;
  MovePlayhead(p, FiringCallbacks());
}

void SequenceTween::MovePlayhead(double to, bool callbacks) {
  const double from = playhead_;
  if (to >= from) {
    const bool inclusive = atLoopStart_;
    atLoopStart_ = false;
    playhead_ = to;
    for (size_t i = 0; i < items_.size(); ++i) {
      // Callbacks may not add items (the sequence has started), so indices stay valid.
      Item& item = items_[i];
      if (item.start > to) break;
      if (!item.tween) {
        // Normally the start of the step is excluded and its end included, so a callback at 1
        // fires when moving from 0.5 to 1 but not again from 1 to 2.
        const bool reached = item.start > from || (inclusive && item.start >= from);
        if (callbacks && reached) {
          item.callback();
          if (!IsActive()) return;
        }
        continue;
      }
      Tween& child = *item.tween;
      if (!child.IsActive()) continue;
      if (child.HasExpiredLink()) {
        child.Finish(false, false);
        continue;
      }
      const double local = to - item.start - child.Delay();
      if (local < 0) continue;
      // Skipping a child already at its end keeps onComplete_ from being called on every later
      // step.
      if (child.IsStarted() && child.atEnd_) continue;
      const bool finished = child.AdvanceTo(local, callbacks);
      if (!IsActive()) return;
      if (finished && callbacks && child.onComplete_) {
        child.onComplete_();
        if (!IsActive()) return;
      }
    }
    return;
  }
  playhead_ = to;
  // Rewinds from last to first, so where two children drive the same value the earlier one writes
  // last. Callback items are passed over: they do not fire while the playhead moves back.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (!item.tween || !item.tween->IsStarted() || !item.tween->IsActive()) continue;
    Tween& child = *item.tween;
    if (child.HasExpiredLink()) {
      child.Finish(false, false);
      continue;
    }
    const double local = to - item.start - child.Delay();
    // A playhead before the child's start, or within its delay, puts it back at its beginning.
    child.RewindTo(local > 0 ? local : 0);
  }
}

void SequenceTween::OnEnded(bool completed) {
  // The children end with their sequence; they already reported their own completion on the way.
  for (Item& item : items_) {
    if (item.tween) item.tween->Finish(completed, false);
  }
}

}  // namespace engine
