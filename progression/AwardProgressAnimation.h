#pragma once
// The award overlay: a star labelled with the points won flies in while the reward bar fills toward the
// next progress reward. A tap hurries it past the fill.

#include <memory>
#include <optional>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "progression/IProgressController.h"
#include "progression/ProgressBars.h"

namespace game {

/// The star of the award overlay.
class FlyingStarAnimation final : public engine::ComponentT<FlyingStarAnimation, EntityBehaviour> {
 public:
  static constexpr const char* APPEARANCE_ANIMATION_NAME = "open";
  static constexpr const char* IDLE_ANIMATION_NAME = "idle";
  static constexpr const char* HIDE_ANIMATION_NAME = "back";

  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  AudioClipPtr appearanceSound;
  int progressValue = 0;

  engine::Task<void> Show(int value, engine::CancellationToken token);
  engine::Task<void> Hide(engine::CancellationToken token);
  /// The first pose of "open", not looping.
  void ResetAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Listen();
  engine::CancellationToken originCancellationToken_;
  engine::AnimationState* listened_ = nullptr;
  int listenerId_ = -1;
};

class AwardProgressAnimation final : public engine::ComponentT<AwardProgressAnimation, EntityBehaviour>,
                                     public engine::IPointerClickHandler {
 public:
  AwardProgressAnimation() = default;
  AwardProgressAnimation(const AwardProgressAnimation& other)
      : ComponentT(other),
        engine::IPointerClickHandler(other),
        backgroundImage(other.backgroundImage),
        canvasGroup(other.canvasGroup),
        flyingStarAnimation(other.flyingStarAnimation),
        rewardProgressBar(other.rewardProgressBar) {}

  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<FlyingStarAnimation> flyingStarAnimation;
  engine::Ref<RewardProgressBar> rewardProgressBar;

  /// The bar shows the controller's total without animation.
  void InitProgress(IProgressController& pc);
  void SetSavedValue(int progress, const ProgressStatus& status);
  /// Shows the points won since the listeners were last told.
  engine::Task<void> Show(IProgressController& pc);
  engine::Task<void> Show(int awardedPoints, int progress, ProgressStatus progressStatus);
  engine::Task<void> Appear();
  engine::Task<void> Disappear();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  /// A show is running (between the fade-in and the final bar state).
  bool IsShowing() const { return ctsFlyingStar_ != nullptr; }

 private:
  static engine::Task<void> ShowRoutine(engine::Ref<AwardProgressAnimation> self, int awardedPoints,
                                        int progress, ProgressStatus progressStatus);
  /// The running show's source (shared so that a copy of the overlay can be made; a copy starts idle).
  std::shared_ptr<engine::CancellationTokenSource> ctsFlyingStar_;
};

/// Fades a dimmed overlay in (0.5 s, out-sine) and makes it take the taps.
engine::Task<void> AppearOverlay(engine::Ref<engine::Image> background,
                                 engine::Ref<engine::CanvasGroup> group);

}  // namespace game
