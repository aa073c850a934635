/*
 * Keeps one list of enabled renderers for all scenes: OnEnable appends, OnDisable removes, and
 * EnabledIn filters it by scene into a new vector, so changes to the list do not disturb a
 * caller's loop.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<Renderer2D*>& Registry() {
  static std::vector<Renderer2D*> renderers;
  return renderers;
}
}  // namespace

SortKey Renderer2D::MakeSortKey() const {
  return {sortingLayer, sortingOrder, transform().position().z};
}

void Renderer2D::OnEnable() { Registry().push_back(this); }

void Renderer2D::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::vector<Renderer2D*> Renderer2D::EnabledIn(const Scene& scene) {
  std::vector<Renderer2D*> out;
  for (Renderer2D* r : Registry()) {
    // An object queued for destruction can still be registered, so it is filtered out here.
    if (&r->gameObject().scene() == &scene && !r->gameObject().destroyQueued()) out.push_back(r);
  }
  return out;
}

}  // namespace engine
