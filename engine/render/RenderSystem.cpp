/*
 * Turns a scene into device calls. RenderFrame and RenderCameraToTexture both go through
 * DrawCamera, which fills one shared draw list with the renderers a camera sees, draws it, then
 * runs the camera passes. The camera's pixel size has to be set before that, since culling and
 * drawing both use its math. Passes of both kinds share one vector and run in the order they were
 * added.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer2D.h"

namespace engine {

int RenderSystem::AddCameraPass(CameraPass pass) {
  passes_.push_back({nextId_, std::move(pass), nullptr});
  return nextId_++;
}

int RenderSystem::AddOverlayPass(OverlayPass pass) {
  passes_.push_back({nextId_, nullptr, std::move(pass)});
  return nextId_++;
}

void RenderSystem::RemovePass(int id) {
  // Ids count up from 1 and are not handed out again, so an id already removed matches nothing.
  // The draw loops iterate passes_ while calling out, so a pass must not add or remove passes from
  // its callback.
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [&](const Pass& p) { return p.id == id; }),
                passes_.end());
}

void RenderSystem::DrawCamera(Camera& camera, bool transparentClear) {
  const CameraMath math = camera.Math();
  if (transparentClear) {
    device_.Clear(Color::Clear());
  } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
    device_.Clear(camera.backgroundColor);
  }
  const Rect view = math.ViewRect();
  list_.Clear();
  for (Renderer2D* r : Renderer2D::EnabledIn(scene_)) {
    const std::optional<Bounds> bounds = r->GetBounds();
    if (!bounds) continue;
    const Rect box = Rect::MinMax(bounds->min().xy(), bounds->max().xy());
    // A box with no extent is tested as a point too, so it still draws when that point lies in the
    // view.
    if (!box.Overlaps(view) && !(box.width == 0 && box.height == 0 && view.Contains(box.min()))) continue;
    r->Submit(list_, math);
  }
  // Summed over the cameras; an off-screen render between frames adds to it as well, until
  // RenderFrame zeroes it.
  lastQuads_ += list_.Count();
  list_.Draw(device_, math);
  list_.Clear();
  for (const Pass& p : passes_) {
    if (p.camera) p.camera(device_, camera);
  }
}

void RenderSystem::RenderFrame() {
  lastQuads_ = 0;
  const std::vector<Camera*> cameras = Camera::AllCameras(scene_);
  // A camera's solid clear covers the whole target, so when the first camera makes one the screen
  // clear under it would be overwritten unseen: a full-screen pass saved every frame.
  if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor) device_.Clear(screenClearColor);
  const int w = device_.TargetWidth();
  const int h = device_.TargetHeight();
  for (Camera* camera : cameras) {
    camera->SetPixelSize(w, h);
    DrawCamera(*camera, false);
  }
  for (const Pass& p : passes_) {
    if (p.overlay) p.overlay(device_);
  }
  device_.FinishDrawing();
}

std::shared_ptr<Texture> RenderSystem::RenderCameraToTexture(Camera& camera, int width, int height) {
  std::unique_ptr<RenderTarget> target = device_.CreateRenderTarget(width, height);
  if (!target) return nullptr;
  const int oldW = camera.pixelWidth();
  const int oldH = camera.pixelHeight();
  std::shared_ptr<Texture> picture;
  {
    // The pixels have to be read inside this block, while the off-screen target is still the
    // current one.
    ScopedRenderTarget scope(device_, *target);
    camera.SetPixelSize(width, height);
    DrawCamera(camera, true);
    picture = device_.ReadPixels();
  }
  camera.SetPixelSize(oldW, oldH);
  return picture;
}

}  // namespace engine
