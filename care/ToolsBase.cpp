/*
 * Carries a care tool from its table icon to the bad things it treats and home again.
 * ToolsMover::SetEntity must come first: it resolves the icon to its ToolsActive and stores the
 * pair in the shared CurrentSelectedTool, which the later drag calls read. A move shifts the tool
 * and raises a hit test in FounderBadEntity, which reports a met thing over the bus so that the
 * selected tool fights it. On release the tool waits out its fight, then glides back. Waiting
 * coroutines check IsDraggedNow, IsFightNow and IsMovingToPlace to learn whether their drag still
 * counts.
 */
#include "care/ToolsBase.h"

#include <stdexcept>
#include <string>

#include "care/BadOnFace.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

// A thing still in its list but already dying is not met again.
bool Meetable(const BadRef& ref) {
  IBadOnFace* bad = ref.Get();
  if (bad == nullptr) return false;
  // Only things derived from BadOnFace can report that they are dying; any other live
  // implementation counts as meetable.
  if (const auto* base = dynamic_cast<const BadOnFace*>(bad)) return !base->IsGone();
  return true;
}

}  // namespace

std::shared_ptr<engine::Sprite> KitSprite(const engine::SpriteAtlas* atlas, ChangeableSalonKitSprite name) {
  return atlas != nullptr ? atlas->GetSprite(SpriteName(name)) : nullptr;
}

void SpriteListField(engine::FieldVisitor& v, std::string_view name, std::vector<std::shared_ptr<engine::Sprite>>& list) {
  const std::optional<size_t> count = v.BeginList(name, list.size());
  // Without a count from the visitor the list stays untouched and EndList is not called.
  if (!count) return;
  list.resize(*count);
  for (size_t i = 0; i < list.size(); ++i) v.AssetField(engine::FieldVisitor::ElementName(i), list[i]);
  v.EndList();
}

// Numbering starts at 1 and the first gap ends it: with _1, _2 and _4 in the atlas, two frames are
// added. Frames already in the list are kept.
void AppendKitFrames(const engine::SpriteAtlas* atlas, ChangeableSalonKitSprite name,
                     std::vector<std::shared_ptr<engine::Sprite>>& frames) {
  if (atlas == nullptr) return;
  for (int i = 1;; ++i) {
    std::shared_ptr<engine::Sprite> frame = atlas->GetSprite(std::string(SpriteName(name)) + "_" + std::to_string(i));
    if (!frame) return;
    frames.push_back(std::move(frame));
  }
}

bool SetKitSpriteIfPresent(engine::SpriteRenderer* renderer, const engine::SpriteAtlas* atlas,
                           ChangeableSalonKitSprite name) {
  std::shared_ptr<engine::Sprite> sprite = KitSprite(atlas, name);
  // On a miss the renderer keeps the sprite it had.
  if (renderer == nullptr || !sprite) return false;
  renderer->sprite = std::move(sprite);
  return true;
}

// ---- ToolsActive

ToolsActive::ToolsActive(const ToolsActive& other)
    : EntityBehaviour(other), spriteRenderer(other.spriteRenderer), OffsetForPoint(other.OffsetForPoint) {}

void ToolsActive::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("OffsetForPoint", OffsetForPoint);
}

void ToolsActive::KillTwin() {
  MoveTwin.Kill();
  BounceSequence.Kill();
}

engine::Task<void> ToolsActive::Bounce() {
  return BaseBounce();
}

engine::Task<void> ToolsActive::BaseBounce() {
  // A second hop begun in mid-air would take the raised height as its base: started 1.2 units up,
  // it would leave the tool 1.2 units too high.
  if (BounceSequence.IsActive()) co_return;
  engine::Transform& t = transform();
  const float y = t.localPosition().y;
  auto get = [&t] { return t.localPosition().y; };
  auto set = [&t](float value) {
    engine::Vec3 p = t.localPosition();
    t.SetLocalPosition({p.x, value, p.z});
  };
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  sequence.Append(engine::Tweens::To(get, set, y + 2.0f, 0.5f)).Append(engine::Tweens::To(get, set, y, 0.5f));
  // The tween lambdas hold a reference to the transform, so the sequence is tied to the tool's
  // lifetime.
  sequence.SetLink(LifetimeToken());
  BounceSequence = sequence;
  co_await sequence.AwaitCompletion();
}

