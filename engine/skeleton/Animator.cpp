/*
 * Keeps its own clock over a list of named states and, when a view is set, starts the matching
 * skeleton animation beside it. Play picks the state and zeroes elapsed_, StepAnimation adds
 * scaled time, and GetCurrentAnimatorStateInfo derives the normalised time from that. The clock
 * does not read the skeleton, so a state with no drawn animation is timed the same way.
 */
#include "engine/skeleton/Animator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {

// current_ and elapsed_ are left out, so a copy starts with no state playing and its own Awake can
// start the default one.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      IAnimatedSkeleton(other),
      states(other.states),
      speed(other.speed),
      defaultState(other.defaultState),
      view(other.view) {}

void Animator::Awake() {
  if (!defaultState.empty() && !current_) Play(defaultState);
}

const Animator::State* Animator::Find(std::string_view name) const {
  for (const State& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

bool Animator::Play(std::string_view name) {
  const State* state = Find(name);
  if (state == nullptr) {
    PlatformLog::Warning("Animator on '" + gameObject().name() + "': no state '" + std::string(name) + "'");
    return false;
  }
  current_ = static_cast<size_t>(state - states.data());
  elapsed_ = 0;
  if (SkeletonGraphic* skeleton = view.Get()) {
    AnimationState* drawn = skeleton->AnimationState();
    if (drawn != nullptr && skeleton->skeletonData != nullptr &&
        skeleton->skeletonData->FindAnimation(state->name)) {
      drawn->SetAnimation(0, state->name, state->loop);
    }
  }
  return true;
}

// The range check covers `states` being shortened after Play. A length of 2 with 5 seconds elapsed
// gives 2.5; a zero length reads as 1 at once.
std::optional<AnimatorStateInfo> Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0 || !current_ || *current_ >= states.size()) return std::nullopt;
  const State& state = states[*current_];
  AnimatorStateInfo info{state.name, state.length, state.loop, 0};
  info.normalizedTime = state.length > 0 ? elapsed_ / state.length : 1.0f;
  return info;
}

void Animator::StepAnimation(float dt) {
  if (current_) elapsed_ += dt * speed;
}

void Animator::Reflect(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("defaultState", defaultState);
  v.Reference("view", view);
  const std::optional<size_t> count = v.BeginList("states", states.size());
  if (count) {
    states.resize(*count);
    for (size_t i = 0; i < *count; ++i) {
      // A record that does not open leaves its state as resize kept or created it.
      if (!v.BeginRecord(std::to_string(i))) continue;
      v.Field("name", states[i].name);
      v.Field("length", states[i].length);
      v.Field("loop", states[i].loop);
      v.EndRecord();
    }
    v.EndList();
  }
}

}  // namespace engine
