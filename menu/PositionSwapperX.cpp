/*
 * Keeps the dolls in a row by writing only their x and leaving y and z as they are. New dolls
 * extend the row to the right, drags and the initial shift move the whole list, and a
 * recalculation rebuilds a run of dolls from one anchor. The dolls' transforms hold the layout, so
 * each operation starts from the current positions.
 */
#include "menu/PositionSwapperX.h"

#include <cmath>

namespace game {
namespace {

void SetX(IDollInMainMenu& doll, float x) {
  engine::Transform& t = TransformOf(doll);
  engine::Vec3 p = t.position();
  t.SetPosition({x, p.y, p.z});
}

}  // namespace

void PositionSwapperX::OnDollCreated(IDollInMainMenu* doll) {
  // With a spacing of 5 the dolls land at -5, 0, 5 and so on, which puts the second one in the
  // centre.
  const float x = _nextPos.value_or(-_data.DistanceBetween);
  SetX(*doll, x);
  _nextPos = x + _data.DistanceBetween;
}

void PositionSwapperX::OnDragged(engine::Vec3 delta) {
  const auto& dolls = _dollsList.DollsInMainMenu();
  if (dolls.empty()) return;
  IDollInMainMenu* nearest = dolls.front();
  float nearestDistance = std::fabs(TransformOf(*nearest).position().x + delta.x);
  for (IDollInMainMenu* doll : dolls) {
    const float x = TransformOf(*doll).position().x + delta.x;
    SetX(*doll, x);
    doll->EnableDisableAnim();
    EventBus::RaiseEvent<IDollScaleSwapper>([&](IDollScaleSwapper* s) { s->OnMoveDoll(doll, false); });
    // The strict comparison keeps the earlier doll in the list when two are equally near.
    if (std::fabs(x) < nearestDistance) {
      nearest = doll;
      nearestDistance = std::fabs(x);
    }
  }
  const SidesEnum side = delta.x > 0 ? SidesEnum::LeftSide : SidesEnum::RightSide;
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* c) { c->OnMainDollIndexChanged(nearest, side); });
}

void PositionSwapperX::RecalculatePos(const DollsRing& dolls, SidesEnum side, IDollInMainMenu* startDoll) {
  // Each placed doll becomes the anchor of the next: from x = 10 with spacing 5, LeftSide gives 5,
  // 0, -5.
  IDollInMainMenu* previous = startDoll;
  for (IDollInMainMenu* doll : dolls) {
    const float previousX = TransformOf(*previous).position().x;
    SetX(*doll, side == SidesEnum::LeftSide ? previousX - _data.DistanceBetween : previousX + _data.DistanceBetween);
    previous = doll;
  }
}

void PositionSwapperX::ShiftUpToInitialDoll(int index) {
  const auto& dolls = _dollsList.DollsInMainMenu();
  if (index < 0 || index >= static_cast<int>(dolls.size())) return;
  // Read once before the loop, because the loop moves the indexed doll too.
  const float shift = -TransformOf(*dolls[index]).localPosition().x;
  for (IDollInMainMenu* doll : dolls) {
    SetX(*doll, TransformOf(*doll).position().x + shift);
    EventBus::RaiseEvent<IDollScaleSwapper>([&](IDollScaleSwapper* s) { s->OnMoveDoll(doll, true); });
  }
}

}  // namespace game
