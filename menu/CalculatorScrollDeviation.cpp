/*
 * Remembers where and when a drag began, then at its end asks the front-doll logic for a target
 * and the glide to move there. OnBeginningDragging has to run before OnDragEnded, which reads the
 * stored point and time.
 */
#include "menu/CalculatorScrollDeviation.h"

#include <cmath>

#include "engine/core/FrameLoop.h"

namespace game {
namespace {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 has the odd floor -1 and so
// gives 0.
double RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

double CalculatorScrollDeviation::Now() {
  engine::FrameLoop* loop = engine::FrameLoop::Current();
  return loop != nullptr ? loop->time().time : 0;
}

int CalculatorScrollDeviation::SwipeSteps(double shift, double elapsed, double allowableSeconds) {
  if (elapsed > allowableSeconds) return 0;
  return static_cast<int>(RoundHalfToEven(shift / kSwipeStepDistance));
}

SidesEnum CalculatorScrollDeviation::SwipeSide(double shift, double elapsed, double allowableSeconds, float targetX) {
  // A short or slow drag has no direction of its own, so the side is where the target lies.
  if (std::fabs(shift) < kSwipeDirectionThreshold || elapsed > allowableSeconds) {
    return targetX > 0 ? SidesEnum::RightSide : SidesEnum::LeftSide;
  }
  return shift > 0 ? SidesEnum::RightSide : SidesEnum::LeftSide;
}

void CalculatorScrollDeviation::OnBeginningDragging(engine::Vec2 startPos) {
  _draggingTime = Now();
  _startPos = startPos;
  EventBus::RaiseEvent<IMoveCoroutineController>([](IMoveCoroutineController* m) { m->StopMoveCoroutine(); });
}

void CalculatorScrollDeviation::OnDragEnded(engine::Vec2 posEnd) {
  const double elapsed = Now() - _draggingTime;
  // From here the field holds the drag's length, until the next beginning stores a start time
  // again.
  _draggingTime = elapsed;
  // Moving the finger left gives a positive shift: from x 10 to 4 is 6, two dolls to the right.
  const double shift = static_cast<double>(_startPos.x) - posEnd.x;
  const int steps = SwipeSteps(shift, elapsed, _data.AllowableCountSecond);
  IDollInMainMenu* target = nullptr;
  // Zero steps return the front doll itself, which then glides back to the centre.
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* c) { target = c->FindNewMainDoll(steps); });
  if (target == nullptr) return;
  const SidesEnum side = SwipeSide(shift, elapsed, _data.AllowableCountSecond, TransformOf(*target).position().x);
  EventBus::RaiseEvent<IMoveCoroutineController>([&](IMoveCoroutineController* m) { m->StartMoveCoroutine(target, side); });
}

}  // namespace game
