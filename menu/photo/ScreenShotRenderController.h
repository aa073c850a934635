#pragma once
// The pictures the game makes of the dressed doll, with its own photo camera: the screen photo (the
// whole photo set with its backdrop, at the camera's size, kept as a JPEG and copied into the photo
// gallery) and the doll's picture (1024 x 1024, the doll alone on transparency, framed on her outline),
// which becomes the preview of a saved doll and the picture of a contest entry.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/photo/PhotoGallery.h"

namespace engine {
class RenderSystem;
}  // namespace engine

namespace game {

/// What the render controller needs beyond the scene: set by the scene before the first photo.
struct PhotoServices {
  /// Renders the camera; null: the engine's own (none in an engine without rendering).
  engine::RenderSystem* renderSystem = nullptr;
  /// The folder the photos are kept in (the persistent-data folder).
  std::string photoFolder;
  /// The photo gallery; null: photos are only kept in photoFolder.
  IPhotoGallery* gallery = nullptr;
  /// The album of the photo gallery: the game's product name.
  std::string albumName = "Doll Salon";
};

class ScreenShotRenderController : public AbstractMonoSingleton<ScreenShotRenderController, EntityBehaviour> {
 public:
  static constexpr int kDollPictureSize = 1024;
  static constexpr int kPhotoQuality = 75;
  static constexpr const char* kPhotoDollName = "dollName";
  static constexpr const char* kSavedToast = "Image saved to Gallery!";

  ScreenShotRenderController() = default;
  ScreenShotRenderController(const ScreenShotRenderController& other)
      : AbstractMonoSingleton(other),
        photoCamera(other.photoCamera),
        parentInScreenShotScreen(other.parentInScreenShotScreen),
        parentInPhotoScreen(other.parentInPhotoScreen),
        boundsObjectHolder(other.boundsObjectHolder),
        allObjectHolder(other.allObjectHolder),
        backgroundImage(other.backgroundImage),
        services(other.services),
        notInDollPicture(other.notInDollPicture) {}

  engine::Ref<engine::Camera> photoCamera;
  engine::Ref<engine::GameObject> parentInScreenShotScreen;
  engine::Ref<engine::GameObject> parentInPhotoScreen;
  engine::Ref<engine::GameObject> boundsObjectHolder;
  engine::Ref<engine::GameObject> allObjectHolder;
  /// The backdrop; may be empty.
  engine::Ref<engine::SpriteRenderer> backgroundImage;
  PhotoServices services;
  /// What the photo camera sees besides the doll that is not hers (the celebration): hidden while her
  /// picture is taken, then put back as it was.
  std::vector<engine::Ref<engine::GameObject>> notInDollPicture;

  /// The photo button: sound, white flash, the photo with its backdrop, kept and copied to the gallery.
  void TakeScreenShot();
  /// The doll's picture; a new texture owned by the caller (who destroys it when done with it).
  std::shared_ptr<engine::Texture> TakeDollScreenShot();
  /// Renders the photo camera into a new texture. fitToBounds: the doll's 1024 x 1024 picture, on white
  /// when withBackground, else on transparency; otherwise the screen photo at the camera's size.
  std::shared_ptr<engine::Texture> CaptureTexture(bool fitToBounds, bool withBackground);
  /// The renderers of the first doll under root (on the doll's own object); a 1-unit box around the
  /// root when there is no doll or she has no renderer.
  static engine::Bounds CalculateBounds(engine::GameObject& root);
  void SetHolderParent(engine::GameObject* parent);
  /// The backdrop is shown for the photo and hidden for the doll's picture. Each capture puts back the
  /// state it found, so a backdrop the screen had hidden stays hidden.
  void PrepareScene(bool transparent);
  void ResetScene(bool transparent);
  /// Keeps the picture as a JPEG in the photo folder and copies it into the gallery; the toast says so.
  /// A photo that cannot be written or copied is logged and no toast is shown. Answers the file name.
  std::string SaveToGallery(const std::string& dollName, const engine::Texture& pictureToGallery);

  /// The path of the last photo kept (empty before the first).
  const std::string& LastPhotoPath() const { return lastPhotoPath_; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("photoCamera", photoCamera);
    v.Reference("parentInScreenShotScreen", parentInScreenShotScreen);
    v.Reference("parentInPhotoScreen", parentInPhotoScreen);
    v.Reference("boundsObjectHolder", boundsObjectHolder);
    v.Reference("allObjectHolder", allObjectHolder);
    v.Reference("backgroundImage", backgroundImage);
  }

 private:
  std::shared_ptr<engine::Texture> Render(engine::Camera& camera, int width, int height);
  engine::RenderSystem* Renderer() const;

  std::string lastPhotoPath_;
  // The backdrop's shown state found by PrepareScene, put back by ResetScene.
  std::optional<bool> backdropBefore_;
};

}  // namespace game
