#pragma once
// The dress-up screen of the scene: its camera and canvas, the doll's place and holder, the background,
// the zoom, the category buttons with their arrows, the top buttons of the game screens, and the screen
// sequence the game controller starts.

#include <memory>

#include "app/root/GameController.h"
#include "dressup/flow/GameScreensController.h"
#include "dressup/flow/UpButtonsController.h"
#include "dressup/screen/DressUpController.h"
#include "foundation/layout/PositionsSetting.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "foundation/screens/ScreenController.h"

namespace game {

struct DressUpScreenParts {
  GameScreen* screen = nullptr;
  DressUpController* controller = nullptr;
  UpButtonsController* upButtons = nullptr;
  /// The screen's canvas (top buttons, pop-ups, the instant contest's cloud and timeline).
  engine::Transform* canvas = nullptr;
  std::shared_ptr<GameScreensController> sequence;
};

/// Builds the screen, registers it with the switcher and the pop-ups, and hands the controller, the top
/// buttons and the sequence to the game controller.
DressUpScreenParts BuildDressUpScreen(engine::Scene& scene, ScreenController& screens, PopUpManager& popUps,
                                      GameController& gameController);

/// The dress-up values of the five screen-shape layouts (the category row, the doll's zoomed tap area).
void FillDressUpLayouts(PositionsSettings& layouts);

}  // namespace game
