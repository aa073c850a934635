#pragma once
// A timeline of tweens and callbacks. The sequence owns the tweens put in it and drives them from its
// own playhead; a nested tween starts (reads its start value) only when the playhead reaches it.
//
// Loops: Restart rewinds every child to its start (latest first, so the earliest start wins for a
// shared target) and plays again; Yoyo plays the timeline backwards every other loop; Incremental
// behaves as Restart. Callbacks in the timeline, and the children's own callbacks, fire only while
// the timeline plays forward. The ease of a sequence is ignored: its time runs linearly.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceTween final : public Tween {
 public:
  SequenceTween();
  ~SequenceTween() override;

  /// Places `tween` at the end of the timeline. Returns false (with a warning in the log, the tween
  /// left as it was) if it cannot join: already started, ended, nested elsewhere, speed-based, this
  /// sequence or one containing it, or this sequence has started.
  bool Append(const std::shared_ptr<Tween>& tween);
  /// Places `tween` at the same time as the tween appended or inserted last.
  bool Join(const std::shared_ptr<Tween>& tween);
  /// Places `tween` at `time` seconds into the timeline.
  bool Insert(float time, const std::shared_ptr<Tween>& tween);
  /// Adds an empty stretch at the end.
  void AppendInterval(float seconds);
  /// Adds an empty stretch at the start, moving everything later.
  void PrependInterval(float seconds);
  /// Calls `callback` when the playhead reaches the current end of the timeline.
  void AppendCallback(Callback callback);
  /// Calls `callback` when the playhead reaches `time`.
  void InsertCallback(float time, Callback callback);

 protected:
  void Render(double position, int loop) override;
  void OnEnded(bool completed) override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<Tween> tween;  // null for a callback
    Callback callback;
  };

  bool Place(double start, const std::shared_ptr<Tween>& tween);
  bool Contains(const Tween* tween) const;
  void AddItem(Item item);
  void MovePlayhead(double to, bool callbacks);

  std::vector<Item> items_;  // sorted by start, insertion order kept among equals
  double lastTweenStart_ = 0;
  double playhead_ = 0;
  int renderedLoop_ = 0;
  bool atLoopStart_ = true;  // a callback at the very start of a loop still has to fire
};

}  // namespace engine
