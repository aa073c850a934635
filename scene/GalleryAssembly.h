#pragma once
// The gallery of saved dolls in the scene: the main menu's gallery button, the gallery pop-up with its
// scrolling grid and cell template, and the question asked before a doll is deleted.

#include <memory>

#include "engine/render/Sprite.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class ConfirmPopUp;
class GalleryButton;
class GalleryPanel;
class MainMenuViewRoot;
class PopUpManager;

/// A round menu button with a framed picture on it.
std::shared_ptr<engine::Sprite> GalleryButtonSprite(int size);

/// Puts the gallery button into the bottom left corner of the group's bottom part.
GalleryButton* PlaceGalleryButton(MainMenuViewRoot& group);

struct GalleryPopUps {
  GalleryPanel* gallery = nullptr;
  ConfirmPopUp* deleteConfirmation = nullptr;
};

/// Makes the gallery's templates and the delete question and registers them with the manager.
GalleryPopUps PlaceGalleryPopUps(engine::Scene& scene, PopUpManager& manager);

}  // namespace game
