/*
 * Appends dolls to the vector and the ring together, and exchanges a doll for a spawned one across
 * an asynchronous load. Both containers hold raw pointers, so after the wait the target is
 * checked, and if need be looked up again, before either is written. The new doll takes over the
 * name, LocalId, sibling index and position; the old object is destroyed last because its
 * transform is read on the way.
 */
#include "menu/CreatedDollsList.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "foundation/helpers/DebugLog.h"
#include "menu/DollInMainMenu.h"
#include "menu/LoadedDoll.h"

namespace game {

void CreatedDollsList::AddCreatedDollElement(IDollInMainMenu* doll) {
  doll->SetLocalId(_index);
  const bool first = _index == 0;
  _index += 1;
  DollsInMainMenu_.push_back(doll);
  DollsLinkedList_.push_back(doll);
  // SetMainDoll searches the ring, so the doll has to be appended first. The controller must have
  // been given through SetData before the first doll is added, or no front doll is set here.
  if (first && _createdDollsController != nullptr) _createdDollsController->SetMainDoll(doll);
}

engine::Task<void> CreatedDollsList::ReplaceDoll(std::string uniqueName, IDollScaleSwapper* scaleSwapper,
                                                 engine::CancellationToken token) {
  int found = -1;
  // Searching from the back finds the last doll added under a shared name, whereas GetDollByName
  // returns the first.
  for (int i = static_cast<int>(DollsInMainMenu_.size()) - 1; i >= 0; --i) {
    if (DollsInMainMenu_[i]->uniqueName() == uniqueName) {
      found = i;
      break;
    }
  }
  if (found < 0) co_return;
  if (loader_ == nullptr) {
    DebugLog::LogError("ReplaceDoll " + uniqueName + ": no doll loader");
    co_return;
  }
  // The old doll may be replaced or destroyed while the new one loads: hold it by handle.
  engine::Ref<IDollInMainMenu> old(DollsInMainMenu_[found]);
  engine::Transform* parent = TransformOf(*old).parent();
  engine::Ref<DollInMainMenu> spawned = co_await loader_->SpawnDollToMainMenu(uniqueName, parent);
  DollInMainMenu* fresh = spawned.Get();
  // Without a spawned doll the old one simply stays in place.
  if (fresh == nullptr) co_return;
  // Cancellation is looked at only after the load, so the spawned doll already exists and has to
  // be removed; the list and ring are still untouched.
  if (token.IsCancellationRequested()) {
    fresh->gameObject().scene().DestroyImmediate(fresh->gameObject());
    co_return;
  }
  IDollInMainMenu* previous = old.Get();
  // The saved index counts only if it is in range and its slot still holds the same living doll.
  if (previous == nullptr || found >= static_cast<int>(DollsInMainMenu_.size()) ||
      DollsInMainMenu_[found] != previous) {
    // Someone else replaced that doll meanwhile: look for it again by name.
    found = -1;
    for (int i = static_cast<int>(DollsInMainMenu_.size()) - 1; i >= 0; --i) {
      if (DollsInMainMenu_[i]->uniqueName() == uniqueName) {
        found = i;
        break;
      }
    }
    // No doll has the name any more, so the new one has no place to take.
    if (found < 0) {
      engine::Destroy(fresh->gameObject());
      co_return;
    }
    previous = DollsInMainMenu_[found];
  }

  fresh->gameObject().SetName(fresh->gameObject().name() + "-replaced");
  fresh->SetUniqueName(uniqueName);
  // Taking the old LocalId keeps the numbering in step with the ring, as the node itself does not
  // move.
  fresh->SetLocalId(previous->LocalId());
  fresh->EnableDisableAnim();

  DollsInMainMenu_[found] = fresh;
  bool placed = false;
  int steps = 0;
  for (auto it = DollsLinkedList_.rbegin(); it != DollsLinkedList_.rend() && steps < static_cast<int>(DollsLinkedList_.size());
       ++it, ++steps) {
    if ((*it)->uniqueName() == uniqueName) {
      *it = fresh;
      placed = true;
      break;
    }
  }
  if (!placed) throw std::invalid_argument("ReplaceDoll: " + uniqueName + " is not in the ring");

  engine::Transform& oldTransform = TransformOf(*previous);
  engine::Transform& newTransform = fresh->transform();
  newTransform.SetSiblingIndex(oldTransform.GetSiblingIndex());
  newTransform.SetLocalPosition(oldTransform.localPosition());

  if (_createdDollsController != nullptr) {
    IDollInMainMenu* front = _createdDollsController->MainDoll();
    // If the replaced doll was in front, its node already holds the new one, so the names match
    // and the title is refreshed. With no front doll at all, the new one becomes it.
    if (front == nullptr || front->uniqueName() == uniqueName) {
      _createdDollsController->SetMainDoll(fresh);
      // Inside the raise: a doll without a name for the language fails there, is logged, and the
      // title keeps its text.
      EventBus::RaiseEvent<IDollNameTitle>([&](IDollNameTitle* t) { t->OnMainDollSwap(fresh->GetLocalizationName()); });
    }
  }
  // Scales at once, without the one-frame wait of a first start.
  if (scaleSwapper != nullptr) scaleSwapper->OnMoveDoll(fresh, false);
  // The cast gives null for an ordinary doll, which needs no stopping.
  if (auto* placeholder = dynamic_cast<LoadedDoll*>(previous)) placeholder->StopRotateAndHide();
  engine::Destroy(oldTransform.gameObject());
}

}  // namespace game
