/*
 * Plays the reveal of a progress reward and drives the menu button that leads to it. Show starts
 * two flows: ShowRoutine brings in the pop-up and the gift while LoadReward fetches the reward,
 * and InitReward joins them by waiting on isRewardLoaded. The flags isGiftReadyToOpen and
 * isGiftOpen let the gift open once per round, whether a tap or ShowRoutine asks first. Code that
 * goes on after a wait tests its Ref first, since the pop-up may be gone by then. Claims go to
 * RewardsController, whose count decides between another round and closing.
 */
#include "progression/ProgressRewardPopUp.h"

#include <exception>
#include <functional>

#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"
#include "foundation/bus/EventBus.h"
#include "progression/AwardProgressAnimation.h"

namespace game {

void RewardReadyButton::Setup(int rewardsCount) {
  if (engine::Text* label = notificationCount.Get()) label->text = std::to_string(rewardsCount);
}

void ProgressRewardPopUp::Start() {
  // Show calls this itself, so the flag keeps later calls from adding the listeners again; a
  // second one would claim twice for a single tap.
  if (bound_) return;
  bound_ = true;
  engine::Ref<ProgressRewardPopUp> self = this;
  if (DefaultAnimatedButton* ok = okButton.Get()) {
    ok->onClick().AddListener([self] {
      if (ProgressRewardPopUp* popUp = self.Get()) popUp->OnCollectClicked();
    });
  }
  if (DefaultAnimatedButton* all = collectAllButton.Get()) {
    all->onClick().AddListener([self] {
      if (ProgressRewardPopUp* popUp = self.Get()) popUp->OnCollectAllClicked();
    });
  }
}

int ProgressRewardPopUp::Pending() const {
  RewardsController* rewards = rewardsController.Get();
  return rewards != nullptr ? rewards->RewardsCount() : 0;
}

void ProgressRewardPopUp::ShowGiftBadge(bool show) {
  engine::Text* badge = rewardsCountTextOnGift.Get();
  if (badge == nullptr) return;
  // The text's parent is switched rather than the text, so whatever else sits under that parent
  // appears and disappears with the number.
  if (engine::Transform* parent = badge->transform().parent()) parent->gameObject().SetActive(show);
  if (show) badge->text = std::to_string(Pending());
}

void ProgressRewardPopUp::Show() {
  Start();
  PopUp::Show();
  gameObject().SetActive(true);
  ShowRoutine(this).Forget();
}

engine::Task<void> ProgressRewardPopUp::ShowRoutine(engine::Ref<ProgressRewardPopUp> self) {
  if (engine::GameObject* block = self->baseBlock.Get()) block->SetActive(false);
  if (DefaultAnimatedButton* ok = self->okButton.Get()) ok->gameObject().SetActive(false);
  if (DefaultAnimatedButton* all = self->collectAllButton.Get()) all->gameObject().SetActive(false);
  self->ShowGiftBadge(false);
  if (engine::GameObject* text = self->newItemText.Get()) text->SetActive(false);
  if (engine::GameObject* picture = self->giftPicture.Get()) picture->SetActive(true);
  // Runs detached beside the entrance, so loading time is hidden behind the animation. LoadReward
  // lowers isRewardLoaded before its first wait, which keeps InitReward from acting on the flag of
  // the previous round.
  self->LoadReward().Forget();
  co_await self->Appear();
  if (!self) co_return;
  // From here a tap can open the gift while its own animation still plays; the call at the end of
  // this routine then finds isGiftOpen set and does nothing.
  self->isGiftReadyToOpen = true;
  if (self->Pending() > 1) self->ShowGiftBadge(true);
  engine::Ref<GiftAnimation> gift = self->giftAnimation;
  if (GiftAnimation* g = gift.Get()) co_await g->Show();
  ProgressRewardPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  engine::PointerEventData tap;
  popUp->OnPointerClick(tap);
}

engine::Task<void> ProgressRewardPopUp::Appear() {
  return AppearOverlay(backgroundImage, canvasGroup);
}

engine::Task<void> ProgressRewardPopUp::LoadReward() {
  engine::Ref<ProgressRewardPopUp> self = this;
  isRewardLoaded = false;
  if (engine::Image* image = rewardImage.Get()) image->gameObject().SetActive(false);
  if (engine::GameObject* preloader = rewardPreloader.Get()) preloader->SetActive(true);
  std::shared_ptr<RewardData> reward;
  engine::Ref<RewardsController> rewards = rewardsController;
  if (RewardsController* r = rewards.Get()) reward = co_await r->LoadReward();
  ProgressRewardPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  popUp->rewardData = reward;
  // Set even when no reward was found: the flag means that the load has ended, and InitReward
  // shows emptyRewardIcon for a null record.
  popUp->isRewardLoaded = true;
}

void ProgressRewardPopUp::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (isGiftOpen || !isGiftReadyToOpen) return;
  isGiftOpen = true;
  OpenGift().Forget();
}

engine::Task<void> ProgressRewardPopUp::OpenGift() {
  engine::Ref<ProgressRewardPopUp> self = this;
  ShowGiftBadge(false);
  engine::Ref<GiftAnimation> gift = giftAnimation;
  if (GiftAnimation* g = gift.Get()) co_await g->Open();
  if (!self) co_return;
  if (engine::GameObject* picture = self->giftPicture.Get()) picture->SetActive(false);
  if (engine::GameObject* block = self->baseBlock.Get()) block->SetActive(true);
  co_await self->InitReward();
}

