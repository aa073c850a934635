#pragma once
// The photo screen, the last game screen of the dress-up, copy-look and dating modes: the dressed doll
// in front of her backdrops, the photo button, the contest buttons, and the celebration of her look.
// It is prepared for the mode when a game opens, places the doll each time it is entered, and takes
// apart what it prepared when the game is left.

#include <memory>

#include "app/root/GameScreenServices.h"
#include "content/services/DatingChallenge.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "foundation/screens/GameScreenController.h"
#include "menu/photo/BackGroundChangeController.h"
#include "menu/photo/CelebrationAnimationController.h"
#include "menu/photo/ContestButtonControllers.h"
#include "menu/photo/PhotoButtons.h"

namespace game {

class DollDressUp;

/// Where the doll stands on the photo screen.
struct ScreenShotScreenSettings {
  engine::Ref<engine::GameObject> dollParent;
  engine::Ref<engine::GameObject> dollOnDateParent;
};

class ScreenShotScreenController
    : public engine::ComponentT<ScreenShotScreenController, GameScreenController>,
      public IScreenShotScreen {
 public:
  ScreenShotScreenController() = default;
  ScreenShotScreenController(const ScreenShotScreenController& other)
      : ComponentT(other),
        IScreenShotScreen(other),
        screenShotScreenSettings(other.screenShotScreenSettings),
        screenShotButton(other.screenShotButton),
        screenShotButtonOnDate(other.screenShotButtonOnDate),
        sendDollButtonController(other.sendDollButtonController),
        backgroundButton(other.backgroundButton),
        backGroundController(other.backGroundController),
        celebrationAnimationController(other.celebrationAnimationController),
        playICOfflineButtonController(other.playICOfflineButtonController),
        dollScannerController(other.dollScannerController),
        boyOnDate(other.boyOnDate) {}

  ScreenShotScreenSettings screenShotScreenSettings;
  engine::Ref<ScreenShotButton> screenShotButton;
  engine::Ref<ScreenShotButton> screenShotButtonOnDate;
  engine::Ref<SendDollButtonController> sendDollButtonController;
  engine::Ref<BackGroundButton> backgroundButton;
  engine::Ref<BackGroundChangeController> backGroundController;
  /// May be empty: the celebration is then left out.
  engine::Ref<CelebrationAnimationController> celebrationAnimationController;
  engine::Ref<PlayICOnlineButtonController> playICOfflineButtonController;
  /// Scores the look in copy-look games; may be empty.
  engine::Ref<DollScannerController> dollScannerController;
  /// The boy of a date (an IBoyOnDatePhotoScreen); may be empty: dates are then shown without him.
  engine::Ref<engine::Component> boyOnDate;

  engine::Task<void> InitializeScreen(ScreenShotScreenDependencies dependencies,
                                      ScreenShotScreenParams params) override;
  /// Puts the doll's holder under the screen's doll place.
  void GetDollOnThisScreen();
  GameMode CurrentGameMode() const { return gameMode; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnEnterScreen() override;
  void OnLeftScreen() override;
  void OnCloseScreen() override;

 private:
  static engine::Task<void> Initialize(engine::Ref<ScreenShotScreenController> self,
                                       ScreenShotScreenDependencies dependencies,
                                       ScreenShotScreenParams params);
  static engine::Task<void> LoadBackdrops(engine::Ref<ScreenShotScreenController> self);
  static engine::Task<void> SetUpDate(engine::Ref<ScreenShotScreenController> self);
  IBoyOnDatePhotoScreen* Boy() const;
  DollDressUp* HeldDoll() const;
  void ShowButtons(bool background, bool photo, bool photoOnDate, bool contest);

  GameMode gameMode = GameMode::Unknown;
  engine::Ref<engine::Component> dollHolder;
  std::shared_ptr<ScreenDependenciesCopyLook> copyLookDependencies;
};

}  // namespace game
