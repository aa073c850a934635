#pragma once
// The copy-look challenges in the scene: the sticker doll sets and dress like the winner (their managers,
// pop-ups and main-menu buttons), the example doll with its toggle and the shine on the dress-up screen,
// and the result stars of the scan on the photo screen.

#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "menu/MainMenuSettings.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class DollScannerController;
class DressLikeWinnerButtonController;
class DressLikeWinnerManager;
class DressLikeWinnerPopUp;
class DressUpByExampleController;
class DressUpController;
class GameDataManager;
class PopUpHolder;
class PopUpManager;
class ScanningResultPanel;
class ScreenShotScreenController;
class StickerDollSetsMainMenuButtonController;
class StickersDollSetsManager;
class StickersDollSetsPopup;
class ContestManager;

struct CopyLookServices {
  GameDataManager* gameData = nullptr;
  const engine::IClock* clock = nullptr;
  /// The weekly contest whose top looks dress like the winner copies; may be null (no example then).
  ContestManager* contest = nullptr;
  /// The generated content's folder ("" for none): its index names the built-in sticker sets.
  std::string sampleContentDir;
};

struct CopyLookParts {
  StickersDollSetsManager* stickers = nullptr;
  DressLikeWinnerManager* dressLikeWinner = nullptr;
  DressUpByExampleController* example = nullptr;
  DollScannerController* scanner = nullptr;
  ScanningResultPanel* resultPanel = nullptr;
  StickersDollSetsPopup* stickersPopUp = nullptr;
  StickerDollSetsMainMenuButtonController* stickersButton = nullptr;
  DressLikeWinnerPopUp* dressLikeWinnerPopUp = nullptr;
  DressLikeWinnerButtonController* dressLikeWinnerButton = nullptr;
};

/// The sets built into the application, as the generated content's index lists them.
std::vector<std::string> BuiltInStickerSets(const std::string& sampleContentDir);

/// Places everything above; the managers join the bus at once.
CopyLookParts BuildCopyLook(engine::Scene& scene, const CopyLookServices& services,
                            DressUpController& dressUp, ScreenShotScreenController& photo,
                            PopUpManager& popUps, PopUpHolder& menuPopUps, Settings::MainMenuSettings& menu);

}  // namespace game
