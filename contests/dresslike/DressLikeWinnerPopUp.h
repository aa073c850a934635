#pragma once
// The visible side of dress like the winner: the main-menu button with the current example and its best
// stars, and the pop-up with the example doll, her stars and the start, replace, next and close buttons.

#include <memory>
#include <vector>

#include "app/saves/DollPreviewWithDollData.h"
#include "dressup/copylook/CopyLookViews.h"
#include "engine/ui/Image.h"
#include "foundation/bus/IDressLikeWinnerStatusListener.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"
#include "menu/preview/DollPreviewImageAndSpine.h"

namespace game {

class DressLikeWinnerManager;

class DressLikeWinnerButton final : public engine::ComponentT<DressLikeWinnerButton, AnimatedButton> {
 public:
  engine::Ref<engine::Image> dollPreview;
  engine::Ref<engine::GameObject> starsPanel;
  std::vector<engine::Ref<ResultStar>> stars;
  engine::Ref<DressLikeWinnerManager> manager;

  std::string ButtonID() const override { return "dresslikewinner_open"; }
  /// Shows the button with the example's picture and the best stars.
  void Enable() override;
  /// Hides the button and clears its picture.
  void Disable() override;
  void SetExampleDoll(std::shared_ptr<engine::Sprite> sprite);
  void SetStars(int count);
  void UpdateStars();

 protected:
  void OnClick() override;
};

class DressLikeWinnerButtonController final
    : public engine::ComponentT<DressLikeWinnerButtonController, EntityBehaviour>,
      public IDressLikeWinnerStatusListener {
 public:
  engine::Ref<DressLikeWinnerButton> dressLikeWinnerButton;

  void OnStatusChanged(bool isOn) override;
  void OnCurrentValuesChanged() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class DressLikeWinnerPopUp final : public engine::ComponentT<DressLikeWinnerPopUp, PopUp> {
 public:
  static constexpr const char* EVENT_ACTION_BEGIN = "dresslikewinner_begin";
  static constexpr const char* EVENT_ACTION_REPLACE_DOLL_FREE = "dresslikewinner_replacedoll";
  static constexpr const char* EVENT_ACTION_REPLACE_DOLL_ADS = "dresslikewinner_replacedollads";

  DressLikeWinnerPopUp() { popUpName = PopUpName::DressLikeWinner; }
  DressLikeWinnerPopUp(const DressLikeWinnerPopUp& other);

  engine::Ref<DefaultAnimatedButton> startButton;
  engine::Ref<DefaultAnimatedButton> replaceButton;
  engine::Ref<DefaultAnimatedButton> nextButton;
  engine::Ref<DefaultAnimatedButton> closeButton;
  engine::Ref<engine::GameObject> starsPanel;
  std::vector<engine::Ref<ResultStar>> stars;
  engine::Ref<engine::GameObject> preloader;
  engine::Ref<DollPreviewImageAndSpine> dollPreviewAndSpine;
  engine::Ref<DressLikeWinnerManager> manager;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  void Init();
  void InitStars();
  void InitButtons();
  engine::Task<void> UpdateDoll(bool withAds);
  void OnStartButtonClicked();
  void OnReplaceButtonClicked() { UpdateDoll(true).Forget(); }
  void OnNextButtonClicked() { UpdateDoll(false).Forget(); }

  bool UpdatingDollInProgress() const { return updatingDollInProgress; }
  int StarCount() const { return starCount; }
  /// The preview of the current example finished loading (whatever it reached).
  bool DollShown() const { return dollShown_; }

 protected:
  void Awake() override;

 private:
  static engine::Task<void> InitDoll(engine::Ref<DressLikeWinnerPopUp> self);
  static engine::Task<void> ReplaceExample(engine::Ref<DressLikeWinnerPopUp> self, bool withAds);

  bool updatingDollInProgress = false;
  int starCount = 0;
  Data::DollPreviewWithDollData exampleDollData;
  bool dollShown_ = false;
  int initRun_ = 0;
};

}  // namespace game
