/*
 * Runs the tools that drip cream or oil and those that work by touch. A drop tool's fight is a
 * chain of coroutines: lift the picture over the spot, let the drops fall one by one with a strike
 * after each, then lower the picture and put it back. IsFightNow stays up for the whole chain,
 * which keeps out further fights and holds back the turn to the resting tilt. Each coroutine holds
 * a reference and looks the tool up again after a wait, since the tool may be destroyed meanwhile.
 * Cotton pad and nail file strike at once.
 */
#include "care/CreamTools.h"

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

void PlayCareSound(SoundName name) {
  EventBus::RaiseEvent<IAudioManger>([name](IAudioManger* audio) { audio->PlaySound(name); });
}

void StrikeCurrent() {
  EventBus::RaiseEvent<ICurrentSomethingBadOnFace>(
      [](ICurrentSomethingBadOnFace* c) { c->OnFightAgainstBadOnFace(); });
}

// ---- DropOfCream

void DropOfCream::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("dripTime", dripTime);
  v.Field("scaleOnEnd", scaleOnEnd);
}

// Falling and growing are joined in one sequence and both last dripTime; depth and z scale keep
// their starting values. The drop destroys itself at the end, so a caller must not use it after
// awaiting this.
engine::Task<void> DropOfCream::Drip(engine::Vec2 againstPos) {
  engine::Ref<DropOfCream> self(this);
  PlayCareSound(SoundName::cream);
  engine::Transform& t = transform();
  const engine::Vec3 start = t.position();
  const engine::Vec3 scale = t.localScale();
  engine::SequenceHandle fall = engine::Tweens::Sequence();
  fall.Join(engine::Tweens::To([&t] { return t.position(); }, [&t](engine::Vec3 p) { t.SetPosition(p); },
                               engine::Vec3{againstPos.x, againstPos.y, start.z}, dripTime));
  fall.Join(engine::Tweens::To([&t] { return t.localScale(); }, [&t](engine::Vec3 s) { t.SetLocalScale(s); },
                               engine::Vec3{scaleOnEnd, scaleOnEnd, scale.z}, dripTime));
  fall.SetLink(LifetimeToken());
  co_await fall.AwaitCompletion();
  if (DropOfCream* drop = self.Get()) drop->gameObject().scene().Destroy(drop->gameObject());
}

// ---- CreamActive

void CreamActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.Reference("dropOfCream", dropOfCream);
  v.Field("countDrops", countDrops);
  v.Field("speedReturnWhenDrop", speedReturnWhenDrop);
  v.Field("upMoveDistance", upMoveDistance);
  v.Reference("pointForDropCream", pointForDropCream);
}

void CreamActive::OnFirstEnable() {
  ToolActiveAppearingOnDrag::OnFirstEnable();
  // The offset is measured before the tool is tilted, so the tilt does not enter into it;
  // OnBeginDrag takes the tilt away again.
  if (engine::GameObject* point = pointForDropCream.Get()) {
    const engine::Vec3 p = point->transform().position();
    const engine::Vec3 root = transform().position();
    OffsetForPoint = {p.x - root.x, p.y - root.y};
  }
  ImmediateRotation(63);
}

void CreamActive::ImmediateRotation(float z) {
  // A turn still running would overwrite the angle set here.
  CurrentRotate.Kill();
  transform().SetLocalEulerAngles({0, 0, z});
}

// Waits for a running fight to end before turning. The condition also turns false when the tool is
// gone, so the wait cannot hang on a destroyed tool.
engine::Task<void> CreamActive::GradualRotation(engine::Ref<CreamActive> self, float z, float time) {
  auto fighting = [self] { return self && self->IsFightNow; };
  co_await engine::WaitWhile(fighting);
  CreamActive* tool = self.Get();
  if (tool == nullptr) co_return;
  engine::Transform& t = tool->transform();
  // The handle is kept so that ImmediateRotation and KillTwin can stop the turn.
  tool->CurrentRotate =
      engine::Tweens::Rotate([&t] { return t.localEulerAngles(); },
                             [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); }, {0, 0, z}, time);
  tool->CurrentRotate.SetLink(tool->LifetimeToken());
}

void CreamActive::KillTwin() {
  ToolActiveAppearingOnDrag::KillTwin();
  CurrentRotate.Kill();
}

void CreamActive::OnBeginDrag() {
  ToolActiveAppearingOnDrag::OnBeginDrag();
  ImmediateRotation(0);
}

void CreamActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolActiveAppearingOnDrag::OnEndDrag(data, toolOnTable);
  // Goes back to the same 63 degrees that OnFirstEnable sets.
  GradualRotation(this, 63, data.toolRotateTimeSec).Forget();
}

void CreamActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ToolSprite());
  // Only the template is given the kit's picture; the drops are copied from it later. The two
  // virtual names let the oil bottle reuse this method.
  if (DropOfCream* drop = dropOfCream.Get())
    SetKitSpriteIfPresent(drop->spriteRenderer.Get(), atlas, DropSprite());
}

void CreamActive::FightAgainst(engine::Vec2 againstPos) {
  if (IsFightNow) return;
  // Raised before the coroutine starts, so a second meeting during the lift is already turned
  // away.
  IsFightNow = true;
  Fight(this, againstPos).Forget();
}