void ToolsActive::OnBeginDrag() {
  IsDraggedNow = true;
  IsMovingToPlace = false;
}

void ToolsActive::MoveTo(engine::Vec2 deviation) {
  if (!IsFightNow) {
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x + deviation.x, p.y + deviation.y, p.z});
    return;
  }
  // Moves made during a fight are not lost. Each waits by itself and adds its own delta
  // afterwards, so (1, 0) and (0, 2) together shift the tool by (1, 2).
  ApplyMoveAfterFight(this, deviation).Forget();
}

engine::Task<void> ToolsActive::ApplyMoveAfterFight(engine::Ref<ToolsActive> self, engine::Vec2 deviation) {
  // The predicate turns false when the tool is destroyed too, which ends the wait; hence the fresh
  // null check after it.
  auto fighting = [self] { return self && self->IsFightNow; };
  co_await engine::WaitWhile(fighting);
  ToolsActive* tool = self.Get();
  if (tool == nullptr) co_return;
  const engine::Vec3 p = tool->transform().position();
  tool->transform().SetPosition({p.x + deviation.x, p.y + deviation.y, p.z});
}

void ToolsActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  IsDraggedNow = false;
  // Raised before the glide exists, so taps on the icon are already ignored while the tool is
  // still finishing a fight.
  IsMovingToPlace = true;
  GlideBack(this, data, toolOnTable).Forget();
}

engine::Task<void> ToolsActive::GlideBack(engine::Ref<ToolsActive> self, ToolsMoverData data,
                                          engine::Ref<FaceCareToolOnTable> toolOnTable) {
  auto fighting = [self] { return self && self->IsFightNow; };
  co_await engine::WaitWhile(fighting);
  ToolsActive* tool = self.Get();
  FaceCareToolOnTable* icon = toolOnTable.Get();
  if (tool == nullptr) co_return;
  // Picked up again while it waited: the new drag owns the tool.
  if (!tool->IsMovingToPlace) co_return;
  engine::GameObject* point = icon != nullptr ? icon->PointToReturn.Get() : nullptr;
  if (point == nullptr) {
    // With no slot to return to, the flag must still drop, or taps would stay ignored and
    // HideWhenBack would go on waiting.
    tool->IsMovingToPlace = false;
    co_return;
  }
  const engine::Vec3 target = point->transform().position();
  engine::Transform& t = tool->transform();
  auto get = [&t] { return t.position(); };
  auto set = [&t](engine::Vec3 p) { t.SetPosition(p); };
  // Being speed based, the last argument is units per second, not a duration: 5 units at speed 10
  // take half a second.
  engine::TweenHandle glide = engine::Tweens::To(get, set, target, data.toolReturnSpeed);
  glide.SetSpeedBased().SetEase(engine::Ease::InQuad).SetLink(tool->LifetimeToken());
  // Only a finished glide tells the icon that its tool is back. The moving flag is cleared in the
  // kill callback instead, which also covers a glide stopped by KillTwin.
  glide.OnComplete([toolOnTable] {
    if (FaceCareToolOnTable* back = toolOnTable.Get()) back->OnEndDrag();
  });
  glide.OnKill([self] {
    if (ToolsActive* ended = self.Get()) ended->IsMovingToPlace = false;
  });
  tool->MoveTwin = glide;
}

void ToolsActive::SetSprite(const engine::SpriteAtlas* /*spriteAtlas*/) {}

// Puts the tool at its parent's origin, so a drag that interrupts a glide starts from there and
// not from mid-flight. Clearing the flag also makes a GlideBack still waiting for a fight give up.
void ToolsActive::OnSetEntity() {
  KillTwin();
  IsMovingToPlace = false;
  transform().SetLocalPosition({0, 0, 0});
}

engine::Vec2 ToolsActive::WorkingPoint() const {
  const engine::Vec3 p = transform().position();
  // A tool at (2, 3) with offset (0.5, -1) works at (2.5, 2).
  return {p.x + OffsetForPoint.x, p.y + OffsetForPoint.y};
}

// ---- ToolActiveAppearingOnDrag

void ToolActiveAppearingOnDrag::ShowPicture(bool shown) {
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetEnabled(shown);
}

void ToolActiveAppearingOnDrag::OnFirstEnable() {
  ShowPicture(false);
}

void ToolActiveAppearingOnDrag::OnBeginDrag() {
  ToolsActive::OnBeginDrag();
  AppearAfterBounce(this).Forget();
}

