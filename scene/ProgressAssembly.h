#pragma once
// The star progression in the scene: the progress controller on the designers' status table, the
// rewards controller, the award and rank-up overlays on a canvas of their own above every screen, and
// the main menu's reward and status bars.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "menu/MainMenuSettings.h"
#include "progression/ProgressStatusConfig.h"

namespace game {

class AwardProgressAnimation;
class ProgressPointsInfoPopUp;
class ProgressRewardHelpPopUp;
class ProgressRewardPopUp;
class ProgressStatusInfoPopUp;
class RewardReadyButton;
class RewardViewController;
class GameDataManager;
class NewProgressStatusAnimation;
class ProgressController;
class ProgressViewController;
class RewardProgressBar;
class RewardsController;
class StatusProgressBar;

struct ProgressParts {
  ProgressController* controller = nullptr;
  RewardsController* rewards = nullptr;
  AwardProgressAnimation* awardOverlay = nullptr;
  NewProgressStatusAnimation* rankUpOverlay = nullptr;
  ProgressViewController* menuBars = nullptr;
  RewardProgressBar* menuRewardBar = nullptr;
  StatusProgressBar* menuStatusBar = nullptr;
  ProgressRewardPopUp* rewardPopUp = nullptr;
  ProgressPointsInfoPopUp* pointsInfo = nullptr;
  ProgressStatusInfoPopUp* statusInfo = nullptr;
  ProgressRewardHelpPopUp* rewardHelp = nullptr;
  RewardReadyButton* readyButton = nullptr;
  RewardViewController* rewardView = nullptr;
  /// What could not be made, one line each (also logged).
  std::vector<std::string> problems;
};

/// Reads the status table ("settings/progress_statuses.json" in the game folder). A missing, damaged or
/// empty table is refused with a log line: the result is then null.
std::shared_ptr<ProgressStatusConfig> LoadProgressStatusTable(const std::string& gameFolder);

/// Makes the progression's objects in `scene`; the bars go into the menu's default button group.
ProgressParts BuildProgression(engine::Scene& scene, GameDataManager& gameData, const engine::IClock& clock,
                               Settings::MainMenuSettings& menu, const std::string& gameFolder);

}  // namespace game
