/*
 * Plays the award sequence: the overlay fades in, the star opens with its number, the reward bar
 * fills, the star leaves and the overlay fades out. ShowRoutine runs these steps in order, and
 * OnPointerClick can reach it only through the cancellation source held in ctsFlyingStar_. Objects
 * may be destroyed while a step is suspended, so the coroutines keep Refs and resolve them again
 * after a wait. The star's number is made visible by a skeleton event rather than by the star's
 * own Show.
 */
#include "progression/AwardProgressAnimation.h"

#include "engine/async/FrameWait.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAwaiter.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/SpineExtensions.h"
#include "progression/ProgressBars.h"

namespace game {
namespace {

// Polls the handle until it is no longer active, so a tween that is killed ends the wait just as a
// finished one does.
engine::Task<void> AwaitTween(engine::TweenHandle tween) {
  std::function<bool()> over = [tween] { return !tween.IsActive(); };
  co_await engine::WaitUntil(over);
}

void PlaySound(const AudioClipPtr& clip) {
  AudioClipPtr sound = clip;
  EventBus::RaiseEvent<IAudioManger>([&sound](IAudioManger* audio) { audio->PlayAnimationsSound(sound); });
}

}  // namespace

// The Refs are taken by value so that they live in the coroutine frame across the fade. With no
// canvas group there is nothing to fade, and the task ends right after the image is enabled.
engine::Task<void> AppearOverlay(engine::Ref<engine::Image> background,
                                 engine::Ref<engine::CanvasGroup> group) {
  if (engine::Image* image = background.Get()) image->SetEnabled(true);
  engine::CanvasGroup* canvas = group.Get();
  if (canvas == nullptr) co_return;
  // Input is taken before the fade begins, so the overlay already catches taps while it is still
  // nearly transparent.
  canvas->interactable = true;
  canvas->blocksRaycasts = true;
  engine::TweenHandle fade = engine::UiTweens::Fade(*canvas, 1.0f, 0.5f);
  fade.SetEase(engine::Ease::OutSine);
  co_await AwaitTween(fade);
}

void FlyingStarAnimation::Start() {
  Listen();
  ResetAnimation();
}

void FlyingStarAnimation::OnDestroy() {
  if (engine::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
    // The stored pointer is compared with the skeleton's current state before it is used; if the
    // skeleton has gone or has another state, listened_ may point to a dead object and is only
    // dropped.
    if (skeleton->AnimationState() == listened_ && listened_ != nullptr)
      listened_->RemoveListener(listenerId_);
  }
  listened_ = nullptr;
}

// Called from Start and from each Show, since either may be the first to find a state ready. The
// comparison with listened_ keeps repeated calls from adding a second listener to the same state.
void FlyingStarAnimation::Listen() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  if (state == nullptr || state == listened_) return;
  listened_ = state;
  engine::Ref<FlyingStarAnimation> self = this;
  engine::AnimationListener listener;
  // The event's name is not checked, so whichever event the state raises reveals the label. The
  // number is read at that moment: a progressValue of 5 gives "+5".
  listener.event = [self](engine::TrackEntry&, const engine::Event&) {
    FlyingStarAnimation* star = self.Get();
    if (star == nullptr) return;
    if (engine::Text* label = star->valueText.Get()) {
      label->text = "+" + std::to_string(star->progressValue);
      label->gameObject().SetActive(true);
    }
  };
  listenerId_ = state->AddListener(std::move(listener));
}

void FlyingStarAnimation::ResetAnimation() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  if (state == nullptr) return;
  state->ClearTracks();
  state->SetAnimation(0, APPEARANCE_ANIMATION_NAME, false);
  // Applying the state poses the skeleton now; otherwise the old pose could stay visible until the
  // next animation update.
  if (engine::Skeleton* pose = skeleton->Skeleton()) state->Apply(*pose);
}

// The label is hidden and progressValue set before playback, because the listener added by Listen
// reads the value and shows the label while "open" plays.
engine::Task<void> FlyingStarAnimation::Show(int value, engine::CancellationToken token) {
  engine::Ref<FlyingStarAnimation> self = this;
  Listen();
  ResetAnimation();
  engine::Ref<engine::SkeletonGraphic> skeleton = skeletonGraphic;
  if (engine::SkeletonGraphic* s = skeleton.Get()) s->gameObject().SetActive(true);
  if (engine::Text* label = valueText.Get()) label->gameObject().SetActive(false);
  originCancellationToken_ = token;
  progressValue = value;
  PlaySound(appearanceSound);
  // The opening waits on its own source, which nothing here cancels. A tap during it therefore
  // does not cut it short; ShowRoutine notices the tap once this task has ended.
  engine::CancellationTokenSource cts;
  engine::SkeletonGraphic* s = skeleton.Get();
  co_await SpineExtensions::PlayAnimationAwait(s != nullptr ? s->AnimationState() : nullptr,
                                               APPEARANCE_ANIMATION_NAME, false, 0, cts.Token());
  // Only locals are used after the wait, so this stays valid even if the star component was
  // destroyed meanwhile.
  if (engine::SkeletonGraphic* alive = skeleton.Get()) {
    if (engine::AnimationState* state = alive->AnimationState())
      state->SetAnimation(0, IDLE_ANIMATION_NAME, true);
  }
  cts.Dispose();
}

