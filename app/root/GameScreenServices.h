#pragma once
// The screen controllers the game controller prepares for a play, as it calls them. The scene sets one
// reference per screen; a screen whose controller is not in the scene is not prepared.

#include <string>

#include "app/root/GameScreenRecords.h"
#include "app/state/DollState.h"
#include "engine/async/Task.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

/// The dress-up screen's controller.
class IDressUpScreen {
 public:
  virtual ~IDressUpScreen() = default;
  /// Prepares the screen for a play; afterwards DollHolder and StartScreenIndex are set.
  virtual engine::Task<void> InitializeScreen(DressUpScreenDependencies dependencies, DressUpScreenParams params) = 0;
  /// The holder of the dressed doll (empty before a play).
  virtual engine::Ref<engine::Component> DollHolder() const = 0;
  /// The page the dress-up screen starts on.
  virtual int StartScreenIndex() const = 0;
  /// The doll being dressed, or null.
  virtual DollData* CurrentDollData() = 0;
  /// The copy-look comparer of the example doll's state and the player's.
  virtual std::shared_ptr<DollStateComparer> MakeDollStateComparer(const DollState& reference,
                                                                   const DollState& current) = 0;
};

/// The care screen's controller.
class ISkinCareScreen {
 public:
  virtual ~ISkinCareScreen() = default;
  virtual engine::Task<void> InitializeScreen(std::string dollName) = 0;
};

/// The photo screen's controller.
class IScreenShotScreen {
 public:
  virtual ~IScreenShotScreen() = default;
  virtual engine::Task<void> InitializeScreen(ScreenShotScreenDependencies dependencies,
                                              ScreenShotScreenParams params) = 0;
};

/// The podium screen's controller.
class IPodiumScreen {
 public:
  virtual ~IPodiumScreen() = default;
  /// Runs at once; nothing to await.
  virtual void InitializeScreen() = 0;
};

/// The top buttons of the game screens.
class IUpButtons {
 public:
  virtual ~IUpButtons() = default;
  virtual void SetGameMode(GameMode gameMode, std::shared_ptr<ScreenDependenciesCopyLook> dependenciesCopyLook) = 0;
};

/// The screen sequence of the game modes (reached on the bus as IGameScreensController).
class IGameScreensSequence : public IGameScreensController {
 public:
  /// Shows the start screen at the page and tells the page listeners.
  virtual void Init(GameMode gameMode, ScreenNames startScreen, int startScreenPageIndex) = 0;
  /// Resets the page changers of the current mode's screens; nothing without a mode.
  virtual void Reset() = 0;
};

}  // namespace game
