/*
 * Shows result stars, fills a row of them in turn and turns a press on a control into an event. A
 * star's look is set directly or by a tween sequence whose kill callback puts it in the active
 * resting look, so a running sequence has to be killed before another look is set. The panel
 * passes one cancellation token to the star being animated, and cancelling it stops the whole row.
 * The hold control keeps one tween at a time and returns to its original scale on release or when
 * disabled.
 */
#include "dressup/copylook/CopyLookViews.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"

namespace game {

namespace {
engine::Vec3 Flat(engine::Vec2 scale) {
  return {scale.x, scale.y, 0};
}
}  // namespace

void ResultStar::SetLook(engine::Vec2 scale, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::Image* image = starImage.Get();
  if (image == nullptr) return;
  image->transform().SetLocalScale(Flat(scale));
  image->sprite = sprite;
}

void ResultStar::Activate() {
  activateSequence.Kill();
  SetLook(defaultScale, activeSprite);
}

// The kill has to come first: its callback sets the active look, which would otherwise overwrite
// the inactive one set here.
void ResultStar::Deactivate() {
  activateSequence.Kill();
  SetLook(defaultScale, inactiveSprite);
}

// Compares the sprite and not the scale, so a star that is still growing counts as active once its
// sequence has set the sprite. A missing sprite never counts.
bool ResultStar::IsActive() const {
  engine::Image* image = starImage.Get();
  return image != nullptr && image->sprite != nullptr && image->sprite == activeSprite;
}

// A token cancelled beforehand returns before the sound, so a stopped row makes no further noise.
// Otherwise the star takes 0.2 + 0.1 = 0.3 s.
engine::Task<void> ResultStar::ActivateAnimated(engine::CancellationToken token) {
  if (token.IsCancellationRequested()) co_return;
  AudioClipPtr sound = activateSound;
  if (sound)
    EventBus::RaiseEvent<IAudioManger>([&sound](IAudioManger* audio) { audio->PlayAnimationsSound(sound); });
  activateSequence.Kill();
  engine::Image* image = starImage.Get();
  if (image == nullptr) co_return;
  engine::Ref<ResultStar> self(this);
  engine::Transform& target = image->transform();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  sequence.AppendCallback([self] {
    if (ResultStar* s = self.Get()) s->SetLook(s->startScale, s->activeSprite);
  });
  engine::TweenHandle grow = engine::UiTweens::Scale(target, Flat(animatedScale), 0.2f);
  grow.SetEase(engine::Ease::OutQuad);
  sequence.Append(grow);
  engine::TweenHandle settle = engine::UiTweens::Scale(target, Flat(defaultScale), 0.1f);
  settle.SetEase(engine::Ease::OutQuad);
  sequence.Append(settle);
  sequence.SetLink(LifetimeToken());
  // Gives a sequence that is cut short the same end look as a finished one. The Ref covers a star
  // destroyed in the meantime.
  sequence.OnKill([self] {
    if (ResultStar* s = self.Get()) s->SetLook(s->defaultScale, s->activeSprite);
  });
  activateSequence = sequence;
  // The registration must stay in scope during the wait, since it links a cancel to the kill.
  engine::CancellationRegistration stop = token.Register([sequence] { sequence.Kill(); });
  co_await sequence.AwaitCompletion();
}

// With a count of 3 and five stars, indices 0 to 2 go on and 3 and 4 go off. A count of zero or
// less turns them all off, one above the size turns them all on, and empty references are skipped.
void ShowStars(const std::vector<engine::Ref<ResultStar>>& stars, int count) {
  for (size_t i = 0; i < stars.size(); ++i) {
    if (ResultStar* star = stars[i].Get()) {
      if (static_cast<int>(i) < count) {
        star->Activate();
      } else {
        star->Deactivate();
      }
    }
  }
}

void ScanningResultPanel::SetResult(int count) {
  gameObject().SetActive(true);
  // Cancelling marks the fill as done, so fillDone_ may be set to false only after this call.
  CancelSetStars();
  setStarsCts_ = std::make_shared<engine::CancellationTokenSource>();
  fillDone_ = false;
  auto done = std::make_shared<bool>(false);
  Fill(this, count, setStarsCts_->Token(), done).Forget();
  if (*done) fillDone_ = true;
}

engine::Task<void> ScanningResultPanel::Fill(engine::Ref<ScanningResultPanel> self, int count,
                                             engine::CancellationToken token, std::shared_ptr<bool> done) {
  for (int i = 0; i < count && !token.IsCancellationRequested(); ++i) {
    // The panel is looked up again for each star because it may be destroyed during the wait. A
    // count larger than the row ends the loop, while an empty star reference is passed over.
    ScanningResultPanel* panel = self.Get();
    if (panel == nullptr || i >= static_cast<int>(panel->stars.size())) break;
    ResultStar* star = panel->stars[static_cast<size_t>(i)].Get();
    if (star == nullptr) continue;
    co_await star->ActivateAnimated(token);
  }
  *done = true;
  // A cancelled fill leaves the flag alone: SetResult may already have started a newer fill that
  // the flag now describes.
  if (ScanningResultPanel* panel = self.Get(); panel != nullptr && !token.IsCancellationRequested()) {
    panel->fillDone_ = true;
  }
}

void ScanningResultPanel::CancelSetStars() {
  if (setStarsCts_) {
    setStarsCts_->Cancel();
    setStarsCts_.reset();
  }
  fillDone_ = true;
}

// Cancelling first matters, because the star being animated ends in its active look and the loop
// must then turn it off.
void ScanningResultPanel::Clear() {
  CancelSetStars();
  for (auto& ref : stars) {
    if (ResultStar* star = ref.Get()) star->Deactivate();
  }
}

void ExampleDollToggle::Init(const std::shared_ptr<engine::Texture>& texture) {
  engine::Image* image = dollPreviewImage.Get();
  if (image == nullptr) return;
  image->sprite =
      texture
          ? engine::Sprite::Create(
                texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                {0.5f, 0.5f}, 100.0f, "example_doll")
          : nullptr;
  image->preserveAspect = true;
}

void ExampleDollToggle::Enable() {
  gameObject().SetActive(true);
}

// A control disabled while held gets its scale back here, without waiting for a release.
// Toggle(false) is not raised, so a listener has to undo its own held state, as
// DressUpByExampleController::Clear does.
void ExampleDollToggle::Disable() {
  if (held_) {
    held_ = false;
    currentTween.Kill();
    transform().SetLocalScale(originalScale);
  }
  gameObject().SetActive(false);
  if (engine::Image* image = dollPreviewImage.Get()) image->sprite = nullptr;
}

// The running tween is killed first so that a quick release does not leave two tweens setting the
// same scale.
void ExampleDollToggle::ScaleTo(engine::Vec3 scale) {
  currentTween.Kill();
  currentTween = engine::UiTweens::Scale(transform(), scale, 0.1f);
  currentTween.SetEase(engine::Ease::OutQuad);
  currentTween.SetLink(LifetimeToken());
}

void ExampleDollToggle::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  held_ = true;
  Toggle.Invoke(true);
  ScaleTo(shrinkScale);
}

void ExampleDollToggle::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  held_ = false;
  Toggle.Invoke(false);
  ScaleTo(originalScale);
}

}  // namespace game
