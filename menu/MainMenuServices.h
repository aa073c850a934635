#pragma once
// What the main menu needs from the rest of the game and does not own: the doll content loader, the
// application root's game opening, the dating and instant-contest statuses and the event tracker. The
// application root hands these to the menu before InitializeComponents; a missing one means that part of
// the game is not there (nothing is opened, the mode stays Default, nothing is tracked).

#include <optional>
#include <string>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class DollInMainMenu;

/// The main-menu half of the doll content service (the content loader's doll loader implements it).
class IMainMenuDollLoader {
 public:
  virtual ~IMainMenuDollLoader() = default;
  /// Loads the doll's main-menu bundle and instantiates "<name>MainMenu" under parent; a failure
  /// reaches the caller as an error.
  virtual engine::Task<engine::Ref<DollInMainMenu>> SpawnDollToMainMenu(std::string name,
                                                                         engine::Transform* parent) = 0;
  /// Instantiates the named dolls from their built-in bundles under parent, one after the other; stops
  /// when cancelled.
  virtual engine::Task<std::vector<engine::Ref<DollInMainMenu>>> SpawnLocalDollsInMainMenu(
      std::vector<std::string> names, engine::Transform* parent, engine::CancellationToken token) = 0;
};

/// Game modes, start screens and categories the menu asks for, as the game's enumerations number them.
inline constexpr int kGameModeInstaContestDressup = 2;
inline constexpr int kGameModeDating = 5;
inline constexpr int kStartScreenSkinCare = 1;
inline constexpr int kStartScreenDressUp = 2;
inline constexpr int kCategoryPet = 38;

/// The extra settings of a game opened from the menu (the root's AdditionalGameSceneSettings).
struct MenuGameSceneSettings {
  int GameMode = 0;
  int StartScreen = kStartScreenSkinCare;
  int StartCategory = kCategoryPet;
  std::vector<int> DisabledCategories;
};

/// The application root's opening of the game screens for a new doll record of that name.
class IGameOpener {
 public:
  virtual ~IGameOpener() = default;
  /// No settings: the root's defaults. Callers do not await it.
  virtual engine::Task<void> OpenGame(std::string dollName, std::optional<MenuGameSceneSettings> settings) = 0;
};

/// Statuses of the dating challenge and the instant contest that choose the menu mode.
inline constexpr int kDatingStatusOnDate = 1;
inline constexpr int kInstaContestStatusSelectingDoll = 2;
class IMainMenuEventsStatus {
 public:
  virtual ~IMainMenuEventsStatus() = default;
  /// The dating challenge's current status.
  virtual int DatingStatus() const = 0;
  /// The current instant-contest manager's status, or none without a current manager.
  virtual std::optional<int> InstaContestStatus() const = 0;
};

/// The event tracker's doll-click event (place "mainmenu").
class IDollClickTracker {
 public:
  virtual ~IDollClickTracker() = default;
  virtual void SendDollClick(const std::string& dollName) = 0;
};

struct MainMenuServices {
  IMainMenuDollLoader* dollLoader = nullptr;
  IGameOpener* gameOpener = nullptr;
  IMainMenuEventsStatus* eventsStatus = nullptr;
  IDollClickTracker* tracker = nullptr;
};

}  // namespace game
