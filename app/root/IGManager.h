#pragma once
// The application root as the rest of the game reaches it over the bus: its two flags, the opening of
// the main menu and of the game screens, and the doll being played.

#include <memory>
#include <optional>

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/state/DollData.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/screens/ScreenTypes.h"

namespace game {

class IGManager : public virtual IGlobalSubscriber {
 public:
  /// Set while the game screens are being prepared; another OpenGame meanwhile is ignored.
  virtual bool IsMainDollAlreadyLoaded() const = 0;
  /// Set once, at the end of start-up.
  virtual bool AllWasLoaded() const = 0;
  /// Completes when the main menu screen is open.
  virtual engine::Task<void> OpenMainMenu(SreenSwitchAllowAction allowAction) = 0;
  /// Completes when the game screens are ready, or at once when the call is ignored. No settings: mode
  /// DressUp from the care screen with the pet category selected.
  virtual engine::Task<void> OpenGame(std::shared_ptr<DollData> dollData,
                                      std::optional<AdditionalGameSceneSettings> additionalSettings) = 0;
  /// The doll record of the dress-up screen (the doll being played), or null without one.
  virtual DollData* GetCurrentDollData() = 0;
};
GAME_BUS_INTERFACE(IGManager);

}  // namespace game
