#pragma once
// The boy of a date as an animated skeleton: made under this component's object, playing one looping
// animation at a time. Each animation started cancels the wait of the one before, so only the newest
// chain goes on. The photo-screen variant meets the doll, idles on random animations, answers a tap and
// strikes a photo pose.

#include <memory>
#include <vector>

#include "content/services/DatingChallenge.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace DailyChallenge {

enum class BoyOnDateAnimationNames : int { happy = 0, idle = 1, love = 2, photo = 3, touch = 4 };
const char* AnimationName(BoyOnDateAnimationNames name);

class BoyOnDateSpineAnimation : public engine::ComponentT<BoyOnDateSpineAnimation, game::EntityBehaviour> {
 public:
  BoyOnDateSpineAnimation();
  BoyOnDateSpineAnimation(const BoyOnDateSpineAnimation& other);
  ~BoyOnDateSpineAnimation() override;

  /// The draw-order group the boy draws just above (world boys; order + 1).
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// Made on a canvas (the date pop-up) rather than in the world (the photo screen).
  bool inUi = false;
  /// World boys: object units per skeleton unit.
  float skeletonScale = 0.01f;

  /// Replaces the boy by a new one of this skeleton, looping idle; no skeleton: no boy.
  virtual void SpawnSpineBoy(std::shared_ptr<const engine::SkeletonAsset> spineFile);
  /// Loops the animation and completes after one play-through of it (at least one frame); ends
  /// cancelled when another animation, a stop or the boy's removal comes first.
  engine::Task<void> SetAnimation(BoyOnDateAnimationNames animationName);
  void StopAnimation();
  void DestroySpineBoy();

  engine::GameObject* CurrentBoySpineAnimation() const { return boy_.Get(); }
  /// The name of the animation last set on the boy ("" for none).
  const std::string& CurrentAnimation() const { return current_; }
  bool HasBoy() const { return boy_.Get() != nullptr; }

 protected:
  void OnDestroy() override;

 private:
  static engine::Task<void> Play(engine::Ref<BoyOnDateSpineAnimation> self, float seconds,
                                 engine::CancellationToken token);

  engine::Ref<engine::GameObject> boy_;
  std::string current_;

 protected:
  std::unique_ptr<engine::CancellationTokenSource> CancellationTokenSource;
};

/// Raised to ask the photo screen's boy for his photo pose.
class IBoyOnDateSpineAnimationInPhotoScreen : public virtual game::IGlobalSubscriber {
 public:
  virtual void OnMakePhoto() = 0;
};
GAME_BUS_INTERFACE(IBoyOnDateSpineAnimationInPhotoScreen);

class BoyOnDateSpineAnimationInPhotoScreen final
    : public engine::ComponentT<BoyOnDateSpineAnimationInPhotoScreen, BoyOnDateSpineAnimation>,
      public IBoyOnDateSpineAnimationInPhotoScreen,
      public game::IBoyOnDatePhotoScreen {
 public:
  BoyOnDateSpineAnimationInPhotoScreen() = default;
  BoyOnDateSpineAnimationInPhotoScreen(const BoyOnDateSpineAnimationInPhotoScreen& other) = default;

  std::vector<BoyOnDateAnimationNames> randomReactionAnimations = {BoyOnDateAnimationNames::happy,
                                                                   BoyOnDateAnimationNames::love};
  std::vector<BoyOnDateAnimationNames> idleRandomAnimations = {
      BoyOnDateAnimationNames::happy, BoyOnDateAnimationNames::love, BoyOnDateAnimationNames::idle,
      BoyOnDateAnimationNames::photo};

  void SpawnSpineBoy(std::shared_ptr<const engine::SkeletonAsset> spineFile) override;
  void OnGirlMeet() override;
  void DestroySpineBoy() override { BoyOnDateSpineAnimation::DestroySpineBoy(); }
  engine::Task<void> PlayIdleCycle();
  engine::Task<void> OnClick();
  void OnMakePhoto() override;
  /// The boy's touch area.
  void CreateCollider();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> Meet(engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self);
  static engine::Task<void> IdleCycle(engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self);
  static engine::Task<void> Touch(engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self);
  static engine::Task<void> Pose(engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self);
  static BoyOnDateAnimationNames Pick(const std::vector<BoyOnDateAnimationNames>& names);
  bool subscribed_ = false;
};

}  // namespace DailyChallenge

namespace game {
using DailyChallenge::BoyOnDateAnimationNames;
using DailyChallenge::BoyOnDateSpineAnimation;
using DailyChallenge::BoyOnDateSpineAnimationInPhotoScreen;
}  // namespace game
