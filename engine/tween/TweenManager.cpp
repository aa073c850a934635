/*
 * Keeps the list of tweens, steps them and kills them in bulk. Callbacks may re-enter the manager
 * during any of these passes, so a busy counter puts off removal until the outermost pass is done.
 * Scope objects choose which manager Current returns.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {
namespace {

TweenManager*& CurrentSlot() {
  static TweenManager* current = nullptr;
  return current;
}

}  // namespace

TweenManager::~TweenManager() {
  // Runs while the list is still intact, so OnKill callbacks fire and awaiting coroutines resume.
  KillAll(false);
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

TweenManager* TweenManager::Current() { return CurrentSlot(); }

TweenManager::Scope::Scope(TweenManager& manager) : previous_(CurrentSlot()) { CurrentSlot() = &manager; }

// Puts back the manager that was current before, so scopes can nest if they close in reverse
// order.
TweenManager::Scope::~Scope() { CurrentSlot() = previous_; }

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
  ++busy_;
  // Callbacks may append to tweens_ (reallocating it), so index afresh each time; the tween objects
  // themselves stay put until the sweep.
  const size_t count = tweens_.size();
  // The count is taken beforehand, so a tween added by a callback waits for the next Step.
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    tween->Update(tween->IsUnscaled() ? unscaledDeltaTime : deltaTime);
  }
  --busy_;
  SweepIfIdle();
}

int TweenManager::KillById(std::int64_t id, bool complete) {
  ++busy_;
  int killed = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    // Nested tweens ignore Kill, so they are skipped and not counted.
    if (!tween->IsActive() || tween->IsNested() || !tween->HasId(id)) continue;
    tween->Kill(complete);
    ++killed;
  }
  --busy_;
  SweepIfIdle();
  return killed;
}

int TweenManager::KillAll(bool complete) {
  ++busy_;
  int killed = 0;
  // Tweens that callbacks add during the pass are not killed.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (!tween->IsActive() || tween->IsNested()) continue;
    tween->Kill(complete);
    ++killed;
  }
  --busy_;
  SweepIfIdle();
  return killed;
}

bool TweenManager::IsTweening(std::int64_t id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const std::shared_ptr<Tween>& t) {
    // Ended and nested tweens can stay listed until the next sweep, so they are filtered out here.
    return t->IsActive() && !t->IsNested() && t->HasId(id);
  });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return t->IsActive() && !t->IsNested();
  }));
}

void TweenManager::SweepIfIdle() {
  // A KillAll called from a callback in Step takes the counter from 1 to 2 and back to 1, so
  // nothing is erased under the running loop.
  if (busy_ > 0) return;
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

}  // namespace engine
