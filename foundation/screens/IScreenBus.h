#pragma once
// The bus interfaces around screen switching: the screen service itself, the listeners of a switch,
// the screen sequence of a game mode and the top buttons.

#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/screens/ScreenTypes.h"

namespace engine {
class Camera;
}

namespace game {

class GameScreen;
class IScreenPageChanger;

class IScreenController : public virtual IGlobalSubscriber {
 public:
  virtual GameScreen* CurrentScreen() const = 0;
  /// The camera of the first screen with that name; throws std::runtime_error when none has it.
  virtual engine::Camera* GetCamera(ScreenNames screenName) const = 0;
  virtual engine::Task<void> OpenScreen(ScreenNames screenName, SreenSwitchAllowAction allowActions) = 0;
};
GAME_BUS_INTERFACE(IScreenController);

/// Hears, after the frame is drawn, which screen a switch showed and what it allows.
class IScreenSwitchListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) = 0;
};
GAME_BUS_INTERFACE(IScreenSwitchListener);

/// The screen sequence of the current game mode: one run of pages over the mode's screens. It learns
/// every page changer as it is made; the top buttons move it on and back.
class IGameScreensController : public virtual IGlobalSubscriber {
 public:
  /// The page index across every screen of the mode.
  virtual int CurrentPageIndex() const { return 0; }
  virtual void OnNextButtonClick() {}
  virtual void OnPrevButtonClick() {}
  virtual void AddScreenChanger(IScreenPageChanger* screenPageChanger) = 0;
};
GAME_BUS_INTERFACE(IGameScreensController);

/// The Home, Prev, Next, Complete and dating buttons at the top of the game screens.
class IUpButtonsController : public virtual IGlobalSubscriber {
 public:
  /// Moves the buttons under the anchor (when there is one) and shows the allowed ones.
  virtual void MoveOnDifferentCanvas(engine::Transform* parent, ScreenNames screenName, UpButtonsAllow buttonsAllow) = 0;
  /// The next page, from the next button or the dress-up screen's right arrow.
  virtual void OnNextButtonClick() {}
  /// The previous page, from the previous button or the dress-up screen's left arrow.
  virtual void OnPrevButtonClick() {}
  /// Every blemish of the current care page is gone: the next button pulses.
  virtual void OnAllBadOnFaceDestroy() {}
};
GAME_BUS_INTERFACE(IUpButtonsController);

/// Hears, after the screen sequence started or moved a page, which top buttons the page allows.
class IGamePageChangeListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnScreenChanged(UpButtonsAllow buttonsAllow) = 0;
};
GAME_BUS_INTERFACE(IGamePageChangeListener);

}  // namespace game
