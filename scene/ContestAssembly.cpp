/*
 * Builds the weekly contest's manager and its picture cache as two separate objects in the scene,
 * and returns plain pointers to both components.
 */
#include "scene/ContestAssembly.h"

#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestManager.h"
#include "engine/core/Scene.h"

namespace game {

WeeklyContestParts BuildWeeklyContest(engine::Scene& scene, const WeeklyContestServices& services) {
  WeeklyContestParts parts;
  engine::GameObject& managerObject = scene.CreateGameObject("ContestManager");
  // Inactive until the services are filled in, so the manager does not wake inside AddComponent
  // with null services.
  managerObject.SetActive(false);
  parts.manager = &managerObject.AddComponent<ContestManager>();
  parts.manager->services = {.gameData = services.gameData,
                             .clock = services.clock,
                             .platform = services.platform,
                             .packageNameCrossPlatform = services.packageNameCrossPlatform};
  managerObject.SetActive(true);
  parts.images = &scene.CreateGameObject("ContestImageController").AddComponent<ContestImageController>();
  return parts;
}

}  // namespace game