// Waits for a running hop to end before showing the picture, because Bounce may hide it as its
// last step. The drag flag is read again after the wait, so a tool released meanwhile is not shown
// by a stale call.
engine::Task<void> ToolActiveAppearingOnDrag::AppearAfterBounce(engine::Ref<ToolActiveAppearingOnDrag> self) {
  co_await engine::WaitForFixedUpdate();
  auto bouncing = [self] { return self && self->_isBounceNow; };
  co_await engine::WaitWhile(bouncing);
  if (ToolActiveAppearingOnDrag* tool = self.Get(); tool != nullptr && tool->IsDraggedNow)
    tool->ShowPicture(true);
}

void ToolActiveAppearingOnDrag::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  ToolsActive::OnEndDrag(data, toolOnTable);
  HideWhenBack(this).Forget();
}

// Relies on the base OnEndDrag having raised IsMovingToPlace already; otherwise the wait would end
// at once and hide the tool before its glide.
engine::Task<void> ToolActiveAppearingOnDrag::HideWhenBack(engine::Ref<ToolActiveAppearingOnDrag> self) {
  auto moving = [self] { return self && self->IsMovingToPlace; };
  co_await engine::NextFrame();
  co_await engine::WaitWhile(moving);
  // A tool picked up again during its glide stays visible for the new drag.
  if (ToolActiveAppearingOnDrag* tool = self.Get(); tool != nullptr && !tool->IsDraggedNow)
    tool->ShowPicture(false);
}

engine::Task<void> ToolActiveAppearingOnDrag::Bounce() {
  if (BounceSequence.IsActive()) co_return;
  engine::Ref<ToolActiveAppearingOnDrag> self(this);
  _isBounceNow = true;
  ShowPicture(true);
  co_await BaseBounce();
  if (ToolActiveAppearingOnDrag* tool = self.Get()) {
    // A drag may have begun during the hop, and then the picture must stay. The bounce flag falls
    // last, so AppearAfterBounce acts after this decision.
    if (!tool->IsDraggedNow) tool->ShowPicture(false);
    tool->_isBounceNow = false;
  }
}

// ---- FaceCareToolOnTable

void FaceCareToolOnTable::Reflect(engine::FieldVisitor& v) {
  v.Reference("toolOnTableRenderer", toolOnTableRenderer);
  v.Reference("ToolActive", ToolActive);
  v.Reference("PointToReturn", PointToReturn);
}

void FaceCareToolOnTable::OnPointerClick(engine::PointerEventData& eventData) {
  ToolsActive* tool = ToolActive.Get();
  // The tap that closes a drag is not a click, and a tool on its way home must not start a hop.
  if (eventData.dragging || tool == nullptr || tool->IsMovingToPlace) return;
  OnClick().Forget();
}

engine::Task<void> FaceCareToolOnTable::OnClick() {
  ToolsActive* tool = ToolActive.Get();
  if (tool == nullptr) return engine::Task<void>::Completed();
  return tool->Bounce();
}

void FaceCareToolOnTable::OnBeginDrag() {
  const BadType against = Against();
  // The list holder learns here which kind to look for, once per drag and before the first move.
  EventBus::RaiseEvent<ISomethingBadOnFaceList>(
      [against](ISomethingBadOnFaceList* list) { list->SetAgainst(against); });
}

bool FaceCareToolOnTable::IsBadOnFaceDestroyed(const BadList* list) const {
  return list != nullptr && list->empty();
}

// ---- ToolVanishingOnDrag

void ToolVanishingOnDrag::ShowIcon(bool shown) {
  if (engine::SpriteRenderer* r = toolOnTableRenderer.Get()) r->SetEnabled(shown);
}

void ToolVanishingOnDrag::OnBeginDrag() {
  FaceCareToolOnTable::OnBeginDrag();
  HideAfterBounce(this).Forget();
}

// With no hop running the icon disappears without a wait. During a hop it has to wait, since
// RunClick shows the icon again at the end and would undo an earlier hide.
engine::Task<void> ToolVanishingOnDrag::HideAfterBounce(engine::Ref<ToolVanishingOnDrag> self) {
  if (self && !self->_isBounceNow) {
    self->ShowIcon(false);
    co_return;
  }
  auto bouncing = [self] { return self && self->_isBounceNow; };
  co_await engine::WaitWhile(bouncing);
  if (ToolVanishingOnDrag* icon = self.Get()) icon->ShowIcon(false);
}

