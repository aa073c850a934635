#pragma once
// The daily dating challenge's place in the scene: its manager (on the bus at once, so the start-up
// downloads hand it the dating config), its pop-ups, the date buttons of the main menu and of the game
// screens, and the boy on the photo screen.

namespace engine {
class IClock;
class Preferences;
class Scene;
}  // namespace engine

namespace DailyChallenge {
class BoyOnDateSpineAnimationInPhotoScreen;
class DailyChallengeManager;
class DatingChallengePopUp;
class DatingChallengeTimerPopUp;
class GameOpenDatingWindowButton;
class MainMenuButtonQuitDatingMode;
class MainMenuOpenDatingWindowButton;
}  // namespace DailyChallenge

namespace game {

namespace Settings {
class MainMenuSettings;
}  // namespace Settings

class PopUpHolder;
class PopUpManager;
class ScreenShotScreenController;
class UpButtonsController;

struct DatingServices {
  /// The store of the challenge's own keys; borrowed.
  engine::Preferences* preferences = nullptr;
  const engine::IClock* clock = nullptr;
};

struct DatingParts {
  DailyChallenge::DailyChallengeManager* manager = nullptr;
  DailyChallenge::DatingChallengePopUp* datePopUp = nullptr;
  DailyChallenge::DatingChallengeTimerPopUp* timerPopUp = nullptr;
  /// The date button of the menu's default group, and the one of its dating group with the quit button.
  DailyChallenge::MainMenuOpenDatingWindowButton* menuButton = nullptr;
  DailyChallenge::MainMenuOpenDatingWindowButton* datingModeButton = nullptr;
  DailyChallenge::MainMenuButtonQuitDatingMode* quitButton = nullptr;
  /// The game screens' date button, carried by the top buttons.
  DailyChallenge::GameOpenDatingWindowButton* gameButton = nullptr;
  DailyChallenge::BoyOnDateSpineAnimationInPhotoScreen* photoBoy = nullptr;
};

/// The manager alone; the views come with PlaceDatingViews once the screens exist.
DatingParts BuildDatingChallenge(engine::Scene& scene, const DatingServices& services);

/// Where the views go; a missing place leaves its view out.
struct DatingViewPlaces {
  PopUpManager* popUps = nullptr;
  PopUpHolder* popUpHolder = nullptr;
  Settings::MainMenuSettings* menu = nullptr;
  UpButtonsController* upButtons = nullptr;
  ScreenShotScreenController* photo = nullptr;
};

void PlaceDatingViews(engine::Scene& scene, const DatingViewPlaces& places, DatingParts& parts);

}  // namespace game