engine::Task<void> CreamActive::Fight(engine::Ref<CreamActive> self, engine::Vec2 p) {
  CreamActive* tool = self.Get();
  engine::SpriteRenderer* picture = tool != nullptr ? tool->spriteRenderer.Get() : nullptr;
  engine::GameObject* point = tool != nullptr ? tool->pointForDropCream.Get() : nullptr;
  if (picture == nullptr || point == nullptr) {
    // Left up, the flag would block later fights and keep GradualRotation waiting.
    if (tool != nullptr) tool->IsFightNow = false;
    co_return;
  }
  engine::Transform& pic = picture->transform();
  const engine::Vec3 pictureAt = pic.position();
  const engine::Vec3 dropAt = point->transform().position();
  // Moves the picture by the distance from the drop point to the spot, plus the lift. With the
  // picture at y 0, the point at -1, the spot at 3 and a lift of 2.3, the target is 6.3, which
  // brings the point to 5.3, 2.3 above the spot. In depth, the point comes to where the picture
  // was.
  const engine::Vec3 target{pictureAt.x + p.x - dropAt.x, pictureAt.y + p.y + tool->upMoveDistance - dropAt.y,
                            pictureAt.z + (pictureAt.z - dropAt.z)};
  engine::TweenHandle rise =
      engine::Tweens::To([&pic] { return pic.position(); }, [&pic](engine::Vec3 v) { pic.SetPosition(v); },
                         target, tool->speedReturnWhenDrop);
  rise.SetLink(picture->LifetimeToken());
  co_await rise.AwaitCompletion();
  co_await CreateDropOfCream(self, p);
}

engine::Task<void> CreamActive::CreateDropOfCream(engine::Ref<CreamActive> self, engine::Vec2 p) {
  BadRef kept;
  EventBus::RaiseEvent<ICurrentSomethingBadOnFace>(
      [&kept](ICurrentSomethingBadOnFace* c) { kept = c->CurrentBadOnFace(); });
  CreamActive* tool = self.Get();
  if (tool == nullptr) co_return;
  const int drops = tool->countDrops;
  for (int i = 0; i < drops; ++i) {
    tool = self.Get();
    if (tool == nullptr) co_return;
    DropOfCream* templ = tool->dropOfCream.Get();
    engine::GameObject* point = tool->pointForDropCream.Get();
    // A missing template or point costs only the visible drop: the strike below is outside this
    // branch and still lands.
    if (templ != nullptr && point != nullptr) {
      DropOfCream& drop = tool->gameObject().scene().Instantiate(*templ, &point->transform());
      // Switched on explicitly, so the copy shows even if the template is kept inactive.
      drop.gameObject().SetActive(true);
      drop.transform().SetPosition(point->transform().position());
      engine::Task<void> dripping = drop.Drip(p);
      // Awaiting each drop makes them fall in turn: three at 0.5 seconds take about 1.5 seconds.
      co_await dripping;
    }
    // The drops strike the thing that was current when they began; a gone one takes nothing.
    if (IBadOnFace* bad = kept.Get()) bad->OnStruck();
  }
  tool = self.Get();
  if (tool == nullptr) co_return;
  if (engine::SpriteRenderer* picture = tool->spriteRenderer.Get()) {
    engine::Transform& pic = picture->transform();
    const engine::Vec3 at = pic.position();
    // Lowers the picture from where it stands now by the same distance it was held above the spot.
    engine::TweenHandle down =
        engine::Tweens::To([&pic] { return pic.position(); }, [&pic](engine::Vec3 v) { pic.SetPosition(v); },
                           engine::Vec3{at.x, at.y - tool->upMoveDistance, at.z}, tool->speedReturnWhenDrop);
    down.SetLink(picture->LifetimeToken());
    co_await down.AwaitCompletion();
  }
  tool = self.Get();
  if (tool == nullptr) co_return;
  // The fight moved the picture in world space, away from its parent; zeroing the local position
  // rejoins them before the flag lets a new fight begin.
  if (engine::SpriteRenderer* picture = tool->spriteRenderer.Get())
    picture->transform().SetLocalPosition({0, 0, 0});
  tool->IsFightNow = false;
}

// ---- CreamOnTable

void CreamOnTable::Reflect(engine::FieldVisitor& v) {
  ToolVanishingOnDrag::Reflect(v);
  v.Reference("boxCollider2D", boxCollider2D);
}

void CreamOnTable::OnBeginDrag() {
  ToolVanishingOnDrag::OnBeginDrag();
  // The jar's box is off while its tool is out and comes back in OnEndDrag.
  if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(false);
}

void CreamOnTable::OnEndDrag() {
  ToolVanishingOnDrag::OnEndDrag();
  if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(true);
}

void CreamOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  // IconSprite is virtual: the oil bottle supplies its own picture, while the hand cream keeps the
  // cream one.
  if (engine::SpriteRenderer* icon = toolOnTableRenderer.Get()) icon->sprite = KitSprite(atlas, IconSprite());
}

// ---- touch tools

void CottonActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  // This method does not raise the flag itself, so a strike never blocks the next one. The spot is
  // not needed, as StrikeCurrent goes to whatever is current.
  if (IsFightNow) return;
  PlayCareSound(SoundName::cotton);
  StrikeCurrent();
}

void CottonActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::cotton_active);
}

void NailsFileActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  if (IsFightNow) return;
  PlayCareSound(SoundName::nailsfile);
  StrikeCurrent();
}

void NailsFileActive::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(spriteRenderer.Get(), atlas, ChangeableSalonKitSprite::nailsfile);
}

void CottonOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::cotton);
}

// Icon and active file use the same atlas name, so one kit picture serves both.
void NailsFileOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::nailsfile);
}

}  // namespace game
