/*
 * Tracks the front doll as an iterator into the ring, valid to read only while hasMain_ is true.
 * When another doll comes forward, depth, front node and title change first; then the ring may
 * rotate by one node and the x layout is told which doll moved. Lookup by name goes through the
 * list in added order, while stepping left or right goes through the ring. A tap ends either in a
 * pick sent to the handlers or in a glide requested over the bus.
 */
#include "menu/CreatedDollsController.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "menu/LoadedDoll.h"

namespace game {

int CreatedDollsController::AddDollChoosen(DollChoosenHandler handler) {
  // Ids only count up, so removing an old id cannot hit a newer handler.
  DollChoosen_.emplace_back(nextHandlerId_, std::move(handler));
  return nextHandlerId_++;
}

void CreatedDollsController::RemoveDollChoosen(int id) {
  std::erase_if(DollChoosen_, [id](const auto& entry) { return entry.first == id; });
}

void CreatedDollsController::InvokeDollChoosen(const std::string& name) {
  const auto handlers = DollChoosen_;  // a handler may remove itself
  for (const auto& [id, handler] : handlers) handler(name);
}

IDollInMainMenu* CreatedDollsController::GetDollByName(const std::string& dollName) const {
  for (IDollInMainMenu* doll : _createdDollsList.DollsInMainMenu()) {
    if (doll->uniqueName() == dollName) return doll;
  }
  return nullptr;
}

// A doll that is not in the ring, null included, leaves the carousel without a front doll; the
// iterator then keeps its old value and must not be read.
void CreatedDollsController::SetMainDoll(IDollInMainMenu* doll) {
  DollsRing& ring = _createdDollsList.DollsLinkedList();
  for (auto it = ring.begin(); it != ring.end(); ++it) {
    if (*it == doll) {
      _mainDollInMainMenuNode = it;
      hasMain_ = true;
      return;
    }
  }
  hasMain_ = false;
}

void CreatedDollsController::OnMainDollIndexChanged(IDollInMainMenu* doll, SidesEnum side) {
  IDollInMainMenu* old = MainDoll();
  // Returning when the doll is already in front keeps its z from being lowered a second time.
  if (doll == nullptr || (old != nullptr && old->InstanceId() == doll->InstanceId())) return;

  if (old != nullptr) {
    engine::Transform& oldTransform = TransformOf(*old);
    engine::Vec3 p = oldTransform.localPosition();
    // Only a doll standing at z -1 is moved back to 0. One made front by SetMainDoll alone was
    // never shifted and stays where it is.
    if (std::fabs(p.z + 1) < 0.001f) oldTransform.SetLocalPosition({p.x, p.y, p.z + 1});
  }
  engine::Transform& newTransform = TransformOf(*doll);
  engine::Vec3 p = newTransform.localPosition();
  newTransform.SetLocalPosition({p.x, p.y, p.z - 1});

  SetMainDoll(doll);
  IDollInMainMenu* front = MainDoll();
  if (front != nullptr) {
    EventBus::RaiseEvent<IDollNameTitle>([&](IDollNameTitle* t) { t->OnMainDollSwap(front->GetLocalizationName()); });
  }

  const int n = static_cast<int>(_createdDollsList.DollsLinkedList().size());
  const int localId = doll->LocalId();
  bool rotate = false;
  // With 7 dolls, a left move rotates the ring unless the new front has LocalId 5, and a right
  // move unless it has 1 or 2.
  if (side == SidesEnum::LeftSide) rotate = localId != n - 2;
  if (side == SidesEnum::RightSide) rotate = localId != 1 && localId != 2;
  if (rotate) SwapDollsInLinkedList(side);
}

void CreatedDollsController::SwapDollsInLinkedList(SidesEnum side) {
  DollsRing& ring = _createdDollsList.DollsLinkedList();
  if (ring.size() < 2) return;
  // The end doll that the moved one will stand beside. For A B C D, a left move gives D A B C with
  // reference A and moved D; a right move gives B C D A with reference D and moved A.
  IDollInMainMenu* reference = side == SidesEnum::LeftSide ? ring.front() : ring.back();
  // Moving the node itself keeps the front-node iterator valid wherever that doll ends up.
  if (side == SidesEnum::RightSide) {
    ring.splice(ring.end(), ring, ring.begin());
  } else {
    ring.splice(ring.begin(), ring, std::prev(ring.end()));
  }
  // Renumbering keeps LocalId equal to the ring position, which the rotation test and the tap
  // direction rely on.
  int id = 0;
  for (IDollInMainMenu* d : ring) d->SetLocalId(id++);

  auto referenceNode = ring.begin();
  while (*referenceNode != reference) ++referenceNode;
  DollsRing moved;
  if (side == SidesEnum::RightSide) {
    if (std::next(referenceNode) != ring.end()) moved.push_back(*std::next(referenceNode));
  } else if (referenceNode != ring.begin()) {
    moved.push_back(*std::prev(referenceNode));
  }
  EventBus::RaiseEvent<IPositionSwapperX>([&](IPositionSwapperX* p) { p->RecalculatePos(moved, side, reference); });
}

IDollInMainMenu* CreatedDollsController::FindNewMainDoll(int shift) const {
  const DollsRing& ring = _createdDollsList.DollsLinkedList();
  if (ring.empty() || !hasMain_) return nullptr;
  auto node = DollsRing::const_iterator(_mainDollInMainMenuNode);
  for (int i = 0; i < std::abs(shift); ++i) {
    if (shift > 0) {
      ++node;
      if (node == ring.end()) node = ring.begin();
    } else {
      // Stepping left from the first node goes through end() to the last one; end() itself is
      // never dereferenced.
      if (node == ring.begin()) node = ring.end();
      --node;
    }
  }
  return *node;
}

bool CreatedDollsController::TryOnClickMainDoll(IDollInMainMenu* doll) {
  IDollInMainMenu* front = MainDoll();
  if (doll == nullptr) return false;
  // A placeholder in front is not picked but glided to like a side doll. With the front at LocalId
  // 3, a tap on 5 glides right and a tap on 1 left; equal ids count as left.
  if (front == nullptr || front->InstanceId() != doll->InstanceId() || IsLoadingPlaceholder(doll)) {
    const SidesEnum side =
        front != nullptr && front->LocalId() < doll->LocalId() ? SidesEnum::RightSide : SidesEnum::LeftSide;
    EventBus::RaiseEvent<IMoveCoroutineController>([&](IMoveCoroutineController* m) { m->StartMoveCoroutine(doll, side); });
    return false;
  }
  // A local copy, so the handlers still get the name if one of them destroys the doll.
  const std::string name = doll->uniqueName();
  if (tracker_ != nullptr) tracker_->SendDollClick(name);
  InvokeDollChoosen(name);
  return true;
}

void CreatedDollsController::OnDollDownload(IDollInMainMenu* newDoll) {
  // The pointer is overwritten inside its node, so a front iterator on that node yields the new
  // doll without being reset.
  for (IDollInMainMenu*& slot : _createdDollsList.DollsLinkedList()) {
    if (slot->uniqueName() == newDoll->uniqueName()) {
      slot = newDoll;
      return;
    }
  }
  throw std::invalid_argument("OnDollDownload: no doll named " + newDoll->uniqueName() + " in the ring");
}

}  // namespace game
