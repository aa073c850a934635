/*
 * Drives the toothbrush, toothpick, whitening lamp and breath spray through a drag: beginning one
 * sets the tool's look and effects, ending it takes them back, and FightAgainst passes the strike
 * to StrikeCurrent. The brush, lamp and spray set IsDraggedNow themselves, and the lamp's and
 * spray's animation loops run for as long as it holds. Those loops are coroutines that keep a Ref
 * to the tool and look it up again after a wait. The lamp and spray hit with the bounds of their
 * rays or cloud, not with those of the tool's own picture.
 */
#include "care/TeethTools.h"

#include "care/CreamTools.h"
#include "care/TeethParts.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/IAudioManger.h"

namespace game {
namespace {

// Stores the world-space step from the tool's root to its tip: root (2, 1) and tip (3, 4) give (1,
// 3). Without a tip the offset stays as it was.
void OffsetToTip(ToolsActive& tool, const engine::GameObject* tip) {
  if (tip == nullptr) return;
  const engine::Vec3 p = tip->transform().position();
  const engine::Vec3 r = tool.transform().position();
  tool.OffsetForPoint = {p.x - r.x, p.y - r.y};
}

/// The tip's offset while dragged: the tip, or the tip mirrored through the root when it lies right of it.
void DragOffsetToTip(ToolsActive& tool, const engine::GameObject* tip) {
  if (tip == nullptr) return;
  const engine::Vec3 p = tip->transform().position();
  const engine::Vec3 r = tool.transform().position();
  // A tip left of the root gives the plain step: root (5, 1) and tip (3, 4) store (-2, 3).
  if (r.x > p.x) {
    tool.OffsetForPoint = {p.x - r.x, p.y - r.y};
  } else {
    // Otherwise both signs are turned: root (2, 1) and tip (3, 4) store (-1, -3). The stored x is
    // thus not positive in either branch.
    tool.OffsetForPoint = {r.x - p.x, r.y - p.y};
  }
}

// Moves the picture inside the tool, not the tool itself, and keeps its local z so its depth does
// not change.
void PicturePosition(ToolsActive& tool, engine::Vec2 at) {
  if (engine::SpriteRenderer* picture = tool.spriteRenderer.Get()) {
    const float z = picture->transform().localPosition().z;
    picture->transform().SetLocalPosition({at.x, at.y, z});
  }
}

void StopSound(SoundName name) {
  EventBus::RaiseEvent<IAudioManger>([name](IAudioManger* audio) { audio->StopPlayOneShotSound(name); });
}

/// A renderer's bounds as the finder tests them; an empty picture is a box of no size at its place.
std::optional<engine::Bounds> PictureBounds(const engine::Ref<engine::SpriteRenderer>& ref) {
  const engine::SpriteRenderer* r = ref.Get();
  // No renderer means no box at all, which differs from the box of no size that an empty picture
  // gets.
  if (r == nullptr) return std::nullopt;
  if (std::optional<engine::Bounds> b = r->GetBounds()) return b;
  engine::Bounds none;
  none.center = r->transform().position();
  none.extents = {0, 0, 0};
  return none;
}

}  // namespace

// The lamp and the spray call this with true when a drag begins and with false when it ends, so
// the two calls must stay paired.
void ToolGlasses(bool isActiveNow) {
  EventBus::RaiseEvent<IDollSkinningCare>(
      [isActiveNow](IDollSkinningCare* doll) { doll->OnToolRequiresGlasses(isActiveNow); });
}

// ---- bubbles

void Bubble::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("lifeTime", lifeTime);
  v.Field("distance", distance);
}

// Gives the bubble a random size from 0.2 to 1, then fades and moves it over the same lifeTime.
// The end of the move destroys it, so a bubble without a picture is removed as well.
void Bubble::AnimateBubble() {
  engine::SpriteRenderer* picture = spriteRenderer.Get();
  engine::Transform& t = transform();
  const float s = engine::Random::Range(0.2f, 1.0f);
  t.SetLocalScale({s, s, 0});
  if (picture != nullptr) {
    _color = picture->color;
    // The fade holds the renderer through its own Ref, because its callbacks run on later frames
    // when the renderer may be gone.
    engine::Ref<engine::SpriteRenderer> ref(picture);
    // The bubble shows at its picture's alpha and fades out while it drifts.
    fade_ = engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                               [ref](float a) {
                                 if (engine::SpriteRenderer* r = ref.Get()) r->color.a = a;
                               },
                               0.0f, lifeTime);
    fade_.SetLink(LifetimeToken());
  }
  const float z = t.localPosition().z;
  // The target is a local position around the parent's origin, not a step from where the bubble
  // stands. With distance 2, x and y each fall between -2 and 2.
  const engine::Vec3 to{engine::Random::Range(-distance, distance), engine::Random::Range(-distance, distance), z};
  move_ = engine::Tweens::To([&t] { return t.localPosition(); }, [&t](engine::Vec3 p) { t.SetLocalPosition(p); },
                             to, lifeTime);
  move_.SetLink(LifetimeToken());
  engine::Ref<Bubble> self(this);
  move_.OnComplete([self] {
    // The object may already be gone or queued for destruction by now; the check keeps it from
    // being destroyed twice.
    if (Bubble* b = self.Get(); b != nullptr && !b->gameObject().destroyQueued()) b->gameObject().scene().Destroy(b->gameObject());
  });
}

