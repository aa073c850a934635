#pragma once
// The photo screen in the scene: its camera and the photo camera beside it, the photo set (the doll's
// place in front of the backdrop), the celebration, the white flash, the photo, backdrop and contest
// buttons, and the render controller that takes the photo and the doll's picture.

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/platform/DeviceSupport.h"
#include "menu/photo/PhotoGallery.h"

namespace engine {
class Scene;
}  // namespace engine

namespace game {

class GameScreen;
class PopUpHolder;
class ScreenShotRenderController;
class ScreenShotScreenController;

/// Scales the backdrop to cover the view of the camera, whatever the screen's shape.
class BackdropCover final : public engine::ComponentT<BackdropCover, EntityBehaviour> {
 public:
  engine::Ref<engine::Camera> view;

 protected:
  void LateUpdate() override;
};

/// Shows the game's own toast (the photo's "saved" message) over everything while the board holds one.
class ToastView final : public engine::ComponentT<ToastView, EntityBehaviour> {
 public:
  ToastBoard* board = nullptr;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::GameObject> card;

 protected:
  void Update() override;
};

/// The toast's card and label on a canvas over every screen.
ToastView& BuildToastView(engine::Scene& scene, ToastBoard& board);

struct PhotoScreenOptions {
  /// Where the photos are kept (the persistent-data folder).
  std::string photoFolder;
  /// The desktop's pictures folder the photos are copied into; empty: none (the save says so).
  std::string picturesFolder;
};

struct PhotoScreenParts {
  GameScreen* screen = nullptr;
  ScreenShotScreenController* controller = nullptr;
  ScreenShotRenderController* render = nullptr;
  /// Where pop-ups opened on the photo screen go; the scene registers it with the pop-up manager.
  PopUpHolder* popUpHolder = nullptr;
  std::unique_ptr<IPhotoGallery> gallery;
};

/// Makes the photo screen (switched off, as every game screen until the sequence opens it).
PhotoScreenParts BuildPhotoScreen(engine::Scene& scene, const PhotoScreenOptions& options);

}  // namespace game
