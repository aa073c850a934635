/*
 * Keeps one process-wide list of enabled cameras, which OnEnable and OnDisable maintain, and
 * answers scene queries from it. The list is unlocked, so these calls must not run concurrently.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

CameraMath Camera::Math() const {
  CameraMath m;
  m.orthographicSize = orthographicSize;
  m.position = transform().position();
  m.pixelWidth = pixelWidth_;
  m.pixelHeight = pixelHeight_;
  m.clearColor = backgroundColor;
  return m;
}

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Camera*> Camera::AllCameras(const Scene& scene) {
  std::vector<Camera*> out;
  for (Camera* c : Registry()) {
    if (&c->gameObject().scene() == &scene) out.push_back(c);
  }
  // Registry order is enable order, and the stable sort keeps it for equal depths.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main(const Scene& scene) {
  const auto cameras = AllCameras(scene);
  // The list is sorted by depth, so among several cameras marked main the lowest depth wins.
  for (Camera* c : cameras) {
    if (c->isMain) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
