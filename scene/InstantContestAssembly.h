#pragma once
// The instant contest's place in the scene: the online and the offline manager behind their switch,
// the desktop's stand-in for the display-sleep setting, and the main menu's instant-contest buttons.

namespace engine {
class IClock;
class Scene;
}  // namespace engine

namespace game {

class InstaContestOfflineManager;
class InstaContestOnlineManager;
class InstaContestSwitchManagers;
class MainMenuButtonEnterInstaContest;
class MainMenuButtonExitInstaContest;
class MainMenuViewRoot;

struct InstantContestParts {
  InstaContestOnlineManager* online = nullptr;
  InstaContestOfflineManager* offline = nullptr;
  InstaContestSwitchManagers* switcher = nullptr;
};

struct InstantContestMenuButtons {
  MainMenuButtonEnterInstaContest* enter = nullptr;
  MainMenuButtonExitInstaContest* exit = nullptr;
};

/// Places both managers and the switch (on the bus at once).
InstantContestParts BuildInstantContest(engine::Scene& scene, const engine::IClock& clock);

/// The enter button in the default group's bottom part, the exit button in the instant group's top.
InstantContestMenuButtons PlaceInstantContestMenuButtons(MainMenuViewRoot& defaultGroup,
                                                         MainMenuViewRoot& instaContestGroup);

}  // namespace game
