/*
 * Drives the brush and the shower through a drag: pose on pick-up, work on each strike, return on
 * release. OnBeginDrag closes the doll's eyes, sets the drag pose and then measures OffsetForPoint
 * from it; FightAgainst sends the tip's or nozzle's world position to the painting surface over
 * the event bus. OnEndDrag opens the eyes, starts a turn back and launches a task that waits for
 * the tool to arrive before zeroing its local position. The shower also runs a loop that spawns
 * drops while _isShowerOn is set, and each drop animates and destroys itself.
 */
#include "care/MaskTools.h"

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

void SetRotation(engine::Transform& t, engine::TweenHandle& running, float z) {
  // A turn still running would go on writing its own angles over the one set here.
  running.Kill();
  t.SetLocalEulerAngles({0, 0, z});
}

engine::TweenHandle RotateTo(engine::Transform& t, float z, float time, const engine::Object& owner) {
  engine::TweenHandle turn = engine::Tweens::Rotate([&t] { return t.localEulerAngles(); },
                                                    [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); }, {0, 0, z}, time);
  // The setter holds a plain reference to the transform, so the tween is tied to the owner's
  // lifetime.
  turn.SetLink(owner.LifetimeToken());
  return turn;
}

/// The working point's offset: the tip, or the tip mirrored through the root when the tip lies right of it.
engine::Vec2 HitOffset(const engine::Transform& root, const engine::GameObject* tip) {
  // The x of the result is never positive. With the root at (0, 0), a tip at (-2, 1) gives (-2,
  // 1), while a tip at (2, 1) gives (-2, -1). Without a tip the offset is zero.
  if (tip == nullptr) return {};
  const engine::Vec3 r = root.position();
  const engine::Vec3 p = tip->transform().position();
  if (r.x > p.x) return {p.x - r.x, p.y - r.y};
  return {r.x - p.x, r.y - p.y};
}

engine::Vec2 WorldOf(const engine::Ref<engine::GameObject>& point, const engine::Transform& fallback) {
  const engine::Vec3 p = point ? point->transform().position() : fallback.position();
  return {p.x, p.y};
}

}  // namespace

void CloseEyesDoll() {
  EventBus::RaiseEvent<IDollSkinningCare>([](IDollSkinningCare* doll) { doll->OnToolsClosingEyes(true); });
}

void OpenEyes() {
  EventBus::RaiseEvent<IDollSkinningCare>([](IDollSkinningCare* doll) { doll->OnToolsClosingEyes(false); });
}

// ---- brush

void BrushActive::Reflect(engine::FieldVisitor& v) {
  ToolsActive::Reflect(v);
  v.Reference("pointForOffset", pointForOffset);
  v.Field("_posSpriteOnDrag", _posSpriteOnDrag);
}

void BrushActive::Start() {
  // Measured before the turn to the resting 90 degrees; OnBeginDrag replaces this value once the
  // drag pose is set.
  if (engine::GameObject* tip = pointForOffset.Get()) {
    const engine::Vec3 p = tip->transform().position();
    const engine::Vec3 r = transform().position();
    OffsetForPoint = {p.x - r.x, p.y - r.y};
  }
  SetRotation(transform(), CurrentRotate, 90);
}

void BrushActive::KillTwin() {
  ToolsActive::KillTwin();
  CurrentRotate.Kill();
}

void BrushActive::OnBeginDrag() {
  ToolsActive::OnBeginDrag();
  engine::SpriteRenderer* picture = spriteRenderer.Get();
  if (picture != nullptr) picture->sortingOrder = 23;
  CloseEyesDoll();
  // Cuts off a return turn left from the previous drag, then snaps to the drag angle.
  SetRotation(transform(), CurrentRotate, 270);
  if (picture != nullptr) {
    const float z = picture->transform().localPosition().z;
    picture->transform().SetLocalPosition({_posSpriteOnDrag.x, _posSpriteOnDrag.y, z});
  }
  // Has to stay last: the rotation and the picture's shift above can both move the tip.
  OffsetForPoint = HitOffset(transform(), pointForOffset.Get());
}

void BrushActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  // Paints at the tip's present world position and ignores the position passed in, so the paint
  // appears under the bristles.
  const engine::Vec2 tip = WorldOf(pointForOffset, transform());
  EventBus::RaiseEvent<IColoringRawImage>([tip](IColoringRawImage* surface) { surface->ToVisibleState(tip); });
  StrikeCurrent();
  PlayCareSound(SoundName::brush);
}

void BrushActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolsActive::OnEndDrag(data, toolOnTable);
  if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sortingOrder = 21;
  OpenEyes();
  // The handle is kept so that KillTwin or the next pick-up can stop the turn halfway.
  CurrentRotate = RotateTo(transform(), 90, data.toolRotateTimeSec, *this);
  Settle(this).Forget();
}

engine::Task<void> BrushActive::Settle(engine::Ref<BrushActive> self) {
  auto moving = [self] { return self && self->IsMovingToPlace; };
  co_await engine::WaitWhile(moving);
  BrushActive* brush = self.Get();
  // The brush may have been destroyed or picked up again during the wait; zeroing the positions
  // then would undo the new drag pose.
  if (brush == nullptr || brush->IsDraggedNow) co_return;
  brush->transform().SetLocalPosition({0, 0, 0});
  if (engine::SpriteRenderer* picture = brush->spriteRenderer.Get()) {
    const float z = picture->transform().localPosition().z;
    picture->transform().SetLocalPosition({0, 0, z});
  }
}

void BrushOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::miska_maska);
}

// ---- shower

void DropOfWater::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("dripTime", dripTime);
  v.Field("scaleOnEnd", scaleOnEnd);
}

// Three tweens of the same length move, scale and fade the drop. The move also ends its life: on
// completion it destroys the object, so a spawned drop needs no cleanup by the shower.
void DropOfWater::Drip(engine::Vec2 target) {
  engine::Transform& t = transform();
  const engine::Vec3 at = t.localPosition();
  const engine::Vec3 scale = t.localScale();
  engine::Ref<DropOfWater> self(this);
  engine::Tweens::To([&t] { return t.localPosition(); }, [&t](engine::Vec3 p) { t.SetLocalPosition(p); },
                     engine::Vec3{target.x, target.y, at.z}, dripTime)
      .SetLink(LifetimeToken())
      .OnComplete([self] {
        if (DropOfWater* drop = self.Get()) drop->gameObject().scene().Destroy(drop->gameObject());
      });
  engine::Tweens::To([&t] { return t.localScale(); }, [&t](engine::Vec3 s) { t.SetLocalScale(s); },
                     engine::Vec3{scaleOnEnd, scaleOnEnd, scale.z}, dripTime)
      .SetLink(LifetimeToken());
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) {
    // The fade writes to the renderer, not to the drop, so it holds its own reference to the
    // renderer and is linked to that lifetime.
    engine::Ref<engine::SpriteRenderer> picture(r);
    engine::Tweens::To([picture] { return picture ? picture->color.a : 0.2f; },
                       [picture](float a) {
                         if (engine::SpriteRenderer* p = picture.Get()) p->color.a = a;
                       },
                       0.2f, dripTime)
        .SetLink(r->LifetimeToken());
  }
}

void ShowerActive::Reflect(engine::FieldVisitor& v) {
  ToolsActive::Reflect(v);
  v.Reference("dropOfWater", dropOfWater);
  v.Reference("pointForOffset", pointForOffset);
  v.Reference("showerArea", showerArea);
  v.Field("_angle", _angle);
  v.Field("_posWhenDrag", _posWhenDrag);
  v.Field("_posPointWhenDrag", _posPointWhenDrag);
  v.Field("_tiltAngleWaterDrop", _tiltAngleWaterDrop);
  v.Field("_timeToCreateDrop", _timeToCreateDrop);
}

void ShowerActive::Start() {}