engine::Task<void> ProgressRewardPopUp::InitReward() {
  engine::Ref<ProgressRewardPopUp> self = this;
  bool timedOut = false;
  auto deadline = std::make_shared<engine::CancellationTokenSource>();
  deadline->CancelAfter(kRewardWaitSeconds, engine::DelayType::Unscaled);
  // The wait ends on whichever comes first: the pop-up is gone, the load has ended, or
  // kRewardWaitSeconds have passed, so a load that hangs still leaves the player an OK button.
  // Capturing timedOut by reference works because it lives in this coroutine's frame, which stays
  // alive through the co_await.
  std::function<bool()> loaded = [self, deadline, &timedOut] {
    ProgressRewardPopUp* popUp = self.Get();
    if (deadline->IsCancellationRequested()) timedOut = true;
    return popUp == nullptr || popUp->isRewardLoaded || timedOut;
  };
  co_await engine::WaitUntil(loaded);
  ProgressRewardPopUp* popUp = self.Get();
  if (popUp == nullptr) co_return;
  if (DefaultAnimatedButton* ok = popUp->okButton.Get()) ok->gameObject().SetActive(true);
  const std::shared_ptr<RewardData> reward = popUp->rewardData;
  if (reward) {
    if (LockAnimation* lock = popUp->lockAnimation.Get()) lock->Open().Forget();
    if (engine::GameObject* text = popUp->newItemText.Get()) text->SetActive(true);
    // The count still includes the reward on view, since it drops only on a claim. With 1 waiting
    // the OK button is enough; with 2 or more the collect-all button and the number join it.
    if (popUp->Pending() > 1) {
      if (DefaultAnimatedButton* all = popUp->collectAllButton.Get()) all->gameObject().SetActive(true);
      if (engine::Text* count = popUp->rewardsCountText.Get()) count->text = std::to_string(popUp->Pending());
    }
  }
  if (engine::GameObject* preloader = popUp->rewardPreloader.Get()) preloader->SetActive(false);
  if (engine::Image* image = popUp->rewardImage.Get()) {
    // The image holds its own reference: a claim that lets go of the record keeps the picture shown.
    image->sprite = reward && reward->Preview ? reward->Preview : popUp->emptyRewardIcon;
    image->preserveAspect = true;
    image->gameObject().SetActive(true);
  }
}

// ShowRoutine hides the OK button at its start and InitReward shows it after the wait, so the
// button's own active flag marks the end of the reveal. Close leaves that flag set, hence the
// second test on the pop-up's object.
bool ProgressRewardPopUp::IsRewardShown() const {
  DefaultAnimatedButton* ok = okButton.Get();
  return ok != nullptr && ok->gameObject().activeSelf() && gameObject().activeInHierarchy();
}

void ProgressRewardPopUp::OnCollectClicked() {
  // The claim goes first because Pending reads the count it lowers: with 2 waiting it leaves 1 and
  // Show runs another round, with 1 it leaves 0 and the pop-up closes.
  if (RewardsController* rewards = rewardsController.Get()) rewards->OnRewardClaimed(false);
  // Show does not reset these flags itself; with isGiftOpen still set, OnPointerClick would ignore
  // the next gift.
  isGiftOpen = false;
  isGiftReadyToOpen = false;
  if (Pending() <= 0) {
    Close();
  } else {
    Show();
  }
}

void ProgressRewardPopUp::OnCollectAllClicked() {
  if (RewardsController* rewards = rewardsController.Get()) rewards->OnRewardClaimed(true);
  // Does not wait for the claims: RewardsController carries on with them in its own detached
  // routine.
  Close();
}

void ProgressRewardPopUp::Close() {
  PopUp::Close();
  rewardData.reset();
  if (engine::Image* image = rewardImage.Get()) image->sprite.reset();
  if (engine::Image* image = backgroundImage.Get()) image->SetEnabled(false);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->interactable = false;
    group->blocksRaycasts = false;
    group->alpha = 0;
  }
  isGiftOpen = false;
  isGiftReadyToOpen = false;
  gameObject().SetActive(false);
}

// Repeats the reset done in Close, so a pop-up disabled by another route also starts its next
// round with an unopened gift.
void ProgressRewardPopUp::OnDisable() {
  isGiftOpen = false;
  isGiftReadyToOpen = false;
}

void RewardViewController::Awake() {
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void RewardViewController::Start() {
  RewardReadyButton* ready = readyButton.Get();
  DefaultAnimatedButton* button = ready != nullptr ? ready->button.Get() : nullptr;
  if (button == nullptr) return;
  engine::Ref<RewardViewController> self = this;
  button->onClick().AddListener([self] {
    if (RewardViewController* view = self.Get()) view->OnClick();
  });
}

void RewardViewController::OnDestroy() {
  if (subscribed_) EventBus::Unsubscribe(this);
  subscribed_ = false;
}

void RewardViewController::OnRewardingReady(int count) {
  RewardReadyButton* ready = readyButton.Get();
  if (ready == nullptr) return;
  ready->Setup(count);
  bool showing = false;
  // One manager answering yes is enough. The result is read straight after the call, so this
  // relies on RaiseEvent running its listeners before it returns. While the pop-up shows, the
  // number is updated but the button's visibility is left alone.
  EventBus::RaiseEvent<IPopUpManager>(
      [&showing](IPopUpManager* m) { showing = showing || m->IsShowingPopUp(PopUpName::ProgressReward); });
  if (!showing) ready->gameObject().SetActive(count > 0);
}

void RewardViewController::OnClick() {
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* manager) {
    try {
      manager->OnCallPopUp(PopUpName::ProgressReward);
    } catch (const std::exception& e) {
      engine::PlatformLog::Warning(std::string("RewardViewController: ") + e.what());
    }
  });
  // Hidden here because OnRewardingReady does not touch the button's visibility while the pop-up
  // is open.
  if (RewardReadyButton* ready = readyButton.Get()) ready->gameObject().SetActive(false);
}

}  // namespace game
