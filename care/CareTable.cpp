/*
 * Builds the tool table from slot templates and slides it page by page. The controller has the
 * creator copy the templates, then files the copies in one flat list of page number and slot,
 * which placing, sliding and the clear check all walk. The list holds references, so a slot that
 * has gone is passed over. Creating appends to that list, so an earlier set stays in it until
 * DestroyObjects is called. Slides run as coroutines that may outlast the list and watch a shared
 * flag for its end.
 */
#include "care/CareTable.h"

#include <algorithm>

#include "engine/async/FrameWait.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace game {

void SlotOnTable::Reflect(engine::FieldVisitor& v) {
  v.Reference("setOfTools.toolOnTable", setOfTools.toolOnTable);
  v.Reference("setOfTools.toolActive", setOfTools.toolActive);
  v.Reference("pointToReturn", pointToReturn);
}

void SlotOnTable::SetSprites(const engine::SpriteAtlas* atlas) {
  if (FaceCareToolOnTable* icon = setOfTools.toolOnTable.Get()) icon->SetSprite(atlas);
  if (ToolsActive* tool = setOfTools.toolActive.Get()) tool->SetSprite(atlas);
}

void CreamSlot::Reflect(engine::FieldVisitor& v) {
  SlotOnTable::Reflect(v);
  v.Reference("creamCup", creamCup);
}

void CreamSlot::SetSprites(const engine::SpriteAtlas* atlas) {
  SlotOnTable::SetSprites(atlas);
  SetKitSpriteIfPresent(creamCup.Get(), atlas, ChangeableSalonKitSprite::cream_lid);
}

void OilSlot::Reflect(engine::FieldVisitor& v) {
  SlotOnTable::Reflect(v);
  v.Reference("oilCup", oilCup);
}

void OilSlot::SetSprites(const engine::SpriteAtlas* atlas) {
  SlotOnTable::SetSprites(atlas);
  SetKitSpriteIfPresent(oilCup.Get(), atlas, ChangeableSalonKitSprite::oil_lid);
}

// ---- CreatedSlotsList

void CreatedSlotsList::AddSlots(int index, const std::vector<SlotOnTable*>& slots) {
  for (SlotOnTable* slot : slots) _slots.emplace_back(index, slot);
}

// Each entry leaves the list before its slot is destroyed, so anything the destruction sets off no
// longer finds it there.
void CreatedSlotsList::RemoveSlots() {
  while (!_slots.empty()) {
    engine::Ref<SlotOnTable> slot = _slots.front().second;
    _slots.erase(_slots.begin());
    if (SlotOnTable* s = slot.Get()) s->gameObject().scene().Destroy(s->gameObject());
  }
}

// The shift is added to where a slot stands now, so this counts on slots still at their created
// position. With index 0, page 0 stays and page 2 moves 40 units right.
void CreatedSlotsList::SetActiveSlots(int index) {
  _currentScreen = index;
  for (auto& [page, ref] : _slots) {
    if (SlotOnTable* slot = ref.Get()) {
      engine::Vec3 p = slot->transform().localPosition();
      p.x += static_cast<float>(page - index) * kTablePageWidth;
      slot->transform().SetLocalPosition(p);
    }
  }
  NotifyDoll();
}

void CreatedSlotsList::DisplaceSlotsLeft() {
  Displace(this, alive_, 1).Forget();
}
void CreatedSlotsList::DisplaceSlotsRight() {
  Displace(this, alive_, -1).Forget();
}

// Static, with its own hold on the alive flag, because the list may be destroyed during either
// wait; self may be touched only after the flag has been checked again.
engine::Task<void> CreatedSlotsList::Displace(CreatedSlotsList* self, std::shared_ptr<bool> alive, int step) {
  auto busy = [self, alive] { return *alive && self->_displaceNow; };
  co_await engine::WaitWhile(busy);
  if (!*alive) co_return;
  // The page number changes before the slide, so a clear check made during it already covers the
  // new page, while the doll hears of the change only when the slide is over.
  self->_currentScreen += step;
  self->_displaceNow = true;
  std::vector<engine::TweenHandle> moves;
  // A speed of zero or less would never reach the target, hence the floor of 1. At 40 units a
  // second a page of 20 takes half a second.
  const float speed = static_cast<float>(std::max(1, self->_data.displacementSpeed));
  for (auto& [page, ref] : self->_slots) {
    SlotOnTable* slot = ref.Get();
    if (slot == nullptr) continue;
    engine::Transform& t = slot->transform();
    // A step of 1 takes a slot from x 20 to 0, and a step of -1 takes it back.
    const float target = t.localPosition().x - static_cast<float>(step) * kTablePageWidth;
    engine::TweenHandle move = engine::Tweens::To([&t] { return t.localPosition().x; },
                                                  [&t](float x) {
                                                    engine::Vec3 p = t.localPosition();
                                                    t.SetLocalPosition({x, p.y, p.z});
                                                  },
                                                  target, speed);
    // The getter and setter hold a reference to the slot's transform, so the tween is tied to the
    // slot's lifetime.
    move.SetSpeedBased().SetLink(slot->LifetimeToken());
    moves.push_back(move);
  }
  // The moves were all created above and are awaited only here, so the slots slide together and
  // not in turn.
  for (engine::TweenHandle& move : moves) co_await move.AwaitCompletion();
  if (!*alive) co_return;
  self->_displaceNow = false;
  self->NotifyDoll();
}