void Bubble::OnDestroy() {
  fade_.Kill();
  move_.Kill();
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = nullptr;
}

// ---- toothbrush

void ToothbrushActive::Reflect(engine::FieldVisitor& v) {
  ToolsActive::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
  v.Reference("bubble", bubble);
  v.Field("countBubles", countBubles);
  v.Field("bubblesOffset", bubblesOffset);
  v.Reference("paste", paste);
  v.Field("_posSpriteOnDrag", _posSpriteOnDrag);
}

// Remembers the sorting order that OnEndDrag puts back, and hides the paste until a drag begins.
void ToothbrushActive::Start() {
  OffsetToTip(*this, pointForOffset.Get());
  if (const engine::SpriteRenderer* picture = spriteRenderer.Get()) _defaultSortingOrder = picture->sortingOrder;
  if (engine::SpriteRenderer* p = paste.Get()) p->gameObject().SetActive(false);
}

// The return turn started by OnEndDrag is the brush's own tween, so it has to be stopped here
// beside those of the base class.
void ToothbrushActive::KillTwin() {
  ToolsActive::KillTwin();
  CurrentRotate.Kill();
}

// Turns the brush to its working pose and finds the jaw whose bounds decide where bubbles appear.
// The pose comes before the offset, because the turn moves the tip that the offset is measured
// from.
void ToothbrushActive::OnBeginDrag() {
  IsDraggedNow = true;
  IsMovingToPlace = false;
  PicturePosition(*this, _posSpriteOnDrag);
  // The jaw is looked up once and then kept. With no caries in the list it stays empty, and the
  // next drag tries again.
  if (!_jaw) {
    BadListPtr caries;
    EventBus::RaiseEvent<ISomethingBadOnFaceList>(
        [&caries](ISomethingBadOnFaceList* list) { caries = list->GetBadByType(BadType::Caries); });
    // The jaw holds each caries three levels up (jaw, row, tooth).
    if (caries && !caries->empty()) {
      if (auto* first = dynamic_cast<BadOnFace*>((*caries)[0].Get())) {
        engine::Transform* up = first->transform().parent();
        // The search starts at the first parent and this loop climbs two more, which reaches the
        // third level; a shorter chain ends in null and leaves the jaw unset.
        for (int level = 1; level < 3 && up != nullptr; ++level) up = up->parent();
        if (up != nullptr) _jaw = up->gameObject().GetComponent<engine::SpriteRenderer>();
      }
    }
  }
  // A turn back to 0 may still be running from the last drag and would overwrite the 90 degrees
  // set next.
  CurrentRotate.Kill();
  transform().SetLocalEulerAngles({0, 0, 90});
  // Raised for the time of the drag; OnEndDrag restores the remembered order.
  if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sortingOrder = 10;
  DragOffsetToTip(*this, pointForOffset.Get());
  if (engine::SpriteRenderer* p = paste.Get()) p->gameObject().SetActive(true);
}

// A renderer that has no bounds counts as not containing the point.
bool ToothbrushActive::IsPointInsideBounds(const engine::SpriteRenderer& renderer, engine::Vec2 point) {
  const std::optional<engine::Bounds> b = renderer.GetBounds();
  return b && b->Contains2D(point);
}

// Moves the brush and, when its working point lies on the jaw, makes bubbles and plays the
// brushing sound. Without a jaw it only moves.
void ToothbrushActive::MoveTo(engine::Vec2 deviation) {
  // Read before the move, so both the jaw test and the bubbles use the place from before this
  // step.
  const engine::Vec2 hit = WorkingPoint();
  ToolsActive::MoveTo(deviation);
  const engine::SpriteRenderer* jaw = _jaw.Get();
  if (jaw == nullptr || !IsPointInsideBounds(*jaw, hit)) return;
  // The bubbles become children of the brush's parent, not of the brush, so they do not travel
  // with it.
  CreateBubbles(transform().parent(), hit);
  PlayCareSound(SoundName::tooth_brushing);
}

