/*
 * Runs the treatment of the dark circles, from the drop of a patch or slice to the removal of the
 * circles. BadCircle finds the two eye points and keeps the list of free sides that InArea tests.
 * On a drop a tool's FightAgainst makes a piece, lets it find its eye through FindParent, and
 * remembers it. The second piece starts HealPieces, which fades the circles and schedules the fall
 * of both pieces with the same time. Each drop spans two frames: OnEndDrag clears _draggingNow,
 * FightAgainst may then set _onPos, and EndDrag reads it one frame later.
 */
#include "care/EyeCircleTools.h"

#include <algorithm>

#include "care/CreamTools.h"
#include "care/MaskTools.h"
#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// Looked up at each use, because the circles subscribe in OnEnable and leave in OnDisable; null
// when none is subscribed.
IBadCircle* Circles() { return EventBus::GetSubscribers<IBadCircle>().FirstOrDefault(); }

bool Has(const std::vector<SidesEnum>& sides, SidesEnum side) {
  return std::find(sides.begin(), sides.end(), side) != sides.end();
}

engine::Vec2 WorldOf(ISomethingBadOnFacePointWithSide& point) {
  const engine::Vec3 p = point.PointTransform().position();
  return {p.x, p.y};
}

}  // namespace

// ---- the dark circles

BadCircle::BadCircle(const BadCircle& other) : IGlobalSubscriber(other), ComponentT(other), IBadCircle(other) {}

void BadCircle::Awake() {
  BadOnFace::Awake();
  IBadAreasAndPointsList* registry = EventBus::GetSubscribers<IBadAreasAndPointsList>().FirstOrDefault();
  // A missing registry gives an empty list, so the count test below also protects the registry
  // call at the end.
  const SidePointList points =
      registry != nullptr ? registry->PointsWithSide(SpawnMarker::PointOfTreatmentWithCucumbersOrPatches) : SidePointList{};
  if (points.size() != 2) {
    // A content error: the circles stay in the list, but no eye can be met.
    DebugLog::LogError("BadCircle: the doll has " + std::to_string(points.size()) + " eye points instead of two");
    return;
  }
  for (const auto& p : points) {
    if (!p) continue;
    // The first point of each side wins. Two left points would leave rightPoint_ empty and end in
    // the error below.
    if (!leftPoint_ && p->Side() == SidesEnum::LeftSide) leftPoint_ = p;
    if (!rightPoint_ && p->Side() == SidesEnum::RightSide) rightPoint_ = p;
  }
  if (!leftPoint_ || !rightPoint_) {
    DebugLog::LogError("BadCircle: the doll's eye points are not one left and one right");
    return;
  }
  const engine::Vec2 l = WorldOf(*leftPoint_), r = WorldOf(*rightPoint_);
  // boxAreaSize is a half extent: an eye at (2, 1) with size (0.5, 0.3) gets a box from (1.5, 0.7)
  // to (2.5, 1.3). The boxes are world positions taken once here and do not follow later movement
  // of the points.
  leftMin_ = {l.x - boxAreaSize.x, l.y - boxAreaSize.y};
  leftMax_ = {l.x + boxAreaSize.x, l.y + boxAreaSize.y};
  rightMin_ = {r.x - boxAreaSize.x, r.y - boxAreaSize.y};
  rightMax_ = {r.x + boxAreaSize.x, r.y + boxAreaSize.y};
  // Set only after both boxes are filled; every early return above leaves it false, and InArea
  // then rejects all points.
  hasEyes_ = true;
  registry->OnCreateInPointWithSideBadOnFace(SpawnMarker::PointOfTreatmentWithCucumbersOrPatches);
}

bool BadCircle::InArea(engine::Vec2 p) const {
  if (!hasEyes_) return false;
  auto inside = [p](engine::Vec2 mn, engine::Vec2 mx) { return mn.x <= p.x && p.x <= mx.x && mn.y <= p.y && p.y <= mx.y; };
  // A side taken from freeSides_ stops matching at once, even though its box stays.
  return (Has(freeSides_, SidesEnum::LeftSide) && inside(leftMin_, leftMax_)) ||
         (Has(freeSides_, SidesEnum::RightSide) && inside(rightMin_, rightMax_));
}

