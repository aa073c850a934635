/*
 * Two components that work as a pair: the overlay holds the widgets and a reference to
 * RankUpAnimation, which holds the skeleton graphic, the status text and the sound. Show hands
 * back a task, and closeTcs_ keeps the state of the current showing, which IsShowing reads.
 * ProgressController::AwardRoutine awaits that task, so its listeners hear of a rank change only
 * after it has completed.
 */
#pragma once
// The rank-up overlay: the rank-up animation reveals the new status's name, a line tells from how many
// stars it counts, and the overlay waits for the player to close it.

#include <optional>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"
#include "progression/IProgressController.h"
#include "progression/ProgressBars.h"

namespace game {

class RankUpAnimation final : public engine::ComponentT<RankUpAnimation, EntityBehaviour> {
 public:
  static constexpr const char* APPEARANCE_ANIMATION_NAME = "open";
  static constexpr const char* IDLE_ANIMATION_NAME = "idle";

  engine::Ref<ProgressStatusText> statusText;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  AudioClipPtr appearanceSound;
  ProgressStatus progressStatus;

  engine::Task<void> Show(ProgressStatus status);
  void Hide();
  void ResetAnimation();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Listen();
  void RevealStatus();
  engine::SequenceHandle statusSequence_;
  engine::AnimationState* listened_ = nullptr;
  int listenerId_ = -1;
};

class NewProgressStatusAnimation final
    : public engine::ComponentT<NewProgressStatusAnimation, EntityBehaviour> {
 public:
  static constexpr const char* STARS_INFO_KEY = "key.pu.rankup.starsInfo";

  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::GameObject> infoBlock;
  engine::Ref<TMPProWithFont> starsText;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<RankUpAnimation> rankUpAnimation;

  NewProgressStatusAnimation() = default;
  // Copies the widget references only. closeTcs_ and closeBound_ keep their defaults, so a copy
  // made during a showing reports IsShowing() as false and counts as not yet bound. A new field
  // must be added to this list by hand, or copies lose it.
  NewProgressStatusAnimation(const NewProgressStatusAnimation& other)
      : ComponentT(other),
        backgroundImage(other.backgroundImage),
        canvasGroup(other.canvasGroup),
        infoBlock(other.infoBlock),
        starsText(other.starsText),
        closeButton(other.closeButton),
        rankUpAnimation(other.rankUpAnimation) {}

  /// Completes when the player closes the overlay.
  engine::Task<void> Show(IProgressController& pc);
  void ShowInfoBlock(int statusThreshold);
  engine::Task<void> Appear();
  void Close();
  // False before a completion source exists as well as after it has completed.
  bool IsShowing() const { return closeTcs_.has_value() && !closeTcs_->IsCompleted(); }

 protected:
  void Start() override;

 private:
  void BindClose();
  bool closeBound_ = false;
  // Static, with a Ref and a status copy as parameters, so the coroutine frame owns both and does
  // not depend on a raw this pointer across a wait.
  static engine::Task<void> ShowRoutine(engine::Ref<NewProgressStatusAnimation> self, ProgressStatus status);
  std::optional<engine::CompletionSource<void>> closeTcs_;
};

}  // namespace game
