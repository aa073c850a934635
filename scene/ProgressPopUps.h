#pragma once
// The progression's pop-ups registered with the pop-up manager, and the main menu's ready button.

#include "engine/core/GameObject.h"
#include "foundation/EntityBehaviour.h"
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
