/*
 * Shows one animated skeleton under a component and sequences its animations by awaiting each
 * play-through. SetAnimation is the hub: it replaces the shared cancellation source, starts the
 * loop and returns a Play wait tied to the new token. In the photo variant a meeting, a tap or a
 * photo request plays one reaction and then starts the idle cycle, which ends when the next
 * SetAnimation cancels its wait. The static coroutines hold a Ref and look the component up again
 * after a wait, as it may be gone by then.
 */
#include "contests/dating/BoyOnDateSpineAnimation.h"

#include <functional>

#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"

namespace DailyChallenge {
namespace {

/// The tap on the boy's collider.
class BoyTouchArea final : public engine::ComponentT<BoyTouchArea, game::EntityBehaviour>,
                           public engine::IPointerClickHandler {
 public:
  std::function<void()> onClick;
  void OnPointerClick(engine::PointerEventData& /*eventData*/) override {
    if (onClick) onClick();
  }
};

void SetLooping(engine::GameObject& boy, const char* name) {
  if (auto* world = boy.GetComponent<engine::SkeletonAnimation>()) {
    world->SetLoopingAnimation(name);
  } else if (auto* ui = boy.GetComponent<engine::SkeletonGraphic>()) {
    ui->SetLoopingAnimation(name);
  }
}

// Reads the animation now set, so SetLooping has to run first. The 0 for an object without a
// skeleton makes Play wait one frame.
float Duration(engine::GameObject& boy) {
  if (auto* world = boy.GetComponent<engine::SkeletonAnimation>()) return world->CurrentAnimationDuration();
  if (auto* ui = boy.GetComponent<engine::SkeletonGraphic>()) return ui->CurrentAnimationDuration();
  return 0;
}

}  // namespace

const char* AnimationName(BoyOnDateAnimationNames name) {
  switch (name) {
    case BoyOnDateAnimationNames::happy:
      return "happy";
    case BoyOnDateAnimationNames::idle:
      return "idle";
    case BoyOnDateAnimationNames::love:
      return "love";
    case BoyOnDateAnimationNames::photo:
      return "photo";
    case BoyOnDateAnimationNames::touch:
      return "touch";
  }
  return "idle";
}

BoyOnDateSpineAnimation::BoyOnDateSpineAnimation()
    : CancellationTokenSource(std::make_unique<engine::CancellationTokenSource>()) {}

// The copy takes the settings but not boy_ or current_, so it starts without a boy; its own source
// keeps a stop on one component from reaching the other.
BoyOnDateSpineAnimation::BoyOnDateSpineAnimation(const BoyOnDateSpineAnimation& other)
    : ComponentT(other),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      inUi(other.inUi),
      skeletonScale(other.skeletonScale),
      CancellationTokenSource(std::make_unique<engine::CancellationTokenSource>()) {}

BoyOnDateSpineAnimation::~BoyOnDateSpineAnimation() = default;

void BoyOnDateSpineAnimation::OnDestroy() {
  StopAnimation();
}

void BoyOnDateSpineAnimation::SpawnSpineBoy(std::shared_ptr<const engine::SkeletonAsset> spineFile) {
  DestroySpineBoy();
  if (!spineFile || !spineFile->data) return;
  engine::GameObject& boy = gameObject().scene().CreateGameObject("BoySpine", &transform());
  if (inUi) {
    auto& rect = boy.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    auto& graphic = boy.AddComponent<engine::SkeletonGraphic>();
    graphic.raycastTarget = false;
    graphic.SetSkeletonData(spineFile->data, spineFile->atlas);
  } else {
    auto& skeleton = boy.AddComponent<engine::SkeletonAnimation>();
    skeleton.skeletonScale = skeletonScale;
    skeleton.sortingLayer = sortingLayer;
    skeleton.sortingOrder = sortingOrder + 1;
    skeleton.SetSkeletonData(spineFile->data, spineFile->atlas);
  }
  boy.transform().SetLocalScale({1, 1, 1});
  boy.transform().SetLocalPosition({0, 0, 0});
  boy_ = &boy;
  SetAnimation(BoyOnDateAnimationNames::idle).Forget();
}

void BoyOnDateSpineAnimation::StopAnimation() {
  if (CancellationTokenSource) CancellationTokenSource->Cancel();
  // A new source replaces the cancelled one at once, so the next Play gets a live token and the
  // pointer is not left null.
  CancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
}

void BoyOnDateSpineAnimation::DestroySpineBoy() {
  engine::GameObject* boy = boy_.Get();
  if (boy == nullptr) return;
  // The waits are cancelled before the object goes, so a chain still waiting on this boy ends with
  // him.
  StopAnimation();
  engine::Destroy(*boy);
  boy_.Reset();
  current_.clear();
}

engine::Task<void> BoyOnDateSpineAnimation::SetAnimation(BoyOnDateAnimationNames animationName) {
  // Runs before the lookup, so the earlier wait is cancelled even when there is no boy or the new
  // animation is missing.
  StopAnimation();
  engine::GameObject* boy = boy_.Get();
  if (boy == nullptr) return engine::Task<void>::Completed();
  const char* name = AnimationName(animationName);
  try {
    SetLooping(*boy, name);
  } catch (const std::exception&) {
    // A skeleton without this animation: the chain that asked for it ends with the failure.
    return engine::Task<void>::FromException(std::current_exception());
  }
  // Set after the loop has started, so a failed request leaves the earlier name in place.
  current_ = name;
  return Play(this, Duration(*boy), CancellationTokenSource->Token());
}

engine::Task<void> BoyOnDateSpineAnimation::Play(engine::Ref<BoyOnDateSpineAnimation> self, float seconds,
                                                 engine::CancellationToken token) {
  // Cuts the length to whole milliseconds: 1.2345 s becomes 1234 ms and waits 1.234 s, while a
  // length under 1 ms becomes 0 and takes the one-frame branch.
  const double wait = static_cast<double>(static_cast<long long>(seconds * 1000.0f)) / 1000.0;
  // An animation without length still takes a frame, so a cycle of such animations never spins in
  // one frame.
  if (wait <= 0) {
    co_await engine::NextFrame(token);
  } else {
    co_await engine::Delay(wait, engine::DelayType::GameTime, token);
  }
  // The component may have gone during the wait; throwing the cancellation keeps the awaiting
  // chain from carrying on.
  if (self.Get() == nullptr) throw engine::OperationCanceledException();
}

// --- the photo screen's boy ---

void BoyOnDateSpineAnimationInPhotoScreen::OnEnable() {
  if (subscribed_) return;
  game::EventBus::Subscribe(static_cast<IBoyOnDateSpineAnimationInPhotoScreen*>(this));
  subscribed_ = true;
}

void BoyOnDateSpineAnimationInPhotoScreen::OnDisable() {
  if (!subscribed_) return;
  game::EventBus::Unsubscribe(static_cast<IBoyOnDateSpineAnimationInPhotoScreen*>(this));
  subscribed_ = false;
}

void BoyOnDateSpineAnimationInPhotoScreen::SpawnSpineBoy(
    std::shared_ptr<const engine::SkeletonAsset> spineFile) {
  BoyOnDateSpineAnimation::SpawnSpineBoy(std::move(spineFile));
  if (HasBoy()) CreateCollider();
}

void BoyOnDateSpineAnimationInPhotoScreen::CreateCollider() {
  engine::GameObject* boy = CurrentBoySpineAnimation();
  if (boy == nullptr) return;
  auto& box = boy->AddComponent<engine::BoxCollider2D>();
  if (auto* skeleton = boy->GetComponent<engine::SkeletonAnimation>()) {
    // The box covers the boy's setup pose.
    skeleton->ResetAnimation();
    if (std::optional<engine::Bounds> bounds = skeleton->GetBounds()) {
      // The bounds are in world space and the box in the boy's own, so the size is divided by the
      // world scale and the centre converted. A width of 2 at scale 0.5 gives a box 4 wide; a zero
      // scale counts as 1 to avoid dividing by zero.
      const engine::Vec3 scale = boy->transform().lossyScale();
      const engine::Vec3 centre = boy->transform().InverseTransformPoint(bounds->center);
      box.SetSize(
          {bounds->size().x / (scale.x != 0 ? scale.x : 1), bounds->size().y / (scale.y != 0 ? scale.y : 1)});
      box.SetOffset({centre.x, centre.y});
    }
  }
  engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self(this);
  // The touch area lives on the boy's object, so its handler reaches this component through a Ref
  // and does nothing once the component is gone.
  boy->AddComponent<BoyTouchArea>().onClick = [self] {
    if (BoyOnDateSpineAnimationInPhotoScreen* photoBoy = self.Get()) photoBoy->OnClick().Forget();
  };
}

BoyOnDateAnimationNames BoyOnDateSpineAnimationInPhotoScreen::Pick(
    const std::vector<BoyOnDateAnimationNames>& names) {
  // An empty list means idle. The size is passed as the upper bound, so the index is valid as long
  // as Range excludes it: two names give 0 or 1.
  if (names.empty()) return BoyOnDateAnimationNames::idle;
  return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

void BoyOnDateSpineAnimationInPhotoScreen::OnGirlMeet() {
  Meet(this).Forget();
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::Meet(
    engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self) {
  engine::Task<void> reaction = self->SetAnimation(Pick(self->randomReactionAnimations));
  // A reaction cut short throws here, so a chain that has been replaced does not start an idle
  // cycle. A missing animation ends it the same way.
  co_await std::move(reaction);
  if (BoyOnDateSpineAnimationInPhotoScreen* boy = self.Get()) boy->PlayIdleCycle().Forget();
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::PlayIdleCycle() {
  return IdleCycle(this);
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::IdleCycle(
    engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self) {
  // Without a boy SetAnimation completes at once and the loop would turn without waiting; this
  // check and the one inside the loop prevent that.
  if (!self->HasBoy()) co_return;
  while (BoyOnDateSpineAnimationInPhotoScreen* boy = self.Get()) {
    if (boy->CancellationTokenSource->IsCancellationRequested() || !boy->HasBoy()) co_return;
    engine::Task<void> play = boy->SetAnimation(Pick(boy->idleRandomAnimations));
    // A tap, a photo pose or the boy's removal cancels this wait, and the exception leaves the
    // loop. Otherwise another pick follows, possibly the same animation again.
    co_await std::move(play);
  }
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::OnClick() {
  return Touch(this);
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::Touch(
    engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self) {
  game::EventBus::RaiseEvent<game::IAudioManger>(
      [](game::IAudioManger* audio) { audio->PlayBoyTouchSound(); });
  // Takes over from the idle cycle by cancelling its wait. A second tap during the touch restarts
  // it, and the first chain ends here without idling.
  engine::Task<void> touch = self->SetAnimation(BoyOnDateAnimationNames::touch);
  co_await std::move(touch);
  if (BoyOnDateSpineAnimationInPhotoScreen* boy = self.Get()) boy->PlayIdleCycle().Forget();
}

void BoyOnDateSpineAnimationInPhotoScreen::OnMakePhoto() {
  Pose(this).Forget();
}

engine::Task<void> BoyOnDateSpineAnimationInPhotoScreen::Pose(
    engine::Ref<BoyOnDateSpineAnimationInPhotoScreen> self) {
  // Idling resumes after the pose unless another animation or a stop cancels it before its
  // play-through ends.
  engine::Task<void> photo = self->SetAnimation(BoyOnDateAnimationNames::photo);
  co_await std::move(photo);
  if (BoyOnDateSpineAnimationInPhotoScreen* boy = self.Get()) boy->PlayIdleCycle().Forget();
}

}  // namespace DailyChallenge
