#pragma once
// The game's drag router for the main menu: a finger dragged over the carousel (a doll, a placeholder or
// the empty band behind them) moves the carousel. The drag arrives in screen pixels; the carousel's
// drag receiver on the bus takes world points through the menu's camera (begin and end) and world
// deltas (every move).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Camera.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CarouselDragArea final : public engine::ComponentT<CarouselDragArea, EntityBehaviour>,
                               public engine::IInitializePotentialDragHandler,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  CarouselDragArea() = default;
  CarouselDragArea(const CarouselDragArea& other) : ComponentT(other), worldCamera(other.worldCamera) {}

  void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  /// The camera the carousel is seen through.
  engine::Ref<engine::Camera> worldCamera;

  void Reflect(engine::FieldVisitor& v) override { v.Reference("worldCamera", worldCamera); }

 private:
  bool World(engine::Vec2 screen, engine::Vec3& world) const;

  engine::Vec3 last_;
  bool dragging_ = false;
};

}  // namespace game