void BadCircle::RemoveFromPointList(ISomethingBadOnFacePointWithSide* point) {
  if (point != nullptr) RemoveFromPointList(point->Side());
}

void BadCircle::RemoveFromPointList(SidesEnum side) { std::erase(freeSides_, side); }

void BadCircle::CustomBadCircle(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = std::move(sprite);
}

void BadCircle::SlowDestroy(float seconds) {
  // Started even when the circles are already marked destroyed, since the sides have their own
  // timer. The fade below is skipped in that case.
  RestoreFreeSides(this, seconds).Forget();
  if (_isDestroyedNow) return;
  FadeAndGo(this, seconds).Forget();
}

engine::Task<void> BadCircle::RestoreFreeSides(engine::Ref<BadCircle> self, float seconds) {
  co_await engine::Delay(seconds);
  BadCircle* circles = self.Get();
  if (circles == nullptr) co_return;
  for (SidesEnum side : {SidesEnum::LeftSide, SidesEnum::RightSide}) {
    // Adds only the missing sides, so overlapping restores cannot enter a side twice.
    if (!Has(circles->freeSides_, side)) circles->freeSides_.push_back(side);
  }
}

engine::Task<void> BadCircle::FadeAndGo(engine::Ref<BadCircle> self, float seconds) {
  engine::SpriteRenderer* picture = self->spriteRenderer.Get();
  if (picture != nullptr) {
    engine::Ref<engine::SpriteRenderer> ref(picture);
    engine::TweenHandle fade = engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                                                  [ref](float a) {
                                                    if (engine::SpriteRenderer* r = ref.Get()) r->color.a = a;
                                                  },
                                                  0.0f, seconds);
    fade.SetLink(self->LifetimeToken());
    co_await fade.AwaitCompletion();
  } else {
    // With no picture to fade, the circles still last the same time, in step with the laid pieces.
    co_await engine::Delay(seconds);
  }
  BadCircle* circles = self.Get();
  // _isDestroyedNow is set only after the fade, so two calls of SlowDestroy may both be waiting.
  // The first to arrive here destroys the circles and the other stops.
  if (circles == nullptr || circles->_isDestroyedNow) co_return;
  circles->_isDestroyedNow = true;
  circles->DestroySelf();
}

// ---- laid pieces

void HealingBadCircle::Reflect(engine::FieldVisitor& v) {
  v.Reference("spriteRenderer", spriteRenderer);
  v.Field("speedReturn", speedReturn);
  v.Field("distanceFall", distanceFall);
  v.Field("speedFall", speedFall);
}

void HealingBadCircle::AttachTo(ISomethingBadOnFacePointWithSide& point) {
  // The parent must be set before the glide starts, because the glide runs to zero in the parent's
  // local space.
  transform().SetParent(&point.PointTransform(), true);
  MoveToZeroPos();
}

void HealingBadCircle::FindParent() {
  IBadCircle* circles = Circles();
  ISomethingBadOnFacePointWithSide* left = circles != nullptr ? circles->LeftPoint() : nullptr;
  ISomethingBadOnFacePointWithSide* right = circles != nullptr ? circles->RightPoint() : nullptr;
  if (left == nullptr || right == nullptr) {
    DebugLog::LogError("HealingBadCircle: no eye points to lay the piece on");
    return;
  }
  const engine::Vec3 at = transform().position();
  const engine::Vec2 l = WorldOf(*left), r = WorldOf(*right);
  // Plain distance in x and y: a piece at (1, 0) between eyes at (0, 0) and (4, 0) is 1 from the
  // left and 3 from the right, so it goes left.
  const float toLeft = std::hypot(at.x - l.x, at.y - l.y), toRight = std::hypot(at.x - r.x, at.y - r.y);
  ISomethingBadOnFacePointWithSide& point = toLeft < toRight ? *left : *right;
  transform().SetParent(&point.PointTransform(), true);
  // Taken before the glide ends, so a second slice cannot be accepted over the same eye meanwhile.
  circles->RemoveFromPointList(&point);
  MoveToZeroPos();
}