void ShowerActive::OnBeginDrag() {
  ToolsActive::OnBeginDrag();
  CloseEyesDoll();
  TurnOnShower(this).Forget();
  SetRotation(transform(), CurrentRotate, _angle);
  if (engine::GameObject* nozzle = pointForOffset.Get()) {
    nozzle->transform().SetLocalPosition({_posPointWhenDrag.x, _posPointWhenDrag.y, 0});
  }
  if (engine::SpriteRenderer* picture = spriteRenderer.Get()) {
    const float z = picture->transform().localPosition().z;
    picture->transform().SetLocalPosition({_posWhenDrag.x, _posWhenDrag.y, z});
  }
  // The nozzle is read after the turn and both shifts, since its world position can depend on all
  // of them.
  const engine::Vec2 nozzle = WorldOf(pointForOffset, transform());
  const engine::Vec3 root = transform().position();
  OffsetForPoint = {nozzle.x - root.x, nozzle.y - root.y};
}

engine::Task<void> ShowerActive::TurnOnShower(engine::Ref<ShowerActive> self) {
  ShowerActive* shower = self.Get();
  if (shower == nullptr) co_return;
  shower->_isShowerOn = true;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->OnPickShower(); });
  while (true) {
    // Looked up again on every pass, because the shower may have been destroyed or put down during
    // the delay.
    shower = self.Get();
    if (shower == nullptr || !shower->_isShowerOn) co_return;
    DropOfWater* templ = shower->dropOfWater.Get();
    engine::SpriteRenderer* area = shower->showerArea.Get();
    engine::SpriteRenderer* picture = shower->spriteRenderer.Get();
    if (templ != nullptr && area != nullptr && picture != nullptr && area->sprite) {
      const engine::Rect local = area->sprite->LocalBounds();
      // A random point inside the area sprite's local rectangle, so the drops start spread over
      // the whole shower head.
      const float rx = engine::Random::Range(local.x, local.x + local.width);
      const float ry = engine::Random::Range(local.y, local.y + local.height);
      const engine::Vec3 areaAt = area->transform().localPosition();
      DropOfWater& drop = shower->gameObject().scene().Instantiate(*templ, &picture->transform());
      drop.gameObject().SetActive(true);
      drop.transform().SetLocalPosition({rx + areaAt.x, ry + areaAt.y, shower->transform().localPosition().z});
      drop.transform().SetEulerAngles({0, 0, shower->_tiltAngleWaterDrop});
      const engine::Vec3 nozzle =
          shower->pointForOffset ? shower->pointForOffset->transform().localPosition() : engine::Vec3{};
      // The same rx and ry are used for start and end, so all drops move in parallel by nozzle
      // minus areaAt. With the nozzle at (-2, 0) and the area at (0, 0), a drop from x 0.3 ends at
      // x -1.7.
      drop.Drip({rx + nozzle.x, ry + nozzle.y});
    }
    co_await engine::Delay(shower->_timeToCreateDrop);
  }
}

void ShowerActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  // The strike goes before the erase, which may wash off the last pixel and lead to the mask's
  // removal.
  StrikeCurrent();
  const engine::Vec2 nozzle = WorldOf(pointForOffset, transform());
  EventBus::RaiseEvent<IColoringRawImage>([nozzle](IColoringRawImage* surface) { surface->ToDefaultState(nozzle); });
}

void ShowerActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolsActive::OnEndDrag(data, toolOnTable);
  OpenEyes();
  // Does not stop the drop loop at once: it ends at its next check, after the current delay. Drops
  // already falling finish on their own.
  _isShowerOn = false;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->OnDropShower(); });
  CurrentRotate = RotateTo(transform(), 0, 0.5f, *this);
  // Leftover specks are cleared on release only, so the mask does not vanish early in the middle
  // of washing.
  EventBus::RaiseEvent<IMask>([](IMask* mask) { mask->OnShowerOff(); });
  AfterDrag(this).Forget();
}

engine::Task<void> ShowerActive::AfterDrag(engine::Ref<ShowerActive> self) {
  auto moving = [self] { return self && self->IsMovingToPlace; };
  co_await engine::WaitWhile(moving);
  ShowerActive* shower = self.Get();
  // As with the brush, a shower taken up again during the wait keeps its drag pose.
  if (shower == nullptr || shower->IsDraggedNow) co_return;
  shower->transform().SetLocalPosition({0, 0, 0});
  if (engine::SpriteRenderer* picture = shower->spriteRenderer.Get()) picture->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace game
