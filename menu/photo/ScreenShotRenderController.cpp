/*
 * Takes pictures of the photo scene in two forms: an opaque photo of the camera's whole view,
 * written as a JPEG and offered to the gallery, and a square doll picture with transparency,
 * handed back to the caller. Both move the object set under the photo screen's parent, prepare the
 * backdrop, render through CaptureTexture, reset the backdrop and move the set to the screenshot
 * parent. Camera, backdrop and hidden objects are changed only for the capture, so each change is
 * paired with a step that restores it.
 */
#include "menu/photo/ScreenShotRenderController.h"

#include <algorithm>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/runtime/Engine.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/Doll.h"
#include "foundation/platform/Platform.h"
#include "menu/photo/IWhiteScreenForPhoto.h"
#include "menu/photo/PhotoFiles.h"

namespace game {
namespace {

// The render target keeps colours multiplied by their coverage (each quad is blended over what is
// there). Over a solid colour: target + colour * (1 - alpha), opaque.
void OverSolid(engine::Texture& picture, engine::Color32 under) {
  for (engine::Color32& p : picture.MutableData()) {
    const uint32_t rest = 255u - p.a;
    // Adding 127 before dividing by 255 rounds to the nearest value. A half-covered red (128, 0,
    // 0, 128) over white has rest 127, so red becomes 128 + 127 = 255 and green and blue 127.
    p.r = static_cast<uint8_t>(std::min(255u, p.r + (under.r * rest + 127) / 255));
    p.g = static_cast<uint8_t>(std::min(255u, p.g + (under.g * rest + 127) / 255));
    p.b = static_cast<uint8_t>(std::min(255u, p.b + (under.b * rest + 127) / 255));
    p.a = 255;
  }
  picture.Apply();
}

// On transparency a picture file keeps plain colours with their alpha beside them.
void UnmultiplyAlpha(engine::Texture& picture) {
  for (engine::Color32& p : picture.MutableData()) {
    // Fully transparent pixels are cleared apart from the rest, since the division below needs a
    // non-zero alpha; opaque ones are already plain colours.
    if (p.a == 0) {
      p = {0, 0, 0, 0};
    } else if (p.a < 255) {
      // Half the divisor is added to round to nearest: a stored red of 64 at alpha 128 gives (64 *
      // 255 + 64) / 128 = 128. The cap holds back a colour that exceeds its alpha.
      p.r = static_cast<uint8_t>(std::min(255u, (p.r * 255u + p.a / 2) / p.a));
      p.g = static_cast<uint8_t>(std::min(255u, (p.g * 255u + p.a / 2) / p.a));
      p.b = static_cast<uint8_t>(std::min(255u, (p.b * 255u + p.a / 2) / p.a));
    }
  }
  picture.Apply();
}

}  // namespace

engine::RenderSystem* ScreenShotRenderController::Renderer() const {
  // A render system set in `services` takes precedence over the running engine's.
  if (services.renderSystem != nullptr) return services.renderSystem;
  engine::Engine* current = engine::Engine::Current();
  return current != nullptr ? current->renderSystem() : nullptr;
}

std::shared_ptr<engine::Texture> ScreenShotRenderController::Render(engine::Camera& camera, int width,
                                                                    int height) {
  engine::RenderSystem* renderer = Renderer();
  std::shared_ptr<engine::Texture> picture =
      renderer != nullptr ? renderer->RenderCameraToTexture(camera, width, height) : nullptr;
  // An empty picture of the requested size stands in when nothing renders, so callers can use the
  // result without a null check.
  if (!picture) {
    engine::PlatformLog::Warning("ScreenShotRenderController: nothing renders here; the picture stays empty");
    picture = engine::Texture::Create(width, height);
  }
  return picture;
}

void ScreenShotRenderController::SetHolderParent(engine::GameObject* parent) {
  engine::GameObject* set = allObjectHolder.Get();
  if (set == nullptr || parent == nullptr) return;
  // The set takes over the new parent's place: the world position is not kept, and offset and
  // scale are reset so that nothing carries over from the former parent.
  set->transform().SetParent(&parent->transform(), false);
  set->transform().SetLocalPosition({0, 0, 0});
  set->transform().SetLocalScale({1, 1, 1});
}

void ScreenShotRenderController::PrepareScene(bool transparent) {
  engine::SpriteRenderer* backdrop = backgroundImage.Get();
  if (backdrop == nullptr) return;
  // The renderer's own flag is remembered for ResetScene. A second PrepareScene without a reset
  // between them would overwrite it with the value set here.
  backdropBefore_ = backdrop->enabled();
  backdrop->SetEnabled(!transparent);
}

void ScreenShotRenderController::ResetScene(bool /*transparent*/) {
  engine::SpriteRenderer* backdrop = backgroundImage.Get();
  if (backdrop != nullptr && backdropBefore_) backdrop->SetEnabled(*backdropBefore_);
  // Forgetting the flag makes a repeated ResetScene do nothing.
  backdropBefore_.reset();
}

void ScreenShotRenderController::TakeScreenShot() {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::photo); });
  EventBus::RaiseEvent<IWhiteScreenForPhoto>([](IWhiteScreenForPhoto* w) { w->TakeScreenShot(); });
  // The set must stand under the photo screen's parent before the capture, and it moves to the
  // screenshot parent only once the photo has been handled.
  SetHolderParent(parentInPhotoScreen.Get());
  PrepareScene(false);
  std::shared_ptr<engine::Texture> photo = CaptureTexture(false, true);
  ResetScene(false);
  SaveToGallery(kPhotoDollName, *photo);
  // SaveToGallery encodes the pixels before it returns and the gallery is given a file path, so
  // the texture can go here.
  photo->Destroy();
  SetHolderParent(parentInScreenShotScreen.Get());
}

