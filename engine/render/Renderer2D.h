#pragma once
// Base of every component that draws into the world: sprite renderers, skeletons, particles. While
// enabled and active it is listed in its scene's renderer registry, and the render system asks it to
// submit its quads for every camera whose view it overlaps.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/CameraMath.h"
#include "engine/render/DrawList.h"

namespace engine {

class Scene;

class Renderer2D : public Component, public ISortingInfo {
 public:
  /// Higher layers draw on top; the game uses a few named layers mapped to numbers.
  int sortingLayer = 0;
  /// Order within the layer; higher draws on top.
  int sortingOrder = 0;

  /// Adds this renderer's quads for one camera.
  virtual void Submit(DrawList& list, const CameraMath& camera) = 0;
  /// World bounds of what it draws, or nothing when it draws nothing now.
  virtual std::optional<Bounds> GetBounds() const = 0;

  int sortingLayerValue() const override { return sortingLayer; }
  int sortingOrderValue() const override { return sortingOrder; }
  SortKey MakeSortKey() const;

  /// The enabled renderers of a scene, in the order they were enabled.
  static std::vector<Renderer2D*> EnabledIn(const Scene& scene);

  void Reflect(FieldVisitor& v) override {
    v.Field("sortingLayer", sortingLayer);
    v.Field("sortingOrder", sortingOrder);
  }

 protected:
  Renderer2D() = default;
  Renderer2D(const Renderer2D& other)
      : Component(other), ISortingInfo(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder) {}
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
