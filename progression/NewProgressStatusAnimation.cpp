/*
 * Presents a newly reached status: the overlay fades in, the rank-up skeleton plays, the status
 * name pops up, an info block appears, and the task then waits for the player to close it.
 * ShowRoutine and Close meet in closeTcs_, which one creates and the other completes.
 * RankUpAnimation handles the skeleton and the name, and normally shows the name when the skeleton
 * raises an event. The fade-in is shared with the award overlay, while closing hides everything at
 * once.
 */
#include "progression/NewProgressStatusAnimation.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/SpineExtensions.h"
#include "foundation/localization/ILocalizationManager.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/ProgressBars.h"

namespace game {

void RankUpAnimation::Start() {
  Listen();
  ResetAnimation();
}

void RankUpAnimation::OnDestroy() {
  if (engine::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
    // The state pointer is used only if the skeleton still reports that same state, since a
    // replaced state may already be destroyed.
    if (listened_ != nullptr && skeleton->AnimationState() == listened_)
      listened_->RemoveListener(listenerId_);
  }
  listened_ = nullptr;
  // Stops the sequence from scaling the text after this component is gone.
  statusSequence_.Kill(false);
}

void RankUpAnimation::Listen() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  // Start and Show both come here; without this test a second listener on the same state would run
  // RevealStatus twice for one event.
  if (state == nullptr || state == listened_) return;
  listened_ = state;
  engine::Ref<RankUpAnimation> self = this;
  engine::AnimationListener listener;
  // Event names are not compared, so any event the state raises reveals the status. The Ref turns
  // a late event into no action once the component is destroyed.
  listener.event = [self](engine::TrackEntry&, const engine::Event&) {
    if (RankUpAnimation* rankUp = self.Get()) rankUp->RevealStatus();
  };
  listenerId_ = state->AddListener(std::move(listener));
}

void RankUpAnimation::ResetAnimation() {
  engine::SkeletonGraphic* skeleton = skeletonGraphic.Get();
  engine::AnimationState* state = skeleton != nullptr ? skeleton->AnimationState() : nullptr;
  if (state == nullptr) return;
  state->ClearTracks();
  state->SetAnimation(0, APPEARANCE_ANIMATION_NAME, false);
  // Puts the first pose of the opening on the skeleton immediately instead of at the next update.
  if (engine::Skeleton* pose = skeleton->Skeleton()) state->Apply(*pose);
}

// Runs from the skeleton event, or straight from Show when there is no animation. It passes the
// address of the progressStatus member, so that must be filled in beforehand.
void RankUpAnimation::RevealStatus() {
  ProgressStatusText* text = statusText.Get();
  if (text == nullptr) return;
  text->gameObject().SetActive(true);
  text->SetStatus(&progressStatus);
  // A previous sequence would otherwise compete with the new one for the same scale.
  statusSequence_.Kill(false);
  engine::Transform& t = text->transform();
  statusSequence_ = engine::Tweens::Sequence();
  // Starts from the text's current scale. From 1.0 it grows to 1.15 in 0.5 s, passing it briefly
  // because of OutBack, then settles back to 1.0 in 0.25 s: 0.75 s in all.
  engine::TweenHandle grow = engine::UiTweens::Scale(t, 1.15f, 0.5f);
  grow.SetEase(engine::Ease::OutBack, 3);
  engine::TweenHandle settle = engine::UiTweens::Scale(t, 1.0f, 0.25f);
  settle.SetEase(engine::Ease::OutSine);
  statusSequence_.Append(grow).Append(settle);
}

// The name is hidden and progressStatus stored before playback begins, because the event that
// reveals the name can fire at any point during it.
engine::Task<void> RankUpAnimation::Show(ProgressStatus status) {
  Listen();
  ResetAnimation();
  engine::Ref<engine::SkeletonGraphic> skeleton = skeletonGraphic;
  if (engine::SkeletonGraphic* s = skeleton.Get()) s->gameObject().SetActive(true);
  if (ProgressStatusText* text = statusText.Get()) text->gameObject().SetActive(false);
  progressStatus = std::move(status);
  AudioClipPtr sound = appearanceSound;
  EventBus::RaiseEvent<IAudioManger>([&sound](IAudioManger* audio) { audio->PlayAnimationsSound(sound); });
  engine::SkeletonGraphic* s = skeleton.Get();
  // With no state there is no event to call RevealStatus and nothing to wait for.
  if (s == nullptr || s->AnimationState() == nullptr) {
    // Without the animation the name is shown at once.
    RevealStatus();
    co_return;
  }
  co_await SpineExtensions::PlayAnimationAwait(s->AnimationState(), APPEARANCE_ANIMATION_NAME, false, 0);
  // Resolved again through the local Ref, as the skeleton or this component may have been
  // destroyed during the wait.
  if (engine::SkeletonGraphic* alive = skeleton.Get()) {
    if (engine::AnimationState* state = alive->AnimationState())
      state->SetAnimation(0, IDLE_ANIMATION_NAME, true);
  }
}

