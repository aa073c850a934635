#pragma once
// The small pop-ups that explain the star progression: how stars are earned with the next reward (from
// the reward bar), how far the next rank is with every rank listed (from the status bar), and the help
// of an item locked behind progress (from the dress-up item panel).

#include <memory>
#include <optional>

#include "app/root/IProgressRewardHelpPopUp.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/PopUp.h"
#include "progression/ProgressBars.h"
#include "progression/RewardsController.h"

namespace game {

class ProgressController;

class ProgressPointsInfoPopUp final : public engine::ComponentT<ProgressPointsInfoPopUp, PopUp>,
                                      public engine::IPointerDownHandler {
 public:
  ProgressPointsInfoPopUp() { popUpName = PopUpName::ProgressPointsInfo; }
  engine::Ref<engine::GameObject> presavedRewardVariant;
  engine::Ref<engine::GameObject> unknownRewardVariant;
  engine::Ref<engine::Image> rewardItemImage;
  engine::Ref<engine::GameObject> preloader;
  engine::Ref<RewardsController> rewardsController;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  engine::Task<void> TrySetReward(engine::CancellationToken token);
  void OnPointerDown(engine::PointerEventData& /*eventData*/) override { Close(); }

 private:
  std::shared_ptr<engine::CancellationTokenSource> setItemTokenSource_;
};

/// One rank of the status list.
class NextStarAndStatusElement final : public engine::ComponentT<NextStarAndStatusElement, EntityBehaviour> {
 public:
  engine::Ref<engine::GameObject> completed;
  engine::Ref<engine::GameObject> incompleted;
  engine::Ref<ProgressStatusText> status;
  engine::Ref<engine::Text> starsCount;
  void SetStatus(int current, const ProgressStatus* progressStatus);
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("completed", completed);
    v.Reference("incompleted", incompleted);
    v.Reference("status", status);
    v.Reference("starsCount", starsCount);
  }
};

class ProgressStatusInfoPopUp final : public engine::ComponentT<ProgressStatusInfoPopUp, PopUp>,
                                      public engine::IPointerDownHandler {
 public:
  static constexpr const char* EARN_STARS_KEY = "key.statusInfoEarnStars";
  ProgressStatusInfoPopUp() { popUpName = PopUpName::ProgressStatusInfo; }
  engine::Ref<TMPProWithFont> conditionText;
  /// Holds the rows; its first child is the row template.
  engine::Ref<engine::GameObject> allStatusesList;
  engine::Ref<ProgressController> progressController;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  void SetStatusText();
  void SetNextProgressList();
  void OnPointerDown(engine::PointerEventData& /*eventData*/) override { Close(); }
};

class ProgressRewardHelpPopUp final : public engine::ComponentT<ProgressRewardHelpPopUp, PopUp>,
                                      public IProgressRewardHelpPopUp {
 public:
  ProgressRewardHelpPopUp() { popUpName = PopUpName::ProgressRewardHelpPopup; }
  engine::Ref<DefaultAnimatedButton> closeButton;
  int _currentItemId = -1;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  void SetItemId(int id) override;

 protected:
  void Start() override;

 private:
  bool bound_ = false;
};

}  // namespace game
