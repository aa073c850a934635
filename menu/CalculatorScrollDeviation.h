#pragma once
// Turns the end of a finger drag on the carousel into a glide: a short quick swipe skips dolls, anything
// else glides back to the nearest doll.

#include "foundation/layout/PositionsSetting.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {

struct CalculatorScrollDeviationData {
  float ScreenWight = 0;
  /// The longest drag, in seconds, that still counts as a swipe.
  float AllowableCountSecond = 0.3f;
};

class CalculatorScrollDeviation final : public ICalculatorScrollDeviation {
 public:
  /// World distance of the finger per skipped doll, and the shortest move that sets the direction.
  static constexpr double kSwipeStepDistance = 3;
  static constexpr double kSwipeDirectionThreshold = 1.5;

  explicit CalculatorScrollDeviation(CalculatorScrollDeviationData data) : _data(data) {}

  void OnBeginningDragging(engine::Vec2 startPos) override;
  void OnDragEnded(engine::Vec2 posEnd) override;

  /// Dolls to skip for a finger shift (start x − end x) after `elapsed` seconds: 0 when slower than
  /// the swipe window, else shift / 3 rounded half to even.
  static int SwipeSteps(double shift, double elapsed, double allowableSeconds);
  /// The glide direction toward a target at targetX after that swipe.
  static SidesEnum SwipeSide(double shift, double elapsed, double allowableSeconds, float targetX);

 private:
  static double Now();

  engine::Vec2 _startPos;
  CalculatorScrollDeviationData _data;
  double _draggingTime = 0;
};

}  // namespace game
