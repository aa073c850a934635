#pragma once
// The pop-ups and main-menu buttons of the copy-look challenges: the sticker sets pop-up with its list of
// stickers and the button that shows the next set's doll, and the dress-like-the-winner pop-up with its
// example doll, stars and buttons and the button that shows the current example.

#include "menu/MainMenuSettings.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class PopUpHolder;
class PopUpManager;
class ResultStar;
struct CopyLookParts;

/// A result star of `size` design units at `position` in `parent`.
ResultStar& MakeResultStar(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, float size);

/// Parks both pop-ups under the main menu's holder, registers them, and puts both buttons into the
/// menu's default button group.
void PlaceCopyLookPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                         Settings::MainMenuSettings& menu, CopyLookParts& parts);

}  // namespace game
