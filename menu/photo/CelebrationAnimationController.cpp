/*
 * Plays a celebration in two independent halves, a skeleton animation and a text sequence, so a
 * missing skeleton or label costs only its own half. Awake records the label's resting place and
 * the animation names, which the later calls rely on. The text half ends itself when its sequence
 * completes, while the skeleton stays active until it is stopped, at the latest when the component
 * is disabled.
 */
#include "menu/photo/CelebrationAnimationController.h"

#include "engine/platform/RandomGenerator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/RandomUtility.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {

void CelebrationAnimationController::Awake() {
  if (engine::Text* label = lable.Get()) {
    defaultScale = label->transform().localScale();
    if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>())
      defaultPosition = rect->anchoredPosition();
    // The label rests at its authored height and starts riseDistance below it: a resting y of 50
    // with a distance of 100 gives a start of -50.
    displayPosition = defaultPosition.y;
    startPosition = displayPosition - riseDistance;
  }
  if (engine::SkeletonAnimation* spine = skeletonAnimation.Get()) {
    // Our animation state switches animations without mixing, as the celebration wants.
    spine->Initialize(false);
    if (spine->skeletonData) {
      for (const engine::Animation& a : spine->skeletonData->Animations()) animationList.push_back(a.Name());
    }
  }
}

void CelebrationAnimationController::ShowAnimation() {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::magic); });
  StartSpineAnimation();
  StartTextAnimation();
}

void CelebrationAnimationController::HideAnimation() {
  StopSpineAnimation();
  StopTextAnimation();
}

void CelebrationAnimationController::StartSpineAnimation() {
  engine::SkeletonAnimation* spine = skeletonAnimation.Get();
  if (spine == nullptr || animationList.empty()) return;
  spine->gameObject().SetActive(true);
  const size_t pick = RandomUtility::rnd().Index(animationList.size());
  if (engine::AnimationState* state = spine->AnimationState()) {
    // The last argument turns looping off, so the drawn animation plays through once.
    state->SetAnimation(trackIndex, animationList[pick], false);
  }
}

void CelebrationAnimationController::StartTextAnimation() {
  engine::Text* label = lable.Get();
  if (label == nullptr) return;
  const CelebratePhrase* phrase = celebratePhrases.GetRandomPhrase();
  std::string words = phrase != nullptr ? phrase->Text : std::string();
  EventBus::RaiseEvent<ILocalizationManager>([&](ILocalizationManager* l) {
    // The phrase's text doubles as a localization key; when no such key exists, it is shown as it
    // stands.
    if (l->HasKey(words)) words = l->GetText(words);
  });
  label->gameObject().SetActive(true);
  label->text = words;
  if (phrase != nullptr && phrase->Voiceover) {
    AudioClipPtr voice = phrase->Voiceover;
    EventBus::RaiseEvent<IAudioManger>([&](IAudioManger* a) { a->PlayCelebrationSound(voice); });
  }
  auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
  // A celebration started while another is running ends the old sequence first, or both would move
  // and fade the same label.
  textAnimationSequence.Kill();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  if (rect != nullptr) {
    rect->SetAnchoredPosition({defaultPosition.x, startPosition});
    sequence.Append(engine::UiTweens::AnchorPosY(*rect, displayPosition, riseTime));
  }
  label->color = label->color.WithAlpha(0);
  // Joined to the rise, the fade-in runs at the same time. With the default times that is 1 s of
  // rising and fading in, 1 s of rest and 0.5 s of fading out, 2.5 s in all.
  sequence.Join(engine::UiTweens::Fade(*label, 1, riseTime));
  sequence.AppendInterval(intervalTime);
  sequence.Append(engine::UiTweens::Fade(*label, 0, disapierTime));
  sequence.SetLink(gameObject().LifetimeToken());
  // The callback holds a Ref instead of `this`, so it does nothing if the component is gone by the
  // time the sequence completes.
  engine::Ref<CelebrationAnimationController> self = this;
  sequence.OnComplete([self] {
    if (CelebrationAnimationController* c = self.Get()) c->StopTextAnimation();
  });
  textAnimationSequence = sequence;
}

void CelebrationAnimationController::StopSpineAnimation() {
  engine::SkeletonAnimation* spine = skeletonAnimation.Get();
  if (spine == nullptr) return;
  if (engine::AnimationState* state = spine->AnimationState()) state->ClearTrack(trackIndex);
  // Clearing the track only ends the animation; the setup pose keeps its last frame from showing
  // at the start of the next celebration.
  if (engine::Skeleton* skeleton = spine->Skeleton()) skeleton->SetToSetupPose();
  spine->gameObject().SetActive(false);
}

void CelebrationAnimationController::StopTextAnimation() {
  if (textAnimationSequence.IsActive()) textAnimationSequence.Kill();
  textAnimationSequence = {};
  engine::Text* label = lable.Get();
  if (label == nullptr) return;
  // A sequence may be cut off halfway through the rise, so scale and position are put back and the
  // label is left transparent, whatever point it had reached.
  label->transform().SetLocalScale(defaultScale);
  if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(defaultPosition);
  label->color = label->color.WithAlpha(0);
  label->gameObject().SetActive(false);
}

}  // namespace game