void HealingPatches::FindParent() {
  IBadCircle* circles = Circles();
  ISomethingBadOnFacePointWithSide* left = circles != nullptr ? circles->LeftPoint() : nullptr;
  ISomethingBadOnFacePointWithSide* right = circles != nullptr ? circles->RightPoint() : nullptr;
  if (left == nullptr || right == nullptr) {
    DebugLog::LogError("HealingPatches: no eye points to lay the patch on");
    return;
  }
  SidesEnum side = SidesEnum::LeftSide;
  ISomethingBadOnFacePointWithSide* point = left;
  // The caller fills sidesEnum beforehand. An empty list puts this patch on the left and becomes
  // {left}; a list of {left} puts it on the right and becomes {left, right}.
  if (Has(sidesEnum, SidesEnum::LeftSide)) {
    point = right;
    side = SidesEnum::RightSide;
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->flipX = true;
  }
  AttachTo(*point);
  sidesEnum.push_back(side);
  // The first patch takes no side from the free list, so the second is accepted over either eye
  // and still goes to the right one. Both sides are taken together here.
  if (sidesEnum.size() == 2) {
    for (SidesEnum s : sidesEnum) circles->RemoveFromPointList(s);
  }
}

void HealingBadCircle::MoveToZeroPos() { Glide(this).Forget(); }

engine::Task<void> HealingBadCircle::Glide(engine::Ref<HealingBadCircle> self) {
  engine::Transform& t = self->transform();
  // The lambdas hold the transform by reference, which is why the tween is linked to the piece's
  // lifetime below.
  engine::TweenHandle glide = engine::Tweens::To([&t] { return t.localPosition(); },
                                                 [&t](engine::Vec3 p) { t.SetLocalPosition(p); },
                                                 engine::Vec3{0, 0, 0}, self->speedReturn * 2);
  // The last tween argument is a speed, not a duration: the default speedReturn of 20 gives 40
  // units a second, so a farther drop glides longer.
  glide.SetSpeedBased().SetLink(self->LifetimeToken());
  co_await glide.AwaitCompletion();
  // The wait may end because the piece is gone, and then no sound is played.
  if (self) PlayCareSound(SoundName::patch);
}

void HealingBadCircle::HealAndFallAway(float time) { Heal(this, time).Forget(); }

engine::Task<void> HealingBadCircle::Heal(engine::Ref<HealingBadCircle> self, float time) {
  // The piece lies still for the healing time, while the circles fade under it.
  co_await engine::Delay(time);
  HealingBadCircle* piece = self.Get();
  if (piece == nullptr) co_return;
  engine::Transform& t = piece->transform();
  // distanceFall is the local y to reach, not an offset. With the defaults a piece at y 0 falls to
  // -5 at speed 5, which takes 1 s, the same as the fade and the delay before its removal. A
  // longer fall would be cut short by that delay.
  engine::TweenHandle fall = engine::Tweens::To([&t] { return t.localPosition().y; },
                                                [&t](float y) {
                                                  const engine::Vec3 p = t.localPosition();
                                                  t.SetLocalPosition({p.x, y, p.z});
                                                },
                                                piece->distanceFall, piece->speedFall);
  fall.SetSpeedBased().SetLink(piece->LifetimeToken());
  if (engine::SpriteRenderer* picture = piece->spriteRenderer.Get()) {
    engine::Ref<engine::SpriteRenderer> ref(picture);
    engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                       [ref](float a) {
                         if (engine::SpriteRenderer* r = ref.Get()) r->color.a = a;
                       },
                       0.0f, 1.0f)
        .SetLink(piece->LifetimeToken());
  }
  co_await engine::Delay(1.0);
  // The piece may have been destroyed or queued for it during the last second; this keeps it from
  // being destroyed twice.
  if (HealingBadCircle* gone = self.Get(); gone != nullptr && !gone->gameObject().destroyQueued()) {
    gone->gameObject().scene().Destroy(gone->gameObject());
  }
}

// ---- the tools

void PatchesOrCucumberActive::Reflect(engine::FieldVisitor& v) {
  ToolActiveAppearingOnDrag::Reflect(v);
  v.Reference("healingBadCircle", healingBadCircle);
  v.Field("timeHealing", timeHealing);
}

