#pragma once
// A small state animator: a list of named states, each with a length in seconds, one of which plays at
// a time. Game code plays a state by name and reads the current state's name and normalised time (0 at
// its start, 1 when it has played its length once; it counts on past 1, a looping state once per
// loop). The frame's animation stage steps it with the skeletons. A UI skeleton may draw the states:
// playing a state plays the skeleton's animation of the same name on its track 0, when it has one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonAnimationSystem.h"

namespace engine {

class SkeletonGraphic;

struct AnimatorStateInfo {
  std::string name;
  float length = 0;
  bool loop = false;
  float normalizedTime = 0;
};

class Animator final : public ComponentT<Animator>, public IAnimatedSkeleton {
 public:
  struct State {
    std::string name;
    /// Seconds the state takes to play once; 0 plays it out at once.
    float length = 1;
    bool loop = false;
  };

  Animator() = default;
  Animator(const Animator& other);

  /// The states of layer 0 (the only layer), by name.
  std::vector<State> states;
  /// Multiplies the frame's delta time.
  float speed = 1;
  /// Played when the animator first wakes; empty: none until Play.
  std::string defaultState;
  /// The UI skeleton that draws the states (may be none).
  Ref<SkeletonGraphic> view;

  /// Starts `state` from its beginning (also when it is the one playing). False, with a warning in the
  /// log, when there is no state of that name: the current state plays on.
  bool Play(std::string_view state);
  /// The state playing on `layer`, none before the first Play or for a layer the animator has not.
  std::optional<AnimatorStateInfo> GetCurrentAnimatorStateInfo(int layer) const;

  void StepAnimation(float dt) override;
  bool UsesUnscaledTime() const override { return false; }
  void Reflect(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { SkeletonAnimationSystem::Add(*this); }
  void OnDisable() override { SkeletonAnimationSystem::Remove(*this); }

 private:
  const State* Find(std::string_view name) const;

  std::optional<size_t> current_;
  float elapsed_ = 0;
};

}  // namespace engine
