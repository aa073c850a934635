#pragma once
// The daily dating challenge's place in the scene: its manager (on the bus at once, so the start-up
// downloads hand it the dating config), its pop-ups, the date buttons of the main menu and of the game
// screens, and the boy on the photo screen.

namespace engine {
class IClock;
class Preferences;
class Scene;
}  // namespace engine

namespace DailyChallenge {
class DailyChallengeManager;
}  // namespace DailyChallenge

namespace game {

struct DatingServices {
  /// The store of the challenge's own keys; borrowed.
  engine::Preferences* preferences = nullptr;
  const engine::IClock* clock = nullptr;
};

struct DatingParts {
  DailyChallenge::DailyChallengeManager* manager = nullptr;
};

DatingParts BuildDatingChallenge(engine::Scene& scene, const DatingServices& services);

}  // namespace game
