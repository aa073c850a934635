/*
 * Glides the carousel until a chosen doll stands at x = 0, either as the start roll or towards a
 * given doll. It moves no doll itself: each fixed tick it raises an OnDragged offset on the bus,
 * the same call a finger drag makes, and then reads the target's position again. One glide runs at
 * a time, and _isStartNow tells whether one is under way. Init must supply the speeds and spacing
 * first.
 */
#include "menu/MoveMoveCoroutineController.h"

#include <algorithm>
#include <cmath>

#include "engine/async/FrameWait.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Random.h"

namespace game {

void MoveMoveCoroutineController::Init(const MoveCoroutineControllerData& data, const MainMenuSettings& layout) {
  _data = data;
  // After the copy, because the record's own spacing is only a placeholder. With a spacing of 0
  // there is no slowing zone and SpeedAt returns the top speed throughout.
  _data.TakeLayout(layout);
}

// Linear braking inside the tolerance: with speeds 10 and 3, half the tolerance away gives 3 + 7 *
// 0.5 = 6.5, and anything beyond it gives 10.
float MoveMoveCoroutineController::SpeedAt(float distance, float tolerance, float maxSpeed, float minSpeed) {
  const float share = tolerance > 0 ? std::clamp(distance / tolerance, 0.0f, 1.0f) : 1.0f;
  return minSpeed + (maxSpeed - minSpeed) * share;
}

// A click only redirects a glide already running; otherwise false leaves the click unhandled here.
bool MoveMoveCoroutineController::OnClickOnDoll(IDollInMainMenu* doll) {
  if (!_isStartNow || doll == nullptr) return false;
  StartMoveCoroutine(doll, TransformOf(*doll).position().x > 0 ? SidesEnum::RightSide : SidesEnum::LeftSide);
  return true;
}

void MoveMoveCoroutineController::StartMoveCoroutine(IDollInMainMenu* doll, SidesEnum side) {
  StartGlide(doll, side, _data.MaxSpeed, _data.MinSpeed);
}

void MoveMoveCoroutineController::StopMoveCoroutine() {
  // Cleared here because a cancelled glide skips its own reset.
  _isStartNow = false;
  if (_moveCoroutine) {
    // Moved out first: cancelling resumes the old glide at once, and it must find nothing to touch.
    std::unique_ptr<engine::CancellationTokenSource> running = std::move(_moveCoroutine);
    running->Cancel();
  }
}

void MoveMoveCoroutineController::StartMoveOnStartGame() {
  StopMoveCoroutine();
  ICreatedDollsController* ring = EventBus::GetSubscribers<ICreatedDollsController>().FirstOrDefault();
  if (ring == nullptr) return;
  IDollInMainMenu* target = nullptr;
  if (!_rollDoll.empty()) {
    // Looks for the wanted doll among the shifts the random roll could pick, 10 to 15 by default;
    // if it is not there, the roll falls back to a random shift.
    for (int i = _data.RandomRangeMin; i < _data.RandomRangeMax; ++i) {
      IDollInMainMenu* candidate = ring->FindNewMainDoll(i);
      if (candidate != nullptr && candidate->uniqueName() == _rollDoll) {
        target = candidate;
        break;
      }
    }
  }
  if (target == nullptr) {
    const int shift = random_ ? random_(_data.RandomRangeMin, _data.RandomRangeMax)
                              : engine::Random::Range(_data.RandomRangeMin, _data.RandomRangeMax);
    target = ring->FindNewMainDoll(shift);
  }
  if (target == nullptr) return;
  StartGlide(target, SidesEnum::RightSide, _data.FirstLaunchMaxSpeed, _data.MinSpeed);
}

void MoveMoveCoroutineController::StartGlide(IDollInMainMenu* doll, SidesEnum side, float maxSpeed, float minSpeed) {
  StopMoveCoroutine();
  if (doll == nullptr) return;
  _moveCoroutine = std::make_unique<engine::CancellationTokenSource>();
  MoveCoroutine(this, engine::Ref<IDollInMainMenu>(doll), side, maxSpeed, minSpeed, _moveCoroutine->Token()).Forget();
}

engine::Task<void> MoveMoveCoroutineController::MoveCoroutine(MoveMoveCoroutineController* self,
                                                              engine::Ref<IDollInMainMenu> target, SidesEnum side,
                                                              float maxSpeed, float minSpeed,
                                                              engine::CancellationToken token) {
  // `self` is touched only while the token is live: stopping, a new glide and the component's
  // destruction all cancel it first.
  self->_isStartNow = true;
  const float tolerance = self->_data.distanceBetweenDolls * kToleranceInSpacings;
  while (true) {
    // Fetched again on each pass, since the doll may be gone after the wait.
    IDollInMainMenu* doll = target.Get();
    if (doll == nullptr || token.IsCancellationRequested()) break;
    const float x = TransformOf(*doll).position().x;
    if (std::fabs(x) <= kArrivedDistance) break;
    engine::FrameLoop* loop = engine::FrameLoop::Current();
    const float tick = loop != nullptr ? loop->time().fixedDeltaTime : 0.02f;
    // At speed 10 and a 0.02 second tick this is 0.2 units.
    const float step = tick * SpeedAt(std::fabs(x), tolerance, maxSpeed, minSpeed);
    // The side, not the sign of x, sets the direction: RightSide shifts the dolls towards negative
    // x.
    float offset = side == SidesEnum::RightSide ? -step : step;
    // Lands exactly on the centre instead of overshooting: x 0.05 with offset -0.06 would end at
    // -0.01, so the offset becomes -0.05.
    if ((x > 0 && x + offset < 0) || (x < 0 && x + offset > 0)) offset = -x;
    EventBus::RaiseEvent<IPositionSwapperX>([&](IPositionSwapperX* p) { p->OnDragged({offset, 0, 0}); });
    co_await engine::WaitForFixedUpdate(token);
  }
  if (!token.IsCancellationRequested()) self->_isStartNow = false;
}

}  // namespace game
