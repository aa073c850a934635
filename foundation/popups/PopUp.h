#pragma once
// Every modal panel of the game is a pop-up, opened and closed by name through the pop-up manager.
// The base keeps the closing awaitable; derived pop-ups decide their own visibility.

#include <optional>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/ScreenTypes.h"

namespace game {

enum class PopUpName {
  None = -1,
  PrivacyPolicyPopUp = 0,
  SettingsPopUp = 3,
  StartOverPopUp = 5,
  FailConnection = 6,
  Contest = 7,
  ContestInfo = 8,
  ChooseDoll = 9,
  FullScreenAd = 10,
  AgeConfirm = 11,
  DailyDatingChallenge = 12,
  DailyDatingChallengeTimer = 13,
  GalleryPanel = 16,
  ContestReward = 17,
  GiveContestReward = 18,
  ProgressReward = 19,
  ProgressRewardHelpPopup = 20,
  ProgressStatusInfo = 21,
  ProgressPointsInfo = 22,
  ICEvaluateDoll = 24,
  ICResultTable = 25,
  ICServerRequest = 26,
  LoadingProgress = 27,
  DressLikeWinner = 28,
  ConfirmationExitGame = 29,
  ConfirmationDeleteDoll = 30,
  RateUs = 31,
  StickersDollSets = 32
};

class IPopUp {
 public:
  virtual ~IPopUp() = default;
  virtual bool IsDestroyOnClose() const = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
};

class PopUp : public EntityBehaviour, public IPopUp {
 public:
  PopUp() = default;
  /// A copy starts with no closing pending.
  PopUp(const PopUp& other) : EntityBehaviour(other), IPopUp(other), popUpName(other.popUpName) {}

  PopUpName popUpName = PopUpName::None;

  /// Centres the pop-up in its holder and makes the closing awaitable (kept when already open).
  void Show() override;
  /// Reports the close to the manager, then completes the closing awaitable.
  void Close() override;
  /// Completes when the pop-up closes; already complete when nothing is pending.
  engine::Task<void> GetAwaitClosingTask() const;
  /// The canvas on the pop-up's own object, when it has one.
  engine::Canvas* Canvas() const { return gameObject().GetComponent<engine::Canvas>(); }

 private:
  std::optional<engine::CompletionSource<void>> awaitClosingPopup;
};

/// The screen whose pop-ups are parented under this object.
class PopUpHolder : public engine::ComponentT<PopUpHolder, EntityBehaviour> {
 public:
  ScreenNames sceneName = ScreenNames::MainMenu;
};

class IPopUpManager : public virtual IGlobalSubscriber {
 public:
  virtual bool HasActivePopUps() const = 0;
  /// Opens the pop-up of that name; throws std::invalid_argument("OnCallPopUp<name>") without one.
  virtual PopUp* OnCallPopUp(PopUpName name) = 0;
  /// Bookkeeping of PopUp::Close.
  virtual void OnClosePopUp(PopUp* popUp) = 0;
  virtual void OnClosePopUp(PopUpName name) = 0;
  virtual bool IsShowingPopUp(PopUpName name) const = 0;
};
GAME_BUS_INTERFACE(IPopUpManager);

class IPopUpClosedListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnPopupClosed(PopUpName popupName) = 0;
};
GAME_BUS_INTERFACE(IPopUpClosedListener);

/// The name's text as the enumeration spells it.
const char* PopUpNameText(PopUpName name);

}  // namespace game
