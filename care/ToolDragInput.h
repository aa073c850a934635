#pragma once
// The finger drag of a table icon, turned into world moves for the tools mover: the drag begins by
// asking the mover for the tool to move, the first move brings the tool under the finger, later moves
// follow it, and the end hands the finger's last world point over. A second drag while one runs is
// refused and ignored to its end.

#include "care/CareContracts.h"
#include "engine/input/PointerEvents.h"
#include "foundation/EntityBehaviour.h"

namespace engine {
class Camera;
}

namespace game {

class ToolDragInput final : public engine::ComponentT<ToolDragInput, EntityBehaviour>,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  /// Whether any icon's drag is running (one finger drags one tool).
  static bool IsDraggingNow() { return DraggingNow(); }

 private:
  static bool& DraggingNow();
  bool World(engine::Vec2 screen, engine::Vec3& world) const;
  bool dragging_ = false;
  engine::Vec3 last_{};
};

}  // namespace game