void ToolVanishingOnDrag::OnEndDrag() {
  ToolsActive* tool = ToolActive.Get();
  // If the tool has been picked up again, its icon stays hidden for the new drag.
  if (tool == nullptr || !tool->IsDraggedNow) ShowIcon(true);
}

engine::Task<void> ToolVanishingOnDrag::OnClick() {
  return RunClick(this);
}

engine::Task<void> ToolVanishingOnDrag::RunClick(engine::Ref<ToolVanishingOnDrag> self) {
  ToolVanishingOnDrag* icon = self.Get();
  // Taps during a hop are dropped, so one run alone hides and restores the icon.
  if (icon == nullptr || icon->_isBounceNow) co_return;
  icon->_isBounceNow = true;
  icon->ShowIcon(false);
  if (ToolsActive* tool = icon->ToolActive.Get()) {
    engine::Task<void> bounce = tool->Bounce();
    co_await bounce;
  }
  if (ToolVanishingOnDrag* after = self.Get()) {
    // No suspension lies between these two steps, so a waiting HideAfterBounce resumes after the
    // icon is back and hides it for good.
    after->_isBounceNow = false;
    after->ShowIcon(true);
  }
}

// ---- CurrentSelectedTool and ToolsMover

void CurrentSelectedTool::OnMeetSomethingBad(IBadOnFace* somethingBadOnFace) {
  ToolsActive* tool = lastTool_.Get();
  if (tool == nullptr || somethingBadOnFace == nullptr) return;
  // The tool receives just a position; which thing is being fought is kept by the
  // ICurrentSomethingBadOnFace holder, set before this call.
  tool->FightAgainst(somethingBadOnFace->Position());
}

void ToolsMover::SetEntity(EntityBehaviour* entity, EntityBehaviour*& toolWhenDragged) {
  // Cleared first so that each early return reports null, which ToolDragInput takes as a refusal
  // of the drag.
  toolWhenDragged = nullptr;
  auto* toolOnTable = dynamic_cast<FaceCareToolOnTable*>(entity);
  if (toolOnTable == nullptr) return;
  ToolsActive* tool = toolOnTable->ToolActive.Get();
  if (tool == nullptr) return;
  if (_currentTool.LastToolDragging().Get() == tool) tool->KillTwin();
  _currentTool.SetLastPickedToolOnTable(toolOnTable);
  _currentTool.SetLastToolDragging(tool);
  // Must run before the caller reads the tool's position, because the first drag delta is measured
  // from there.
  tool->OnSetEntity();
  toolWhenDragged = tool;
}

void ToolsMover::OnBeginDrag(engine::Vec3 /*position*/) {
  ToolsActive* tool = _currentTool.LastToolDragging().Get();
  FaceCareToolOnTable* icon = _currentTool.LastPickedToolOnTable().Get();
  if (tool != nullptr) tool->OnBeginDrag();
  if (icon != nullptr) icon->OnBeginDrag();
}

void ToolsMover::OnDrag(engine::Vec3 delta) {
  ToolsActive* tool = _currentTool.LastToolDragging().Get();
  if (tool == nullptr) return;
  // The test of a move uses the point reached before that move.
  const engine::Vec2 point = tool->WorkingPoint();
  // Taken before MoveTo as well, so box and point describe the same moment. A tool that supplies a
  // box is tested by it alone.
  const std::optional<engine::Bounds> beam = tool->HitBounds();
  tool->MoveTo({delta.x, delta.y});
  if (beam) {
    const engine::Bounds box = *beam;
    EventBus::RaiseEvent<IFounderBadEntity>([&box](IFounderBadEntity* finder) { finder->OnDrag(box); });
  } else {
    EventBus::RaiseEvent<IFounderBadEntity>([point](IFounderBadEntity* finder) { finder->OnDrag(point); });
  }
}

void ToolsMover::OnEndDrag(engine::Vec3 position) {
  ToolsActive* tool = _currentTool.LastToolDragging().Get();
  if (tool != nullptr) tool->OnEndDrag(_data, _currentTool.LastPickedToolOnTable().Get());
  const engine::Vec2 at{position.x, position.y};
  // The finder gets the finger's last point here, not the tool's working point, and is told even
  // if the tool is gone.
  EventBus::RaiseEvent<IFounderBadEntity>([at](IFounderBadEntity* finder) { finder->OnEndDrag(at); });
}

