#pragma once
// The care screen in the game's scene: its camera away from the other screens, its background, the
// places of the doll, the hand and the table, the care settings filled from the built-in care bundle,
// and the screen's controller as the game controller's care screen.

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace game {

class GameController;
class GameScreen;
class ScreenController;
class SkinCareController;
class SkinCareSettings;

struct CareScreenParts {
  GameScreen* screen = nullptr;
  engine::Camera* camera = nullptr;
  SkinCareSettings* settings = nullptr;
  SkinCareController* controller = nullptr;
  /// Why the designer data is missing (the screen is built without kits); empty when it is in.
  std::string missing;
};

/// Where the care screen lies in the world, clear of the other screens' cameras.
inline constexpr float kCareScreenX = 200.0f;

CareScreenParts BuildCareScreen(engine::Scene& scene, const engine::ComponentRegistry& components,
                                ScreenController& screens, GameController& gameController);

}  // namespace game
