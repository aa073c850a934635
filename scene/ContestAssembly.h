#pragma once
// The weekly contest's place in the scene: its manager, the shared cache of contest pictures, and its
// pop-ups.

#include <string>

namespace engine {
class IClock;
class Scene;
}  // namespace engine

namespace game {

class ContestImageController;
class ContestManager;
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

/// Places the manager and the picture cache; the manager subscribes at once, so the start-up downloads
/// see that the contest runs and fetch its config and the pets.
WeeklyContestParts BuildWeeklyContest(engine::Scene& scene, const WeeklyContestServices& services);

}  // namespace game
