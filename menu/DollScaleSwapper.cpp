/*
 * Sets a carousel doll's scale from her x whenever a move is reported. Normal moves scale at once,
 * while the first start waits one frame and then reads her position, both through ScaleAt.
 */
#include "menu/DollScaleSwapper.h"

#include <cmath>

#include "engine/async/FrameWait.h"
#include "engine/async/Task.h"

namespace game {
namespace {

engine::Task<void> ApplyNextFrame(engine::Ref<IDollInMainMenu> doll, DollScaleSwapperData data) {
  co_await engine::NextFrame();
  // The reference is checked again because the doll may have been destroyed during the wait.
  if (IDollInMainMenu* live = doll.Get()) {
    const float s = DollScaleSwapper::ScaleAt(data, TransformOf(*live).position().x);
    TransformOf(*live).SetLocalScale({s, s, 1});
  }
}

}  // namespace

float DollScaleSwapper::ScaleAt(const DollScaleSwapperData& data, float x) {
  const float t = (data.ScreenWight - std::fabs(x)) / data.ScreenWight;
  if (t > 1 || t < 0) return data.NormalScale;
  // With W = 10 and scales 1 and 2, x = 5 gives t = 0.5 and scale 2; x = 0 gives about 2.41.
  return data.NormalScale + std::sqrt(2 * t) * (data.MaxScale - data.NormalScale);
}

void DollScaleSwapper::Apply(IDollInMainMenu& doll) const {
  const float s = ScaleAt(_data, TransformOf(doll).position().x);
  TransformOf(doll).SetLocalScale({s, s, 1});
}

void DollScaleSwapper::OnMoveDoll(IDollInMainMenu* doll, bool isFirstStart) {
  if (doll == nullptr) return;
  if (isFirstStart) {
    ApplyNextFrame(engine::Ref<IDollInMainMenu>(doll), _data).Forget();
    return;
  }
  Apply(*doll);
}

}  // namespace game
