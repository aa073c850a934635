#pragma once
// The close-up of the doll: a category whose menu entry asks for it moves the doll, the background and
// the pet under this object, which scales up three times and moves down, over a second; a plain category
// zooms back out and puts them back under their own parents. Entering or leaving the dress-up screen
// resets the zoom at once, and leaving it also puts the objects back, so no other screen (and no picture
// of the doll) ever finds them under the zoom.

#include <vector>

#include "dressup/screen/IMiddleButtonsController.h"
#include "engine/async/Task.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class ZoomController final : public engine::ComponentT<ZoomController, EntityBehaviour>,
                             public IZoomController {
 public:
  ZoomController() = default;
  ZoomController(const ZoomController& other)
      : IGlobalSubscriber(other),
        ComponentT(other),
        IZoomController(other),
        defaultScale(other.defaultScale),
        zoomedScale(other.zoomedScale),
        timeToZoom(other.timeToZoom),
        zoomedObjectOffset(other.zoomedObjectOffset),
        Pet(other.Pet) {}

  float defaultScale = 1;
  float zoomedScale = 3;
  float timeToZoom = 1;
  float zoomedObjectOffset = -20;
  /// The object that carries the pet; may be none.
  engine::Ref<engine::GameObject> Pet;

  void OnCategoryButtonClick(bool isNeedZoom) override;
  /// The dress-up screen is entered (true) or left (false).
  engine::Task<void> OnChangeScreen(bool isDressUp);
  /// The objects to zoom, in order (the doll's object, the background's parent).
  void InitZoomableObjects(std::vector<engine::GameObject*> objects);

  bool IsZoomed() const { return _isZoomed; }
  bool IsScaledNow() const { return _isScaledNow; }
  engine::Task<void>& Running() { return running_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> ZoomObjects(engine::Ref<ZoomController> self);
  static engine::Task<void> ZoomOutObject(engine::Ref<ZoomController> self);
  void KillZoomTween();
  void SetObjectsToZoomableParent();
  void SetObjectsToDefaultParent();
  void ToRest();

  std::vector<engine::Ref<engine::GameObject>> _objectsWhomZoomed;
  std::vector<engine::Ref<engine::GameObject>> _defaultParents;
  engine::Ref<engine::GameObject> defaultParentForPet;
  engine::TweenHandle _zoomTween, _moveTween;
  bool _isZoomed = false;
  bool _isScaledNow = false;
  bool isOnDreesUpScreen = false;
  /// The objects sit under the zoom object (between a zoom in and the put-back).
  bool reparented_ = false;
  bool subscribed_ = false;
  engine::Task<void> running_;
};

}  // namespace game