engine::Task<void> FlyingStarAnimation::Hide(engine::CancellationToken token) {
  if (engine::Text* label = valueText.Get()) label->gameObject().SetActive(false);
  engine::Ref<engine::SkeletonGraphic> skeleton = skeletonGraphic;
  engine::SkeletonGraphic* s = skeleton.Get();
  co_await SpineExtensions::PlayAnimationAwait(s != nullptr ? s->AnimationState() : nullptr,
                                               HIDE_ANIMATION_NAME, false, 0, token);
  if (engine::SkeletonGraphic* alive = skeleton.Get()) alive->gameObject().SetActive(false);
}

// Without a status the bar keeps what it showed before.
void AwardProgressAnimation::InitProgress(IProgressController& pc) {
  if (const ProgressStatus* status = pc.ProgressStatus()) SetSavedValue(pc.CurrentProgress(), *status);
}

void AwardProgressAnimation::SetSavedValue(int progress, const ProgressStatus& status) {
  if (RewardProgressBar* bar = rewardProgressBar.Get()) {
    bar->SetProgress(progress, status.StartValue, status.CumulativeLeftRewardsValue, status.RewardThreshold);
  }
}

// Everything is read from the controller before the coroutine is created, and the status is
// copied, so the controller is not touched during the show. With a previous total of 100 and a
// current one of 120, the star says "+20" and the bar goes to 120.
engine::Task<void> AwardProgressAnimation::Show(IProgressController& pc) {
  const ProgressStatus* status = pc.ProgressStatus();
  return Show(pc.CurrentProgress() - pc.PreviousProgress(), pc.CurrentProgress(),
              status != nullptr ? *status : ProgressStatus{});
}

engine::Task<void> AwardProgressAnimation::Show(int awardedPoints, int progress,
                                                ProgressStatus progressStatus) {
  return ShowRoutine(this, awardedPoints, progress, std::move(progressStatus));
}

engine::Task<void> AwardProgressAnimation::Appear() {
  return AppearOverlay(backgroundImage, canvasGroup);
}

// Mirrors AppearOverlay in reverse: the image is disabled and input released only after the fade,
// so taps don't reach the scene behind a half-faded overlay.
engine::Task<void> AwardProgressAnimation::Disappear() {
  engine::Ref<engine::Image> background = backgroundImage;
  engine::Ref<engine::CanvasGroup> group = canvasGroup;
  if (engine::CanvasGroup* canvas = group.Get()) {
    engine::TweenHandle fade = engine::UiTweens::Fade(*canvas, 0.0f, 0.5f);
    fade.SetEase(engine::Ease::OutSine);
    co_await AwaitTween(fade);
  }
  if (engine::Image* image = background.Get()) image->SetEnabled(false);
  if (engine::CanvasGroup* canvas = group.Get()) {
    canvas->interactable = false;
    canvas->blocksRaycasts = false;
  }
}

// Static with a Ref to the overlay, so that self can be tested after each wait. The overlay must
// be alive when the body starts, as the first use of self is unchecked.
engine::Task<void> AwardProgressAnimation::ShowRoutine(engine::Ref<AwardProgressAnimation> self,
                                                       int awardedPoints, int progress,
                                                       ProgressStatus progressStatus) {
  co_await self->Appear();
  if (!self) co_return;
  // Each show gets a new source, so a tap from an earlier show cannot skip this fill. It is made
  // after the fade-in, which is also when IsShowing turns true.
  self->ctsFlyingStar_ = std::make_shared<engine::CancellationTokenSource>();
  engine::CancellationToken token = self->ctsFlyingStar_->Token();
  engine::Ref<FlyingStarAnimation> star = self->flyingStarAnimation;
  if (FlyingStarAnimation* s = star.Get()) co_await s->Show(awardedPoints, token);
  if (!self) co_return;
  engine::Ref<RewardProgressBar> bar = self->rewardProgressBar;
  // A tap before the fill starts skips the wait for it at once.
  if (RewardProgressBar* b = bar.Get(); b != nullptr && !token.IsCancellationRequested()) {
    co_await b->UpdateProgress(progress, progressStatus.StartValue, progressStatus.CumulativeLeftRewardsValue,
                               progressStatus.RewardThreshold, token);
  }
  // Hide gets an empty token because after a tap the show's own token is already cancelled, and
  // the star should still play its leaving animation.
  if (FlyingStarAnimation* s = star.Get()) co_await s->Hide(engine::CancellationToken::None());
  if (!self) co_return;
  co_await self->Disappear();
  AwardProgressAnimation* overlay = self.Get();
  if (overlay == nullptr) co_return;
  // Sets the final numbers directly, which matters after a tap, when the fill was skipped and the
  // bar would otherwise keep its old value.
  overlay->SetSavedValue(progress, progressStatus);
  if (overlay->ctsFlyingStar_) overlay->ctsFlyingStar_->Dispose();
  overlay->ctsFlyingStar_.reset();
}

void AwardProgressAnimation::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  // Outside a show the source is null and the tap does nothing.
  if (ctsFlyingStar_ && !ctsFlyingStar_->IsDisposed()) ctsFlyingStar_->Cancel();
}

}  // namespace game