void RankUpAnimation::Hide() {
  ResetAnimation();
  if (engine::SkeletonGraphic* s = skeletonGraphic.Get()) s->gameObject().SetActive(false);
  if (ProgressStatusText* text = statusText.Get()) text->gameObject().SetActive(false);
  statusSequence_.Kill(false);
}

void NewProgressStatusAnimation::Start() {
  BindClose();
}

void NewProgressStatusAnimation::BindClose() {
  // Start and Show both call this, and the flag keeps one press from closing twice. It is set only
  // once a button is found, so a button assigned after Start is still bound by Show.
  if (closeBound_) return;
  if (engine::Button* button = closeButton.Get()) {
    closeBound_ = true;
    engine::Ref<NewProgressStatusAnimation> self = this;
    button->onClick.AddListener([self] {
      if (NewProgressStatusAnimation* overlay = self.Get()) overlay->Close();
    });
  }
}

engine::Task<void> NewProgressStatusAnimation::Appear() {
  return AppearOverlay(backgroundImage, canvasGroup);
}

void NewProgressStatusAnimation::ShowInfoBlock(int statusThreshold) {
  if (engine::GameObject* block = infoBlock.Get()) block->SetActive(true);
  TMPProWithFont* text = starsText.Get();
  if (text == nullptr) return;
  // The key itself is the fallback text, displayed if no localization manager answers the event.
  std::string format = STARS_INFO_KEY;
  EventBus::RaiseEvent<ILocalizationManager>(
      [&format](ILocalizationManager* l) { format = l->GetText(STARS_INFO_KEY); });
  // A translated pattern that can't be formatted is shown as it is, so a bad translation does not
  // break off the show.
  try {
    text->SetText(Format(format, statusThreshold));
  } catch (const std::exception&) {
    text->SetText(format);
  }
}

// The status is copied before the coroutine is created, so the controller isn't needed while the
// overlay is open. Without a status a default one is shown.
engine::Task<void> NewProgressStatusAnimation::Show(IProgressController& pc) {
  BindClose();
  const ProgressStatus* status = pc.ProgressStatus();
  return ShowRoutine(this, status != nullptr ? *status : ProgressStatus{});
}

engine::Task<void> NewProgressStatusAnimation::ShowRoutine(engine::Ref<NewProgressStatusAnimation> self,
                                                           ProgressStatus status) {
  // Created before the first wait because the close button can be pressed from the fade-in
  // onwards, and Close completes whichever source exists then.
  self->closeTcs_.emplace();
  // Held as a local so that the last wait does not go through self.
  engine::Task<void> closed = self->closeTcs_->Task();
  co_await self->Appear();
  if (!self) co_return;
  engine::Ref<RankUpAnimation> rankUp = self->rankUpAnimation;
  if (RankUpAnimation* animation = rankUp.Get()) co_await animation->Show(status);
  if (!self) co_return;
  self->ShowInfoBlock(status.StartValue);
  co_await closed;
}

void NewProgressStatusAnimation::Close() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    // Set directly, without a tween; the next Appear then fades up from 0.
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  if (engine::Image* image = backgroundImage.Get()) image->SetEnabled(false);
  if (engine::GameObject* block = infoBlock.Get()) block->SetActive(false);
  if (RankUpAnimation* animation = rankUpAnimation.Get()) animation->Hide();
  // Completed last, so whoever awaits the show resumes with the overlay already hidden.
  // TrySetResult accepts a repeated close, and the test covers a close before the first show.
  if (closeTcs_) closeTcs_->TrySetResult();
}

}  // namespace game