// Returns null without a template, or when the made object has no HealingBadCircle, so callers
// must test the result. The caller still has to attach the piece, which is made without a parent.
HealingBadCircle* PatchesOrCucumberActive::MakePiece(const std::shared_ptr<engine::Sprite>& picture) {
  const HealingBadCircle* source = healingBadCircle.Get();
  if (source == nullptr) {
    DebugLog::LogError("PatchesOrCucumberActive: no piece template");
    return nullptr;
  }
  engine::GameObject& made = gameObject().scene().Instantiate(source->gameObject(), nullptr);
  made.transform().SetPosition(transform().position());
  made.transform().SetEulerAngles({0, 0, 0});
  made.SetActive(true);
  auto* piece = made.GetComponent<HealingBadCircle>();
  // A null picture keeps the one the template came with.
  if (piece != nullptr && piece->spriteRenderer && picture) piece->spriteRenderer->sprite = picture;
  return piece;
}

void PatchesOrCucumberActive::PutBack() {
  ShowPicture(false);
  IsDraggedNow = false;
  IsMovingToPlace = false;
  transform().SetLocalPosition({0, 0, 0});
}

void PatchesOrCucumberActive::HealPieces(const std::vector<engine::Ref<HealingBadCircle>>& pieces, float time) {
  // Circles and pieces get the same time: with 2 s the circles fade from 0 to 2 s, and the pieces
  // fall from 2 to 3 s.
  EventBus::RaiseEvent<IBadCircle>([time](IBadCircle* circles) { circles->SlowDestroy(time); });
  for (const auto& piece : pieces) {
    if (HealingBadCircle* p = piece.Get()) p->HealAndFallAway(time);
  }
}

void PatchesActive::OnBeginDrag() {
  ToolActiveAppearingOnDrag::OnBeginDrag();
  // One patch already lies on the left eye, so the dragged picture is mirrored to match the right
  // one it will go to.
  if (_healingPatches.size() == 1) {
    if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->flipX = true;
  }
  _draggingNow = true;
}

void PatchesActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  // Must be cleared before the wait, because FightAgainst ignores calls while it is set.
  _draggingNow = false;
  // The drag data is passed by value and the table tool as a Ref, since both are used a frame
  // after this call has returned.
  EndDrag(this, data, toolOnTable).Forget();
}

engine::Task<void> PatchesActive::EndDrag(engine::Ref<PatchesActive> self, ToolsMoverData data,
                                          engine::Ref<FaceCareToolOnTable> toolOnTable) {
  // The finder's last test runs in between and may lay a patch.
  co_await engine::NextFrame();
  PatchesActive* tool = self.Get();
  if (tool == nullptr) co_return;
  if (tool->_onPos) {
    tool->PutBack();
    tool->_onPos = false;
    co_return;
  }
  // The qualified name calls the base version. A plain call would come back to this class's
  // OnEndDrag and start another wait.
  tool->ToolActiveAppearingOnDrag::OnEndDrag(data, toolOnTable.Get());
}

void PatchesActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  if (_draggingNow) return;
  // Set before the piece is made, so EndDrag puts the tool back at once even if no piece comes of
  // it.
  _onPos = true;
  auto* patch = dynamic_cast<HealingPatches*>(MakePiece(_healingPatchesSprite));
  if (patch == nullptr) return;
  // The list is rebuilt from the tool's own count, so the patch's choice of eye depends only on
  // how many were laid before it.
  patch->sidesEnum.clear();
  if (!_healingPatches.empty()) patch->sidesEnum.push_back(SidesEnum::LeftSide);
  patch->FindParent();
  _healingPatches.emplace_back(patch);
  if (_healingPatches.size() == 2) {
    HealPieces(_healingPatches, timeHealing);
    // Empties the list after the same time in which the circles free their sides again, so the
    // next patch counts as a first one.
    EmptyAfter(this, timeHealing).Forget();
  }
}

engine::Task<void> PatchesActive::EmptyAfter(engine::Ref<PatchesActive> self, float seconds) {
  co_await engine::Delay(seconds);
  if (PatchesActive* tool = self.Get()) tool->_healingPatches.clear();
}

