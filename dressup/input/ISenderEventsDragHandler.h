#pragma once
// The bus side of finger drags on the game screens. The drag components raise these; the one drag router
// listens, picks the mover of the drag and forwards begin, move and end to it. The owners of the movers
// (the palette's sliders, the care tools) answer the router with the object that follows the finger.

#include "engine/core/Math.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/ScreenTypes.h"

namespace game {

/// Begin, move and end of the running drag (world points and world deltas).
class ISenderEventsDragHandler : public virtual IGlobalSubscriber {
 public:
  virtual void OnBeginDrag(engine::Vec3 pos) = 0;
  virtual void OnDrag(engine::Vec3 deviation) = 0;
  virtual void OnEndDrag(engine::Vec3 pos) = 0;
};
GAME_BUS_INTERFACE(ISenderEventsDragHandler);

/// The router as the drag components reach it.
class ISenderEventsDragHandlerEntity : public ISenderEventsDragHandler {
 public:
  /// Takes the main menu's carousel mover for the drag that is about to begin.
  virtual void GetMover() = 0;
  /// Takes the mover of `entity` on `screenName` for the drag that is about to begin and gives back the
  /// object that moves. False (nothing changed) while another drag runs. Throws std::invalid_argument
  /// for a screen without draggable entities, an entity no owner knows, or no moving object.
  virtual bool SetEntity(EntityBehaviour* entity, ScreenNames screenName, EntityBehaviour*& movingEntity) = 0;
};
GAME_BUS_INTERFACE(ISenderEventsDragHandlerEntity);

/// The owner of the dress-up screen's slider handles (the palette).
class ISliderMover : public virtual IGlobalSubscriber, public IMover {
 public:
  /// The handle that moves for this slider, or null when `slider` is not one of its sliders.
  virtual void SetEntity(EntityBehaviour* slider, EntityBehaviour*& movingEntity) = 0;
};
GAME_BUS_INTERFACE(ISliderMover);

/// The owner of the care screen's tools.
class IToolsMover : public virtual IGlobalSubscriber, public IMover {
 public:
  /// The object that follows the finger for this table tool, or null when it is not one of its tools.
  virtual void SetEntity(EntityBehaviour* toolOnTable, EntityBehaviour*& toolWhenDragged) = 0;
};
GAME_BUS_INTERFACE(IToolsMover);

}  // namespace game
