/*
 * Keeps display and control apart: the buttons hold pictures, marks and the status that steers
 * their click, while the controllers listen for updates and fill them. An update passes from
 * OnDatingChallengeStatusUpdate to a static Refresh, which loads the date and then calls
 * SetDatingStatus and SetBoyPreview on the button. Copies take over the references to views, but
 * not the subscription state.
 */
#pragma once
// The date buttons: the main menu's (the boy with a mark for his status, opening the date or the
// waiting pop-up), the game screens' (the boy of the date under way), their controllers that follow the
// challenge's status, and the main menu's button that leaves the date.

#include <memory>

#include "content/services/DatingChallenge.h"
#include "contests/dating/NewDatingChallengeTimer.h"
#include "engine/ui/Image.h"
#include "foundation/buttons/AbstractButton.h"

namespace DailyChallenge {

using game::DatingStatus;

// Shared part of both date buttons. The click handler lives here and depends only on datingStatus,
// so a derived button that overrides SetDatingStatus must still store the value.
class AbstractOpenDatingWindowButton : public game::AnimatedButton {
 public:
  engine::Ref<engine::Image> boyPreview;
  DatingStatus datingStatus = DatingStatus::NotDefined;

  void SetBoyPreview(std::shared_ptr<engine::Sprite> preview);
  virtual void SetDatingStatus(DatingStatus status) { datingStatus = status; }

 protected:
  AbstractOpenDatingWindowButton() = default;
  AbstractOpenDatingWindowButton(const AbstractOpenDatingWindowButton& other)
      : AnimatedButton(other), boyPreview(other.boyPreview), datingStatus(other.datingStatus) {}
  void OnClick() override;
};

// Adds no marks of its own: a new status is merely stored, and visibility is left to its
// controller.
class GameOpenDatingWindowButton final
    : public engine::ComponentT<GameOpenDatingWindowButton, AbstractOpenDatingWindowButton> {};

class MainMenuOpenDatingWindowButton final
    : public engine::ComponentT<MainMenuOpenDatingWindowButton, AbstractOpenDatingWindowButton> {
 public:
  // Lit both when a date is ready and while it is under way.
  engine::Ref<engine::GameObject> mailIcon;
  // Lit only when a date is ready and not yet begun.
  engine::Ref<engine::GameObject> notificationIcon;
  // Its object is active only while waiting for the next date.
  engine::Ref<NewDatingChallengeTimer> datingTimer;

  std::string ButtonID() const override { return "dating"; }
  void ResetElementsCondition();
  void SetDatingStatus(DatingStatus status) override;
};

class MainMenuButtonQuitDatingMode final
    : public engine::ComponentT<MainMenuButtonQuitDatingMode, game::AnimatedButton> {
 protected:
  void OnClick() override;
};

// Shows the button for every defined status, in contrast to the game screens' controller, which
// shows it only during a date.
class MainMenuOpenDatingWindowButtonController final
    : public engine::ComponentT<MainMenuOpenDatingWindowButtonController, game::EntityBehaviour>,
      public game::IDatingChallengeUpdateListener {
 public:
  MainMenuOpenDatingWindowButtonController() = default;
  // subscribed_ is left at false on purpose of the rule that a copy registers itself with the bus
  // in its own OnEnable.
  MainMenuOpenDatingWindowButtonController(const MainMenuOpenDatingWindowButtonController& other)
      : ComponentT(other), datingButton(other.datingButton) {}

  engine::Ref<MainMenuOpenDatingWindowButton> datingButton;

  void ToggleDatingButton(bool isOn);
  void OnDatingChallengeStatusUpdate(std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Static with a reference to the component, because the task can outlive it; a member coroutine
  // would be left holding a bare this pointer.
  static engine::Task<void> Refresh(engine::Ref<MainMenuOpenDatingWindowButtonController> self,
                                    std::shared_ptr<game::DatingInfoResponse> info);
  bool subscribed_ = false;
};

// Visibility has two inputs, the screen's ToggleDatingButton call and the last status snapshot,
// and the button shows only when both agree.
class GameOpenDatingWindowButtonController final
    : public engine::ComponentT<GameOpenDatingWindowButtonController, game::EntityBehaviour>,
      public game::IDatingChallengeUpdateListener,
      public game::IGameOpenDatingWindowButtonController {
 public:
  GameOpenDatingWindowButtonController() = default;
  // The snapshot is not copied either, so a copy's button cannot be switched on until the copy has
  // received an OnDate update itself.
  GameOpenDatingWindowButtonController(const GameOpenDatingWindowButtonController& other)
      : ComponentT(other), datingButton(other.datingButton) {}

  engine::Ref<GameOpenDatingWindowButton> datingButton;
  GameOpenDatingWindowButton* DatingButton() const { return datingButton.Get(); }

  void ToggleDatingButton(bool isOn) override;
  void OnDatingChallengeStatusUpdate(std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> Refresh(engine::Ref<GameOpenDatingWindowButtonController> self,
                                    std::shared_ptr<game::DatingInfoResponse> info);
  // The newest non-null snapshot, written by Refresh and read by ToggleDatingButton; null until
  // the first one arrives.
  std::shared_ptr<game::DatingInfoResponse> currentDatingChallengeInfo;
  bool subscribed_ = false;
};

}  // namespace DailyChallenge

namespace game {
using DailyChallenge::GameOpenDatingWindowButton;
using DailyChallenge::GameOpenDatingWindowButtonController;
using DailyChallenge::MainMenuButtonQuitDatingMode;
using DailyChallenge::MainMenuOpenDatingWindowButton;
using DailyChallenge::MainMenuOpenDatingWindowButtonController;
}  // namespace game