void PatchesActive::SetSprite(const engine::SpriteAtlas* atlas) {
  // Without a kit sprite both the dragged picture and the picture for laid patches stay as they
  // are.
  if (std::shared_ptr<engine::Sprite> sprite = KitSprite(atlas, ChangeableSalonKitSprite::patch_active)) {
    if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sprite = sprite;
    _healingPatchesSprite = std::move(sprite);
  }
}

void CucumberActive::OnBeginDrag() {
  ToolActiveAppearingOnDrag::OnBeginDrag();
  CloseEyesDoll();
  _draggingNow = true;
}

void CucumberActive::OnEndDrag(const ToolsMoverData& data, FaceCareToolOnTable* toolOnTable) {
  _draggingNow = false;
  EndDrag(this, data, toolOnTable).Forget();
}

engine::Task<void> CucumberActive::EndDrag(engine::Ref<CucumberActive> self, ToolsMoverData data,
                                           engine::Ref<FaceCareToolOnTable> toolOnTable) {
  co_await engine::NextFrame();
  CucumberActive* tool = self.Get();
  if (tool == nullptr) co_return;
  if (tool->_onPos) {
    tool->PutBack();
    tool->_onPos = false;
    // The tool registers itself as a blocker so the eyes stay shut under a lying slice; a second
    // slice adds no second entry. If the pair has already healed by now, the flag prevents
    // blocking the eyes again after HealPair released them.
    if (!tool->_isBothCocumber) {
      IEyesOpeningBlocker* blocker = tool;
      EventBus::RaiseEvent<IDollSkinningCare>(
          [blocker](IDollSkinningCare* doll) { doll->OnBlockingObjectEyes(blocker, true); });
    }
  } else {
    tool->ToolActiveAppearingOnDrag::OnEndDrag(data, toolOnTable.Get());
    OpenEyes();
  }
  tool->_isBothCocumber = false;
}

void CucumberActive::FightAgainst(engine::Vec2 /*againstPos*/) {
  if (_draggingNow) return;
  _onPos = true;
  // Unlike a patch, a slice needs no preparation: its FindParent picks the nearer eye and takes
  // that side itself.
  HealingBadCircle* slice = MakePiece(_healingCucumberSprite);
  if (slice == nullptr) return;
  slice->FindParent();
  _healingCucumbers.emplace_back(slice);
  if (_healingCucumbers.size() == 2) {
    HealPieces(_healingCucumbers, timeHealing);
    HealPair(this, timeHealing).Forget();
  }
}

engine::Task<void> CucumberActive::HealPair(engine::Ref<CucumberActive> self, float seconds) {
  co_await engine::Delay(seconds);
  CucumberActive* tool = self.Get();
  if (tool == nullptr) co_return;
  // Set before the release, for an EndDrag that may still be waiting; that EndDrag reads the flag
  // and then resets it.
  tool->_isBothCocumber = true;
  IEyesOpeningBlocker* blocker = tool;
  // One release is enough for both slices, because they were blocked under the same pointer, this
  // tool.
  EventBus::RaiseEvent<IDollSkinningCare>(
      [blocker](IDollSkinningCare* doll) { doll->OnBlockingObjectEyes(blocker, false); });
  OpenEyes();
  tool->_healingCucumbers.clear();
}

void CucumberActive::SetSprite(const engine::SpriteAtlas* atlas) {
  if (std::shared_ptr<engine::Sprite> sprite = KitSprite(atlas, ChangeableSalonKitSprite::cucumber_active)) {
    if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->sprite = sprite;
    _healingCucumberSprite = std::move(sprite);
  }
}

void PatchesOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  // The table icon uses the patch entry, while the dragged tool and the laid patches share
  // patch_active.
  SetKitSpriteIfPresent(toolOnTableRenderer.Get(), atlas, ChangeableSalonKitSprite::patch);
}

void CucumberOnTable::SetSprite(const engine::SpriteAtlas* atlas) {
  if (engine::SpriteRenderer* icon = toolOnTableRenderer.Get()) icon->sprite = KitSprite(atlas, ChangeableSalonKitSprite::cucumber);
}

}  // namespace game
