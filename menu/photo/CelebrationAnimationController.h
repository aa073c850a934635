#pragma once
// The celebration of a finished look on the photo screen: a magic sound, one of the celebration
// skeleton's animations drawn at random, and a phrase that rises into place while it fades in, stays a
// moment and fades out, read by its voice.

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Text.h"
#include "foundation/audio/CelebratePhrases.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CelebrationAnimationController
    : public engine::ComponentT<CelebrationAnimationController, EntityBehaviour> {
 public:
  CelebrationAnimationController() = default;
  CelebrationAnimationController(const CelebrationAnimationController& other)
      : ComponentT(other),
        lable(other.lable),
        skeletonAnimation(other.skeletonAnimation),
        celebratePhrases(other.celebratePhrases),
        trackIndex(other.trackIndex),
        riseTime(other.riseTime),
        intervalTime(other.intervalTime),
        disapierTime(other.disapierTime),
        riseDistance(other.riseDistance) {}

  /// The phrase's label (a text of the photo screen's canvas).
  engine::Ref<engine::Text> lable;
  /// The celebration skeleton; each of its animations is one celebration.
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  CelebratePhrases celebratePhrases;
  int trackIndex = 0;
  float riseTime = 1;
  float intervalTime = 1;
  float disapierTime = 0.5f;
  /// How far below its place the phrase starts: one world unit of the photo screen, in canvas units.
  float riseDistance = 100;

  void ShowAnimation();
  void HideAnimation();
  void StartSpineAnimation();
  void StartTextAnimation();
  void StopSpineAnimation();
  void StopTextAnimation();

  bool TextAnimating() const { return textAnimationSequence.IsActive(); }
  const std::vector<std::string>& AnimationList() const { return animationList; }
  float DisplayPosition() const { return displayPosition; }
  float StartPosition() const { return startPosition; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("lable", lable);
    v.Reference("skeletonAnimation", skeletonAnimation);
    v.Field("trackIndex", trackIndex);
    v.Field("riseTime", riseTime);
    v.Field("intervalTime", intervalTime);
    v.Field("disapierTime", disapierTime);
  }

 protected:
  void Awake() override;
  void OnDisable() override { HideAnimation(); }

 private:
  std::vector<std::string> animationList;
  engine::SequenceHandle textAnimationSequence;
  engine::Vec3 defaultScale{1, 1, 1};
  engine::Vec2 defaultPosition;
  float startPosition = 0;
  float displayPosition = 0;
};

}  // namespace game
