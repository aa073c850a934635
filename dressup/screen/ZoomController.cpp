/*
 * Zooms a group of objects by hanging them under this component's own object and tweening that
 * object's scale and position together. A category click starts one of two coroutines, which share
 * _isZoomed, _isScaledNow (a pair of tweens is in flight) and reparented_; each stops the running
 * tweens and waits for _isScaledNow to fall before it starts its own. A screen change cuts through
 * both and resets the state within the call. Clicks start no zoom until OnChangeScreen(true) has
 * run, and InitZoomableObjects has to come first for its objects to take part.
 */
#include "dressup/screen/ZoomController.h"

#include "dressup/doll/IDollDressUp.h"
#include "engine/async/FrameWait.h"
#include "engine/tween/Tweens.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

engine::GameObject* ParentOf(engine::GameObject& object) {
  engine::Transform* parent = object.transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}

// A null parent makes the object a root. ParentOf reports a root as null too, so an object that
// had no parent goes back to having none.
void PlaceUnder(engine::GameObject& object, engine::GameObject* parent) {
  object.transform().SetParent(parent != nullptr ? &parent->transform() : nullptr, true);
}

}  // namespace

void ZoomController::Reflect(engine::FieldVisitor& v) {
  v.Field("defaultScale", defaultScale);
  v.Field("zoomedScale", zoomedScale);
  v.Field("timeToZoom", timeToZoom);
  v.Field("zoomedObjectOffset", zoomedObjectOffset);
  v.Reference("Pet", Pet);
}

void ZoomController::OnEnable() {
  // The flag pairs each subscribe with one unsubscribe, however often the hooks are called.
  if (subscribed_) return;
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void ZoomController::OnDisable() {
  if (!subscribed_) return;
  EventBus::Unsubscribe(this);
  subscribed_ = false;
}

// Records each object's parent as it is now, so call it while the objects sit under their own
// parents and not under the zoom. Null objects keep an entry in both lists, because
// SetObjectsToDefaultParent pairs object i with parent i.
void ZoomController::InitZoomableObjects(std::vector<engine::GameObject*> objects) {
  _objectsWhomZoomed.clear();
  _defaultParents.clear();
  for (engine::GameObject* object : objects) {
    _objectsWhomZoomed.emplace_back(object);
    _defaultParents.emplace_back(object != nullptr ? ParentOf(*object) : nullptr);
  }
}

void ZoomController::OnCategoryButtonClick(bool isNeedZoom) {
  running_ = isNeedZoom ? ZoomObjects(this) : ZoomOutObject(this);
}

void ZoomController::KillZoomTween() {
  _zoomTween.Kill();
  _moveTween.Kill();
}

void ZoomController::SetObjectsToZoomableParent() {
  for (const auto& object : _objectsWhomZoomed) {
    if (engine::GameObject* o = object.Get()) PlaceUnder(*o, &gameObject());
  }
  // The pet's own parent is not in _defaultParents; ZoomObjects stores it in defaultParentForPet
  // before it calls this.
  if (engine::GameObject* pet = Pet.Get()) PlaceUnder(*pet, &gameObject());
  reparented_ = true;
}

void ZoomController::SetObjectsToDefaultParent() {
  for (size_t i = 0; i < _objectsWhomZoomed.size(); ++i) {
    engine::GameObject* o = _objectsWhomZoomed[i].Get();
    // Only objects still directly under this one are moved, so one that was placed elsewhere
    // during the zoom stays there.
    if (o != nullptr && ParentOf(*o) == &gameObject()) PlaceUnder(*o, _defaultParents[i].Get());
  }
  if (engine::GameObject* pet = Pet.Get()) {
    if (ParentOf(*pet) == &gameObject()) PlaceUnder(*pet, defaultParentForPet.Get());
  }
  reparented_ = false;
}

// Callers do this before SetObjectsToDefaultParent, so the objects leave a parent that has neither
// scale nor offset.
void ZoomController::ToRest() {
  transform().SetLocalScale({1, 1, 1});
  transform().SetLocalPosition({0, 0, 0});
}

engine::Task<void> ZoomController::ZoomObjects(engine::Ref<ZoomController> self) {
  // _isZoomed is already true while a zoom in is running, so a repeated request leaves its tweens
  // alone.
  if (self->_isZoomed) co_return;
  self->KillZoomTween();
  if (engine::GameObject* pet = self->Pet.Get()) {
    engine::GameObject* parent = ParentOf(*pet);
    // A zoom in that follows a stopped one finds the pet still under the zoom; its own parent stays known.
    if (parent != &self->gameObject()) self->defaultParentForPet = parent;
  }
  auto scaling = [self] { return self.Get() != nullptr && self->_isScaledNow; };
  // The wait ends once _isScaledNow is cleared, by the coroutine that owned the earlier tweens or
  // by a screen change. By then the component may be gone or the screen left, so both are tested
  // before the state is touched.
  co_await engine::WaitWhile(scaling);
  ZoomController* zoom = self.Get();
  if (zoom == nullptr || !zoom->isOnDreesUpScreen) co_return;
  zoom->_isZoomed = true;
  zoom->_isScaledNow = true;
  zoom->SetObjectsToZoomableParent();
  EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomDoll(); });
  engine::Transform* t = &zoom->transform();
  engine::Ref<engine::GameObject> target(&zoom->gameObject());
  // With the default fields the scale goes from 1 to 3 and the height from 0 to -20. Without
  // rotation, a child at local (10, 5) then ends at (30, -5) in the space around this object: 10 *
  // 3 across and 5 * 3 - 20 up.
  zoom->_zoomTween =
      engine::Tweens::To([target] { return target->transform().localScale(); },
                         [target](engine::Vec3 s) {
                           if (engine::GameObject* g = target.Get()) g->transform().SetLocalScale(s);
                         },
                         engine::Vec3{zoom->zoomedScale, zoom->zoomedScale, 1}, zoom->timeToZoom);
  zoom->_moveTween = engine::Tweens::To([target] { return target->transform().localPosition(); },
                                        [target](engine::Vec3 p) {
                                          if (engine::GameObject* g = target.Get())
                                            g->transform().SetLocalPosition(p);
                                        },
                                        engine::Vec3{0, zoom->zoomedObjectOffset, 0}, zoom->timeToZoom);
  zoom->_zoomTween.SetLink(zoom->gameObject().LifetimeToken());
  zoom->_moveTween.SetLink(zoom->gameObject().LifetimeToken());
  (void)t;
  // The coroutine waits on its own copies, because a later zoom may put new tweens into the
  // members while this one is suspended.
  engine::TweenHandle scale = zoom->_zoomTween, move = zoom->_moveTween;
  auto scaled = co_await scale.AwaitCompletion();
  auto moved = co_await move.AwaitCompletion();
  (void)scaled;
  (void)moved;
  if (ZoomController* done = self.Get()) done->_isScaledNow = false;
}