std::shared_ptr<engine::Texture> ScreenShotRenderController::TakeDollScreenShot() {
  SetHolderParent(parentInPhotoScreen.Get());
  PrepareScene(true);
  std::vector<std::pair<engine::GameObject*, bool>> hidden;
  for (const engine::Ref<engine::GameObject>& ref : notInDollPicture) {
    if (engine::GameObject* other = ref.Get()) {
      // Each object's own active flag is noted before it is hidden, so one that was already
      // inactive stays inactive afterwards.
      hidden.emplace_back(other, other->activeSelf());
      other->SetActive(false);
    }
  }
  std::shared_ptr<engine::Texture> picture = CaptureTexture(true, false);
  for (auto& [other, wasActive] : hidden) other->SetActive(wasActive);
  ResetScene(true);
  SetHolderParent(parentInScreenShotScreen.Get());
  // The caller takes over the texture and has to destroy it, as the offline contest button does
  // after writing the preview.
  return picture;
}

std::shared_ptr<engine::Texture> ScreenShotRenderController::CaptureTexture(bool fitToBounds,
                                                                            bool withBackground) {
  // With fitToBounds the camera is moved to frame the doll in a square; otherwise its present view
  // is rendered at its pixel size. `withBackground` matters only in the square case, as the full
  // view is always made opaque.
  engine::Camera* camera = photoCamera.Get();
  if (camera == nullptr) {
    engine::PlatformLog::Warning("ScreenShotRenderController: no photo camera; the picture stays empty");
    return fitToBounds ? engine::Texture::Create(kDollPictureSize, kDollPictureSize)
                       : engine::Texture::Create(1, 1);
  }
  engine::Transform& place = camera->transform();
  if (fitToBounds) {
    const float oldSize = camera->orthographicSize;
    const engine::Vec3 oldPosition = place.position();
    engine::GameObject* holder = boundsObjectHolder.Get();
    const engine::Bounds bounds =
        holder != nullptr ? CalculateBounds(*holder) : engine::Bounds{oldPosition, {0.5f, 0.5f, 0.5f}};
    // A 16 x 16 view whose lower edge lies on the doll's lowest point.
    camera->orthographicSize = 8;
    // The orthographic size is half the view's height, so the centre goes 8 above the lowest
    // point. Bounds centred at y 3 with a half-height of 5 end at -2; the camera goes to 6 and
    // sees -2 to 14. Anything higher than 16 units above the lowest point is cut off.
    place.SetPosition({oldPosition.x, bounds.center.y - bounds.extents.y + 8, oldPosition.z});
    std::shared_ptr<engine::Texture> picture = Render(*camera, kDollPictureSize, kDollPictureSize);
    // This is the photo screen's own camera, so size and position go back as soon as the picture
    // is rendered.
    camera->orthographicSize = oldSize;
    place.SetPosition(oldPosition);
    if (withBackground) {
      OverSolid(*picture, {255, 255, 255, 255});
    } else {
      UnmultiplyAlpha(*picture);
    }
    return picture;
  }

  const int width = camera->pixelWidth();
  const int height = camera->pixelHeight();
  engine::SpriteRenderer* backdrop = backgroundImage.Get();
  engine::Color under = engine::Color::White();
  std::optional<bool> wasActive;
  if (backdrop != nullptr) {
    under = backdrop->color;
    wasActive = backdrop->gameObject().activeSelf();
    // PrepareScene switches only the renderer; its object must be active as well for the backdrop
    // to be drawn. The earlier state returns right after the render.
    backdrop->gameObject().SetActive(true);
  }
  std::shared_ptr<engine::Texture> photo = Render(*camera, width, height);
  if (backdrop != nullptr && wasActive) backdrop->gameObject().SetActive(*wasActive);
  // Where the picture is not fully covered, the backdrop's tint shows through, or white without a
  // backdrop; its alpha is forced to 1.
  OverSolid(*photo, engine::Color32::From(under.WithAlpha(1)));
  return photo;
}

