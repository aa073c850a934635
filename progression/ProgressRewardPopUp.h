#pragma once
// The progress reward pop-up and the main menu's ready button. The button shows how many rewards wait;
// a tap opens the pop-up, where a gift rises, opens by itself (or at a tap) and reveals the reward: a
// newly unlocked category animation, or the empty-reward icon when none is left. The player collects
// one reward at a time or all at once.

#include <memory>

#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/bus/IRewardsSystemRewardingReadyListener.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/buttons/GiftAnimation.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/PopUp.h"
#include "progression/RewardsController.h"

namespace game {

class RewardReadyButton final : public engine::ComponentT<RewardReadyButton, EntityBehaviour> {
 public:
  engine::Ref<DefaultAnimatedButton> button;
  engine::Ref<engine::Text> notificationCount;
  void Setup(int rewardsCount);
};

class ProgressRewardPopUp final : public engine::ComponentT<ProgressRewardPopUp, PopUp>,
                                  public engine::IPointerClickHandler {
 public:
  /// How long the reveal waits for the reward to be chosen.
  static constexpr double kRewardWaitSeconds = 15;

  ProgressRewardPopUp() { popUpName = PopUpName::ProgressReward; }

  engine::Ref<DefaultAnimatedButton> okButton;
  engine::Ref<DefaultAnimatedButton> collectAllButton;
  engine::Ref<engine::GameObject> newItemText;
  engine::Ref<engine::Text> rewardsCountText;
  engine::Ref<engine::Text> rewardsCountTextOnGift;
  engine::Ref<engine::GameObject> baseBlock;
  engine::Ref<engine::GameObject> rewardPreloader;
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<LockAnimation> lockAnimation;
  engine::Ref<GiftAnimation> giftAnimation;
  /// The gift's own picture, shown until the gift opens.
  engine::Ref<engine::GameObject> giftPicture;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::shared_ptr<engine::Sprite> emptyRewardIcon;
  engine::Ref<RewardsController> rewardsController;

  std::shared_ptr<RewardData> rewardData;
  bool isRewardLoaded = false;
  bool isGiftOpen = false;
  bool isGiftReadyToOpen = false;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  engine::Task<void> Appear();
  engine::Task<void> LoadReward();
  engine::Task<void> OpenGift();
  engine::Task<void> InitReward();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnCollectClicked();
  void OnCollectAllClicked();
  /// The reveal has ended (the OK button is on screen).
  bool IsRewardShown() const;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  static engine::Task<void> ShowRoutine(engine::Ref<ProgressRewardPopUp> self);
  int Pending() const;
  void ShowGiftBadge(bool show);
  bool bound_ = false;
};

/// Shows the ready button while rewards wait (and the pop-up is not open), and opens the pop-up.
class RewardViewController final : public engine::ComponentT<RewardViewController, EntityBehaviour>,
                                   public IRewardsSystemRewardingReadyListener {
 public:
  engine::Ref<RewardReadyButton> readyButton;
  void OnRewardingReady(int count) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnClick();
  bool subscribed_ = false;
};

}  // namespace game
