#include "scene/DatingAssembly.h"

#include "contests/dating/DailyChallengeManager.h"
#include "engine/core/Scene.h"

namespace game {

DatingParts BuildDatingChallenge(engine::Scene& scene, const DatingServices& services) {
  DatingParts parts;
  engine::GameObject& managerObject = scene.CreateGameObject("DailyChallengeManager");
  managerObject.SetActive(false);
  parts.manager = &managerObject.AddComponent<DailyChallengeManager>();
  parts.manager->preferences = services.preferences;
  parts.manager->clock = services.clock;
  managerObject.SetActive(true);
  return parts;
}

}  // namespace game