// Asks for an open mouth when at least one slot on the current page needs it. A gone slot gives a
// null cast and does not count, and an empty page reports closed.
void CreatedSlotsList::NotifyDoll() {
  bool open = false;
  for (auto& [page, ref] : _slots) {
    if (page == _currentScreen && dynamic_cast<ISlotRequiringOpenMouth*>(ref.Get()) != nullptr) open = true;
  }
  EventBus::RaiseEvent<IDollSkinningCare>(
      [open](IDollSkinningCare* doll) { doll->OnActiveSlotsChanged(open); });
}

// Earlier pages are checked along with the current one. A kind without an entry in the map reaches
// the icon as a null list, and the icon decides what that means.
bool CreatedSlotsList::CheckAgainstOnCurrentScreen(const BadMap& badOnFace) {
  for (auto& [page, ref] : _slots) {
    if (page > _currentScreen) continue;
    SlotOnTable* slot = ref.Get();
    FaceCareToolOnTable* icon = slot != nullptr ? slot->setOfTools.toolOnTable.Get() : nullptr;
    if (icon == nullptr) continue;
    auto found = badOnFace.find(icon->Against());
    const BadList* list = found != badOnFace.end() ? found->second.get() : nullptr;
    if (!icon->IsBadOnFaceDestroyed(list)) return false;
  }
  return true;
}

// ---- ToolsCreator and ToolsController

void ToolsCreator::InitData(std::vector<std::vector<engine::Ref<SlotOnTable>>> setOfSlots,
                            engine::Transform* parent, std::shared_ptr<engine::SpriteAtlas> spriteAtlas) {
  _setOfSlots = std::move(setOfSlots);
  _parent = parent;
  _toolsSpriteAtlas = std::move(spriteAtlas);
}

std::vector<std::vector<SlotOnTable*>> ToolsCreator::CreateTools() {
  std::vector<std::vector<SlotOnTable*>> created;
  engine::Scene* scene = engine::Scene::Current();
  for (const auto& page : _setOfSlots) {
    // A page gets its entry even when its templates are missing, because CreateObjects uses the
    // position in this list as the page number.
    std::vector<SlotOnTable*>& out = created.emplace_back();
    for (const engine::Ref<SlotOnTable>& templ : page) {
      SlotOnTable* source = templ.Get();
      if (source == nullptr || scene == nullptr) continue;
      // The slot template carries its icon and tool inside it: the copy's references point at its own.
      SlotOnTable& slot = scene->Instantiate(*source, _parent);
      FaceCareToolOnTable* icon = slot.setOfTools.toolOnTable.Get();
      ToolsActive* tool = slot.setOfTools.toolActive.Get();
      if (icon != nullptr) {
        // Tool and return point are taken from the copy, so the icon drives the tool created with
        // it and not the template's.
        icon->ToolActive = tool;
        icon->PointToReturn = slot.pointToReturn;
      }
      slot.SetSprites(_toolsSpriteAtlas.get());
      out.push_back(&slot);
    }
  }
  return created;
}

// The mover is given the selected tool by reference. Members are built in declaration order and
// destroyed in reverse, so that tool must stay declared before the mover.
ToolsController::ToolsController(ToolsMoverData moverData, CreatedSlotsListData slotsData)
    : _toolsCreator(std::make_unique<ToolsCreator>()),
      _currentSelectedTool(std::make_unique<CurrentSelectedTool>()),
      _createdSlotsList(std::make_unique<game::CreatedSlotsList>(slotsData)),
      _toolsMover(std::make_unique<ToolsMover>(moverData, *_currentSelectedTool)) {}

void ToolsController::CreateObjects(std::vector<std::vector<engine::Ref<SlotOnTable>>> setOfTools,
                                    std::shared_ptr<engine::SpriteAtlas> spriteAtlas,
                                    engine::Transform* parent) {
  _toolsCreator->InitData(std::move(setOfTools), parent, std::move(spriteAtlas));
  std::vector<std::vector<SlotOnTable*>> created = _toolsCreator->CreateTools();
  // Puts the table back on page 0 before the new slots are filed.
  _createdSlotsList->OnMainMenuClick();
  for (size_t i = 0; i < created.size(); ++i) _createdSlotsList->AddSlots(static_cast<int>(i), created[i]);
}

void ToolsController::DestroyObjects() {
  _createdSlotsList->RemoveSlots();
}

void ToolsController::SubscribeComponent() {
  EventBus::Subscribe(_currentSelectedTool.get());
  EventBus::Subscribe(_toolsMover.get());
  EventBus::Subscribe(_createdSlotsList.get());
}

void ToolsController::UnsubscribeComponent() {
  EventBus::Unsubscribe(_currentSelectedTool.get());
  EventBus::Unsubscribe(_toolsMover.get());
  EventBus::Unsubscribe(_createdSlotsList.get());
}

}  // namespace game