// ---- FounderBadEntity

FounderBadEntity::FounderBadEntity() {
  EventBus::Subscribe(this);
}
FounderBadEntity::~FounderBadEntity() {
  // The bus was given a raw pointer to this object, so it has to be withdrawn before the object
  // dies.
  EventBus::Unsubscribe(this);
}

// Needs both the type and the list set beforehand, and throws otherwise. At most one thing is met
// per move: where areas overlap, the earlier one in the list wins.
void FounderBadEntity::OnDrag(engine::Vec2 posCursor) {
  if (!_badOnFaceList || !AgainstType) throw std::logic_error("FounderBadEntity: no bad things to look for");
  // Ordinary kinds are fought once per visit, while these two groups are fought on every move over
  // them.
  const bool fightAgain = IsFightSecondTime(*AgainstType) || IsFightOnEndDrag(*AgainstType);
  // A copy: the fight started below may strike and remove things from the live list.
  const BadList candidates = *_badOnFaceList;
  BadRef met;
  for (const BadRef& bad : candidates) {
    if (Meetable(bad) && bad->InArea(posCursor)) {
      met = bad;
      break;
    }
  }
  if (met && (met.Get() != _lastAgainst.Get() || fightAgain)) {
    EventBus::RaiseEvent<ICurrentSomethingBadOnFace>(
        [&met](ICurrentSomethingBadOnFace* c) { c->SetCurrentBadOnFace(met); });
    if (IBadOnFace* bad = met.Get()) bad->OnInteract(posCursor);
    // Looked up again because OnInteract may have ended the thing.
    if (IBadOnFace* bad = met.Get()) {
      EventBus::RaiseEvent<ICurrentSelectedTool>(
          [bad](ICurrentSelectedTool* t) { t->OnMeetSomethingBad(bad); });
    }
  }
  // Becomes null over empty ground, which ends the visit. For an ordinary kind, moves over A, A,
  // nothing, A start a fight on the first and the fourth.
  _lastAgainst = met;
}

// Unlike the point test, this meets everything the box touches, calls no OnInteract and ignores
// _lastAgainst, so a thing is met again on each move while it stays inside.
void FounderBadEntity::OnDrag(const engine::Bounds& bounds) {
  if (!_badOnFaceList || !AgainstType) throw std::logic_error("FounderBadEntity: no bad things to look for");
  // A copy: the fights started below may strike and remove things from the live list.
  const BadList candidates = *_badOnFaceList;
  // A beam meets many things on one move: the holder and the tool are looked up once for all of them.
  std::vector<ICurrentSomethingBadOnFace*> holders;
  std::vector<ICurrentSelectedTool*> tools;
  bool looked = false;
  for (const BadRef& ref : candidates) {
    if (!Meetable(ref) || !ref->InArea(bounds)) continue;
    if (!looked) {
      looked = true;
      holders = EventBus::GetSubscribers<ICurrentSomethingBadOnFace>().ToList();
      tools = EventBus::GetSubscribers<ICurrentSelectedTool>().ToList();
    }
    for (ICurrentSomethingBadOnFace* holder : holders) {
      // Set right before the tools are called, so each fight finds its own target in the holder.
      if (holder != nullptr) holder->SetCurrentBadOnFace(ref);
    }
    IBadOnFace* bad = ref.Get();
    if (bad == nullptr) continue;
    for (ICurrentSelectedTool* tool : tools) {
      if (tool == nullptr) continue;
      // A fight that throws is logged and the loop goes on, so the other things under the beam are
      // still treated.
      try {
        tool->OnMeetSomethingBad(bad);
      } catch (const std::exception& e) {
        engine::PlatformLog::Error(std::string("FounderBadEntity: ") + e.what());
      }
    }
  }
}

void FounderBadEntity::OnEndDrag(engine::Vec2 posCursor) {
  // Kinds fought on release get one last point test while the list is still held. Checking type
  // and list first keeps a release without them from throwing.
  if (AgainstType && IsFightOnEndDrag(*AgainstType) && _badOnFaceList) OnDrag(posCursor);
  // After this, a move throws until SetFoundedEntities supplies a list for the next drag.
  _badOnFaceList.reset();
}

}  // namespace game