// Copies the template countBubbles times, spread up to bubblesOffset either way from the point in
// x and y. Without a template or a parent nothing is made.
void ToothbrushActive::CreateBubbles(engine::Transform* parent, engine::Vec2 point) {
  const Bubble* source = bubble.Get();
  if (source == nullptr || parent == nullptr) return;
  const float z = parent->localPosition().z;
  for (int i = 0; i < countBubles; ++i) {
    const float dx = engine::Random::Range(-bubblesOffset, bubblesOffset);
    const float dy = engine::Random::Range(-bubblesOffset, bubblesOffset);
    engine::GameObject& made = gameObject().scene().Instantiate(source->gameObject(), parent);
    made.SetActive(true);
    made.transform().SetPosition({point.x + dx, point.y + dy, z});
    // Started after the copy is placed, because the drift begins from the position the bubble has
    // at that moment.
    if (Bubble* b = made.GetComponent<Bubble>()) b->AnimateBubble();
  }
}

// Takes back what OnBeginDrag set. The 90 degree turn is undone over toolRotateTimeSec, while the
// sorting order, picture place and paste change at once.
void ToothbrushActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sortingOrder = _defaultSortingOrder;
  engine::Transform& t = transform();
  CurrentRotate = engine::Tweens::Rotate([&t] { return t.localEulerAngles(); },
                                         [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); }, {0, 0, 0},
                                         data.toolRotateTimeSec);
  CurrentRotate.SetLink(LifetimeToken());
  ToolsActive::OnEndDrag(data, toolOnTable);
  StopSound(SoundName::tooth_brushing);
  PicturePosition(*this, {0, 0});
  if (engine::SpriteRenderer* p = paste.Get()) p->gameObject().SetActive(false);
}

void ToothbrushActive::FightAgainst(engine::Vec2 /*againstPos*/) { StrikeCurrent(); }

void ToothbrushActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::toothbrush);
  // The picture goes to the template bubble, from which CreateBubbles makes its copies.
  if (Bubble* b = bubble.Get()) SetKitSpriteIfPresent(b->spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::bubble);
  SetKitSpriteIfPresent(paste.Get(), atlas, ChangeableSalonKitSprite::paste);
}

void ToothbrushOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::toothpaste);
}

// ---- toothpick

void ToothpickActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
  v.Field("_posSpriteOnDrag", _posSpriteOnDrag);
}

// The offset is measured after the base class has done its own set-up, since it is taken from the
// positions as they are then.
void ToothpickActive::OnFirstEnable() {
  ToolActiveAppearingOnDrag::OnFirstEnable();
  OffsetToTip(*this, pointForOffset.Get());
}

// The picture is shifted first and the tip offset measured last, so the offset reflects what the
// base class does to the tool in between.
void ToothpickActive::OnBeginDrag() {
  PicturePosition(*this, _posSpriteOnDrag);
  ToolActiveAppearingOnDrag::OnBeginDrag();
  DragOffsetToTip(*this, pointForOffset.Get());
}

// The picture returns to the centre of the tool only after the base class has handled the end of
// the drag.
void ToothpickActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolActiveAppearingOnDrag::OnEndDrag(data, toolOnTable);
  PicturePosition(*this, {0, 0});
}

void ToothpickActive::FightAgainst(engine::Vec2 /*againstPos*/) { StrikeCurrent(); }

void ToothpickActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::toothpick);
}

void ToothpickOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::toothpick);
}

// ---- whitening lamp

void TeethWhitenerActive::Reflect(engine::FieldVisitor& v) {
  ToolsActive::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
  v.Reference("teethwhitener_on", teethwhitener_on);
  v.Reference("raysRenderer", raysRenderer);
  v.Field("rayAnimationSpeed", rayAnimationSpeed);
}

void TeethWhitenerActive::Start() {
  OffsetToTip(*this, pointForOffset.Get());
  if (engine::SpriteRenderer* lit = teethwhitener_on.Get()) lit->gameObject().SetActive(false);
}

