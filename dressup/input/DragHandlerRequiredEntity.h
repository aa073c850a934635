#pragma once
// The drag component of a draggable entity (a care tool on its table, a palette slider handle). A drag
// asks the router for the entity's mover; the mover then gets the moving object's screen point at the
// begin and world deltas that bring it under the finger and keep it there.

#include "engine/input/PointerEvents.h"
#include "engine/render/Camera.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/ScreenTypes.h"

namespace game {

class DragHandlerRequiredEntity final : public engine::ComponentT<DragHandlerRequiredEntity, EntityBehaviour>,
                                        public engine::IBeginDragHandler,
                                        public engine::IDragHandler,
                                        public engine::IEndDragHandler {
 public:
  DragHandlerRequiredEntity() = default;
  DragHandlerRequiredEntity(const DragHandlerRequiredEntity& other)
      : ComponentT(other), sceneName(other.sceneName) {}

  /// The game screen the object belongs to (SkinCare or DressUp).
  ScreenNames sceneName = ScreenNames::DressUp;
  engine::Ref<engine::Camera> Camera;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void Reflect(engine::FieldVisitor& v) override { v.Enum("sceneName", sceneName); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Vec3 ScreenPoint{};
  engine::Vec3 LastCursorPos{};
  engine::Ref<EntityBehaviour> _entityBehaviourRiserEventOnStart;
  engine::Ref<EntityBehaviour> _movingEntity;
  bool _isDraggingNowOtherObject = false;
  bool began_ = false;
};

}  // namespace game
