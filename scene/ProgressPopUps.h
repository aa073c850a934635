#pragma once
// The progression's pop-ups registered with the pop-up manager, and the main menu's ready button.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/MainMenuSettings.h"
#include "scene/ProgressAssembly.h"

namespace game {

class PopUpHolder;
class PopUpManager;

/// Stacks the shown rows of the status list from the top.
class ProgressStatusRows final : public engine::ComponentT<ProgressStatusRows, EntityBehaviour> {
 public:
  float rowHeight = 120;

 protected:
  void LateUpdate() override;
};

/// Makes the reward, points-info, status-info and reward-help pop-ups under `holder` (parked inactive)
/// and the ready button in the menu's default group, and records them in `parts`.
void PlaceProgressPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                         Settings::MainMenuSettings& menu, ProgressParts& parts);

}  // namespace game

namespace game {

class DailyTasksManager;
class UIDailyTasksCompleteAction;
class UIDailyTaskEffect;

struct DailyTasksParts {
  DailyTasksManager* manager = nullptr;
  /// The main menu's chip of the weekly contest's daily task.
  UIDailyTasksCompleteAction* contestTaskView = nullptr;
  /// The chip's pulsing outline, for the task's events to start and stop.
  UIDailyTaskEffect* contestTaskEffect = nullptr;
};

/// The daily tasks' manager (priority: the weekly contest, the instant contest, dress like the winner)
/// and the main menu's chip for the weekly-contest task; `sendedDollUrl` answers the contest's entry.
DailyTasksParts PlaceDailyTasks(engine::Scene& scene, GameDataManager& gameData, const engine::IClock& clock,
                                Settings::MainMenuSettings& menu, std::function<std::string()> sendedDollUrl);

}  // namespace game
