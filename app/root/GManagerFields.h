#pragma once
// The application root's fields: the long-lived managers other parts reach through the root, and the
// root's own flags. The root's behaviour is built on top of this record; the manager types belong to
// their subsystems and are only named here.

#include <memory>
#include <string>

#include "app/root/ApplicationName.h"

namespace DailyChallenge {
class DailyChallengeManager;
}  // namespace DailyChallenge

namespace game {

class ContestManager;
class ScreenController;
class PetsManager;
class CategoryAnimationManager;
class ProgressController;
class RewardsController;
class DressLikeWinnerManager;
class PopUpManager;
class CompanyLogo;
class AudioManager;
class LocalizationManager;
class DailyTasksManager;
class StickersDollSetsManager;
class MainMenuController;
class GameController;
class ATTManager;
class AppsFlyerController;
class FirebaseController;
class RateUsManager;
class ZTracker;

/// The root's fields in declaration order. Scene references are borrowed (the scene owns them); the
/// rate-us manager and the tracker are made by the root and owned here.
struct GManagerFields {
  /// Set while the game screens are being prepared; a second open is ignored meanwhile.
  bool IsMainDollAlreadyLoaded = false;
  /// Set once at the end of start-up.
  bool AllWasLoaded = false;
  /// The doll of the game being opened or played; "" when none.
  std::string CurrentDollName;
  ApplicationName appName = ApplicationName::Pomeli;
  ContestManager* contestManager = nullptr;
  ScreenController* screenController = nullptr;
  PetsManager* petsManager = nullptr;
  CategoryAnimationManager* categoryAnimationManager = nullptr;
  ProgressController* progressController = nullptr;
  RewardsController* rewardsController = nullptr;
  DressLikeWinnerManager* dressLikeWinnerManager = nullptr;
  PopUpManager* popUpManager = nullptr;
  CompanyLogo* companyLogo = nullptr;
  AudioManager* audioManager = nullptr;
  LocalizationManager* localizationManager = nullptr;
  DailyTasksManager* dailyTasksManager = nullptr;
  DailyChallenge::DailyChallengeManager* dailyChallengeManager = nullptr;
  StickersDollSetsManager* stickersDollSetsManager = nullptr;
  MainMenuController* mainMenuController = nullptr;
  GameController* gameController = nullptr;
  ATTManager* attManager = nullptr;
  AppsFlyerController* appsFlyerController = nullptr;
  FirebaseController* firebaseController = nullptr;
  std::shared_ptr<RateUsManager> rateUsManager;
  /// The root is registered on the event bus.
  bool _isSubscribedNow = false;
  std::shared_ptr<ZTracker> Tracker;
};

}  // namespace game