engine::Task<void> ZoomController::ZoomOutObject(engine::Ref<ZoomController> self) {
  if (!self->_isZoomed) co_return;
  self->KillZoomTween();
  auto scaling = [self] { return self.Get() != nullptr && self->_isScaledNow; };
  co_await engine::WaitWhile(scaling);
  ZoomController* zoom = self.Get();
  if (zoom == nullptr || !zoom->isOnDreesUpScreen) co_return;
  // The state flips at the start of the zoom out, so a zoom in requested halfway is accepted and a
  // second zoom out returns at once. The objects stay under the zoom until the tweens are done.
  zoom->_isZoomed = false;
  zoom->_isScaledNow = true;
  EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomOutDoll(); });
  engine::Ref<engine::GameObject> target(&zoom->gameObject());
  zoom->_zoomTween =
      engine::Tweens::To([target] { return target->transform().localScale(); },
                         [target](engine::Vec3 s) {
                           if (engine::GameObject* g = target.Get()) g->transform().SetLocalScale(s);
                         },
                         engine::Vec3{zoom->defaultScale, zoom->defaultScale, 1}, zoom->timeToZoom);
  zoom->_moveTween = engine::Tweens::To([target] { return target->transform().localPosition(); },
                                        [target](engine::Vec3 p) {
                                          if (engine::GameObject* g = target.Get())
                                            g->transform().SetLocalPosition(p);
                                        },
                                        engine::Vec3{0, 0, 0}, zoom->timeToZoom);
  zoom->_zoomTween.SetLink(zoom->gameObject().LifetimeToken());
  zoom->_moveTween.SetLink(zoom->gameObject().LifetimeToken());
  engine::TweenHandle scale = zoom->_zoomTween, move = zoom->_moveTween;
  auto scaled = co_await scale.AwaitCompletion();
  auto moved = co_await move.AwaitCompletion();
  (void)scaled;
  (void)moved;
  zoom = self.Get();
  if (zoom == nullptr) co_return;
  // A screen change meanwhile has already put everything back and reset the state.
  if (!zoom->isOnDreesUpScreen || zoom->_isZoomed) {
    zoom->_isScaledNow = false;
    co_return;
  }
  zoom->ToRest();
  zoom->SetObjectsToDefaultParent();
  // Cleared last, so a zoom in that waits on it starts only when the objects are back under their
  // own parents.
  zoom->_isScaledNow = false;
}

engine::Task<void> ZoomController::OnChangeScreen(bool isDressUp) {
  KillZoomTween();
  // During a zoom out _isZoomed is already false while the objects still hang here; reparented_
  // covers that case.
  const bool wasZoomed = _isZoomed || reparented_;
  isOnDreesUpScreen = isDressUp;
  _isZoomed = false;
  // This releases a zoom that is still waiting. If the screen was left, it then finds
  // isOnDreesUpScreen false and ends without touching anything.
  _isScaledNow = false;
  ToRest();
  // The objects go back under their own parents before anything else sees them, so the next screen and
  // the doll's picture find the doll where she belongs, at her own size.
  if (wasZoomed) {
    SetObjectsToDefaultParent();
    EventBus::RaiseEvent<IDollDressUp>([](IDollDressUp* d) { d->OnZoomOutDoll(); });
  }
  KillZoomTween();
  return engine::Task<void>::Completed();
}

}  // namespace game
