#pragma once
// The start-up's privacy check: until the player has accepted the privacy policy and given an age,
// the privacy pop-up is shown and the check waits for it to close. It is shown again if something
// closes it without an answer being stored, so start-up never goes past the check without one.

#include "engine/async/Task.h"
#include "foundation/PopUp.h"

namespace game {

class GameDataManager;

/// Completes once the acceptance and an age are stored (at once when they already are). The pop-up
/// manager is borrowed for the whole wait.
engine::Task<void> PrivacyCheck(GameDataManager& gameData, IPopUpManager& popUps);

}  // namespace game