// Lights the lamp, asks for the glasses and starts the rays. IsDraggedNow must be set before the
// rays start, because their loop ends as soon as it is false.
void TeethWhitenerActive::OnBeginDrag() {
  IsDraggedNow = true;
  IsMovingToPlace = false;
  if (engine::SpriteRenderer* lit = teethwhitener_on.Get()) lit->gameObject().SetActive(true);
  ToolGlasses(true);
  if (!_isAnimating) {
    _isAnimating = true;
    AnimateRays().Forget();
  }
}

engine::Task<void> TeethWhitenerActive::AnimateRays() { return RunRays(this); }

// Shows the ray frames in turn, waiting rayAnimationSpeed after each. It is static with a Ref
// because the lamp can be destroyed during a wait.
engine::Task<void> TeethWhitenerActive::RunRays(engine::Ref<TeethWhitenerActive> self) {
  // The drag is tested once per pass, not per frame: a release after the first of 4 frames still
  // lets this pass show the other 3.
  while (self && self->IsDraggedNow) {
    // A copy, because SetSprite can add to _rays while this pass is waiting between frames.
    const std::vector<std::shared_ptr<engine::Sprite>> frames = self->_rays;
    const double wait = self->rayAnimationSpeed;
    if (frames.empty()) {
      // A kit without ray frames: a pass takes one frame instead of none.
      co_await engine::NextFrame();
      continue;
    }
    for (const auto& frame : frames) {
      TeethWhitenerActive* lamp = self.Get();
      if (lamp == nullptr) co_return;
      if (engine::SpriteRenderer* rays = lamp->raysRenderer.Get()) rays->sprite = frame;
      PlayCareSound(SoundName::whitening);
      co_await engine::Delay(wait);
    }
  }
  // Lowers the flag so that a later drag can start the rays again, and leaves no ray picture
  // behind.
  if (TeethWhitenerActive* lamp = self.Get()) {
    lamp->_isAnimating = false;
    if (engine::SpriteRenderer* rays = lamp->raysRenderer.Get()) rays->sprite = nullptr;
  }
}

void TeethWhitenerActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolsActive::OnEndDrag(data, toolOnTable);
  if (engine::SpriteRenderer* lit = teethwhitener_on.Get()) lit->gameObject().SetActive(false);
  AnimateRays().Forget();
  ToolGlasses(false);
}

void TeethWhitenerActive::FightAgainst(engine::Vec2 /*againstPos*/) { StrikeCurrent(); }

// The rays do the hitting, not the lamp's body. While they show no sprite the box has no size.
std::optional<engine::Bounds> TeethWhitenerActive::HitBounds() const { return PictureBounds(raysRenderer); }

void TeethWhitenerActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::teethwhitener);
  AppendKitFrames(atlas, ChangeableSalonKitSprite::ray, _rays);
}

// ---- breath spray

void TeethFreshenerActive::Reflect(engine::FieldVisitor& v) {
  ToolsActive::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
  v.Reference("freshenerCap", freshenerCap);
  v.Field("_timeToPush", _timeToPush);
  v.Field("pushedCapPositionYDiff", pushedCapPositionYDiff);
  v.Reference("spraysRenderer", spraysRenderer);
  v.Field("sprayAnimationSpeed", sprayAnimationSpeed);
}

// Lowers the spray cloud by the cap's push depth and sets its world z to 0. It also records the
// cap's resting height, which Pump compares with and OnEndDrag returns to.
void TeethFreshenerActive::Start() {
  if (engine::SpriteRenderer* spray = spraysRenderer.Get()) {
    const engine::Vec3 p = spray->transform().position();
    spray->transform().SetPosition({p.x, p.y - pushedCapPositionYDiff, 0});
  }
  if (const engine::SpriteRenderer* cap = freshenerCap.Get()) defaultCapPositionY = cap->transform().localPosition().y;
  OffsetToTip(*this, pointForOffset.Get());
}

// IsDraggedNow has to be set before DoFresh, which returns at once when no drag is on.
void TeethFreshenerActive::OnBeginDrag() {
  ToolGlasses(true);
  IsDraggedNow = true;
  IsMovingToPlace = false;
  DoFresh(pushedCapPositionYDiff);
}

void TeethFreshenerActive::DoFresh(float capPositionYDiff) {
  // One pumping loop at a time: a drag started while the last one still pumps takes that loop over.
  if (!IsDraggedNow || pumping_) return;
  pumping_ = true;
  Pump(this, capPositionYDiff).Forget();
}