engine::Bounds ScreenShotRenderController::CalculateBounds(engine::GameObject& root) {
  // Without a doll or any measurable renderer, the result is a box one unit wide around the root.
  const engine::Bounds fallback{root.transform().position(), {0.5f, 0.5f, 0.5f}};
  Doll* doll = root.GetComponentInChildren<Doll>();
  if (doll == nullptr) return fallback;
  std::optional<engine::Bounds> bounds;
  for (engine::Renderer2D* renderer : doll->gameObject().GetComponents<engine::Renderer2D>()) {
    std::optional<engine::Bounds> own = renderer->GetBounds();
    if (!own) continue;
    if (bounds) {
      bounds->Encapsulate(*own);
    } else {
      // The first renderer with bounds starts the union, so the fallback box never enlarges it.
      // Only renderers on the doll's own object are asked, not those of its children.
      bounds = own;
    }
  }
  return bounds ? *bounds : fallback;
}

std::string ScreenShotRenderController::SaveToGallery(const std::string& dollName,
                                                      const engine::Texture& pictureToGallery) {
  MarketSettings* market = MarketSettings::Instance();
  Platform* platform = market != nullptr ? &market->GetPlatform() : nullptr;
  const engine::DateTime now =
      platform != nullptr ? platform->GetDataTimeNow() : engine::SystemClock().LocalNow();
  const std::string folder = services.photoFolder;
  IPhotoGallery* gallery = services.gallery;
  const std::string album = services.albumName;
  // A second photo within the same second keeps the first: each gets a name of its own.
  const std::string name = PhotoFiles::FreePhotoFileName(dollName, now, [&](const std::string& candidate) {
    // One name serves both the game's folder and the album, so it has to be free in both.
    return engine::Files::Exists(engine::Files::Combine(folder, candidate)) ||
           (gallery != nullptr && gallery->Contains(album, candidate));
  });
  const std::string path = engine::Files::Combine(folder, name);
  const std::vector<uint8_t> jpeg = pictureToGallery.EncodeToJPG(kPhotoQuality);
  if (engine::Status written = engine::Files::WriteAllBytes(path, jpeg); !written) {
    engine::PlatformLog::Error("Photo: " + path + " could not be written: " + written.Message());
    // An empty name tells the caller that no file was written; lastPhotoPath_ then keeps the
    // previous photo's path. A failed gallery copy is only logged, and the name is still returned.
    return {};
  }
  lastPhotoPath_ = path;
  if (gallery == nullptr) {
    engine::PlatformLog::Warning("Photo: no photo gallery on this device; the photo stays in " + folder);
    return name;
  }
  // The platform pointer and the name are captured by value, so the callback does not depend on
  // this function's locals.
  gallery->SaveImageToGallery(path, album, name, [platform, name](bool saved, const std::string& error) {
    if (saved) {
      if (platform != nullptr) platform->ShowToast(kSavedToast);
      engine::PlatformLog::Info("Photo: " + name + " saved to the gallery");
    } else {
      engine::PlatformLog::Warning("Photo: " + name + " was not saved to the gallery: " + error);
    }
  });
  return name;
}

}  // namespace game
