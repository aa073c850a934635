#pragma once
// The weekly contest's place in the scene: its manager, the shared cache of contest pictures, and its
// pop-ups.

#include <string>

namespace engine {
class IClock;
class Scene;
}  // namespace engine

namespace game {

class ChooseDollPopUp;
class ContestImageController;
class ContestInfo;
class ContestManager;
class ContestPopUp;
class GiveContestRewardPopUp;
class PopUpHolder;
class PopUpManager;
namespace contests {
class IContestManager;
}
class GameDataManager;
class Platform;

struct WeeklyContestServices {
  GameDataManager* gameData = nullptr;
  const engine::IClock* clock = nullptr;
  Platform* platform = nullptr;
  std::string packageNameCrossPlatform;
};

struct WeeklyContestParts {
  ContestManager* manager = nullptr;
  ContestImageController* images = nullptr;
};

struct WeeklyContestPopUps {
  ContestPopUp* contest = nullptr;
  ContestInfo* info = nullptr;
  GiveContestRewardPopUp* reward = nullptr;
  ChooseDollPopUp* choose = nullptr;
};

/// Places the manager and the picture cache; the manager subscribes at once, so the start-up downloads
/// see that the contest runs and fetch its config and the pets.
WeeklyContestParts BuildWeeklyContest(engine::Scene& scene, const WeeklyContestServices& services);

/// Lays out the contest, rules, reward and entry pop-ups under the holder and registers them with the manager.
WeeklyContestPopUps BuildWeeklyContestPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                                             contests::IContestManager* contestManager);

}  // namespace game