// Moves the cap down and up in turn by reversing d after each stroke. With the cap at rest at y 1
// and d 0.25, the first stroke aims at 0.75 and the second at 1.
engine::Task<void> TeethFreshenerActive::Pump(engine::Ref<TeethFreshenerActive> self, float d) {
  while (self && self->IsDraggedNow) {
    engine::SpriteRenderer* cap = self->freshenerCap.Get();
    // Without a cap the loop is left through the end of the method, so that pumping_ is still
    // lowered.
    if (cap == nullptr) break;
    engine::Transform& t = cap->transform();
    const float to = t.localPosition().y - d;
    self->capTween_ = engine::Tweens::To([&t] { return t.localPosition().y; },
                                         [&t](float y) {
                                           const engine::Vec3 p = t.localPosition();
                                           t.SetLocalPosition({p.x, y, p.z});
                                         },
                                         to, self->_timeToPush);
    self->capTween_.SetLink(cap->LifetimeToken());
    // The stroke takes _timeToPush, and the tool or its cap may vanish meanwhile; both are looked
    // up again below.
    co_await self->capTween_.AwaitCompletion();
    TeethFreshenerActive* spray = self.Get();
    if (spray == nullptr) co_return;
    const engine::SpriteRenderer* capNow = spray->freshenerCap.Get();
    // Only a stroke that ends away from the resting height sprays, so the cap's way back up makes
    // no cloud.
    if (capNow != nullptr && capNow->transform().localPosition().y != spray->defaultCapPositionY) {
      // Waiting here holds the next stroke until the cloud has finished.
      co_await spray->AnimateSpray();
    }
    d = -d;
  }
  // Lowered at the end of the loop so the next drag can start pumping again; until then DoFresh
  // refuses a second loop.
  if (TeethFreshenerActive* spray = self.Get()) spray->pumping_ = false;
}

engine::Task<void> TeethFreshenerActive::AnimateSpray() { return RunSpray(this); }

// Plays the spray sound once, then shows the cloud frames one by one and clears the cloud at the
// end. An empty frame list only plays the sound and clears.
engine::Task<void> TeethFreshenerActive::RunSpray(engine::Ref<TeethFreshenerActive> self) {
  if (self && self->IsDraggedNow) PlayCareSound(SoundName::spray);
  // The frames are copied because the loop waits between them, and the tool that owns the list may
  // be gone by then.
  const std::vector<std::shared_ptr<engine::Sprite>> frames = self ? self->_sprays : decltype(self->_sprays){};
  for (const auto& frame : frames) {
    TeethFreshenerActive* spray = self.Get();
    if (spray == nullptr) co_return;
    engine::SpriteRenderer* cloud = spray->spraysRenderer.Get();
    // The drag is tested before each frame, so a release clears the cloud at the next frame
    // instead of playing the rest.
    if (!spray->IsDraggedNow) {
      if (cloud != nullptr) cloud->sprite = nullptr;
      co_return;
    }
    if (cloud != nullptr) cloud->sprite = frame;
    co_await engine::Delay(spray->sprayAnimationSpeed);
  }
  if (TeethFreshenerActive* spray = self.Get()) {
    if (engine::SpriteRenderer* cloud = spray->spraysRenderer.Get()) cloud->sprite = nullptr;
  }
}

void TeethFreshenerActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolsActive::OnEndDrag(data, toolOnTable);
  if (engine::SpriteRenderer* cap = freshenerCap.Get()) {
    engine::Transform& t = cap->transform();
    // The pump's own stroke may still be running; it is stopped so that two tweens do not write
    // the cap's height.
    capTween_.Kill();
    // Starts from wherever the cap was when the drag ended and brings it to the height recorded in
    // Start.
    capTween_ = engine::Tweens::To([&t] { return t.localPosition().y; },
                                   [&t](float y) {
                                     const engine::Vec3 p = t.localPosition();
                                     t.SetLocalPosition({p.x, y, p.z});
                                   },
                                   defaultCapPositionY, _timeToPush);
    capTween_.SetLink(cap->LifetimeToken());
  }
  ToolGlasses(false);
}

void TeethFreshenerActive::FightAgainst(engine::Vec2 /*againstPos*/) { StrikeCurrent(); }

// The cloud does the hitting, so between sprays, when it has no sprite, the box shrinks to a point
// at the cloud's place.
std::optional<engine::Bounds> TeethFreshenerActive::HitBounds() const { return PictureBounds(spraysRenderer); }

// Sets the can's picture and collects the cloud frames that RunSpray plays in the order they stand
// in the list.
void TeethFreshenerActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::teethfreshener);
  AppendKitFrames(atlas, ChangeableSalonKitSprite::spray, _sprays);
}

}  // namespace game
