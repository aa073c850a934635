#pragma once
// The one drag router of the game: every finger drag (the carousel, a care tool, a palette slider) goes
// through it to the mover chosen when the drag begins. While one drag runs a second one is refused. A
// drag whose moving object goes away, or that is still running when the screen switches, is ended for
// its mover and forgotten, so the next drag is never refused for a drag that cannot end.

#include "dressup/input/ISenderEventsDragHandler.h"
#include "engine/core/Object.h"
#include "foundation/screens/IScreenBus.h"

namespace game::SkinCare {

class SenderEventsDragHandler final : public ISenderEventsDragHandlerEntity, public IScreenSwitchListener {
 public:
  void GetMover() override;
  bool SetEntity(EntityBehaviour* entity, ScreenNames screenName, EntityBehaviour*& movingEntity) override;
  void OnBeginDrag(engine::Vec3 pos) override;
  void OnDrag(engine::Vec3 deviation) override;
  void OnEndDrag(engine::Vec3 pos) override;
  void OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) override;

  bool IsDraggingNow() const { return _isDraggingNow; }
  IMover* Mover() const { return _mover; }

 private:
  /// True when the running drag's moving object is gone; the drag is then forgotten.
  bool LostEntity();
  void Forget();

  IMover* _mover = nullptr;
  bool _isDraggingNow = false;
  /// The object that moves in an entity drag (none for the carousel's).
  engine::Ref<EntityBehaviour> movingEntity_;
  bool entityDrag_ = false;
  engine::Vec3 lastPos_{};
};

}  // namespace game::SkinCare
