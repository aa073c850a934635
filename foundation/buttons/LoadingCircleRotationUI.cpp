/*
 * Spins the circle with a coroutine that awaits one full-turn tween after another. Starting and
 * hiding only change the active flag, the generation number and the objects' visibility; the loop
 * compares the first two before each turn and ends itself.
 */
#include "foundation/buttons/LoadingCircleRotationUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void LoadingCircleRotationUI::StartRotate() {
  if (_activeNow) return;
  _activeNow = true;
  if (engine::RectTransform* panel = loadingPanel.Get()) panel->gameObject().SetActive(true);
  if (engine::Image* circle = loadingCircle.Get()) circle->gameObject().SetActive(true);
  // With loop 1 still waiting, a hide and a new start make the generation 2; loop 1 then finds 2
  // != 1 and breaks, leaving loop 2 alone.
  Spin(++generation_).Forget();
}

engine::Task<void> LoadingCircleRotationUI::Spin(int generation) {
  engine::Ref<LoadingCircleRotationUI> self = this;
  while (LoadingCircleRotationUI* spinner = self.Get()) {
    if (!spinner->_activeNow || spinner->generation_ != generation) break;
    engine::Image* circle = spinner->loadingCircle.Get();
    if (circle == nullptr) break;
    engine::Transform& t = circle->transform();
    spinner->_tween = engine::Tweens::Rotate([&t] { return t.rawLocalEulerAngles(); },
                                             [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); }, {0, 0, -360}, 1.0f,
                                             engine::RotateMode::Beyond360);
    spinner->_tween.SetRelative().SetEase(engine::Ease::Linear).SetLink(circle->gameObject().LifetimeToken());
    t.SetLocalEulerAngles({0, 0, 0});
    engine::TweenHandle turn = spinner->_tween;
    co_await turn.AwaitCompletion();
  }
}

void LoadingCircleRotationUI::Hide() {
  _activeNow = false;
  if (engine::RectTransform* panel = loadingPanel.Get()) panel->gameObject().SetActive(false);
  if (engine::Image* circle = loadingCircle.Get()) circle->gameObject().SetActive(false);
}

// The active flag is cleared before the tween is killed, so a loop resumed by the kill finds it
// false and starts no further turn.
void LoadingCircleRotationUI::StopRotateAndHide() {
  Hide();
  if (engine::Image* circle = loadingCircle.Get()) circle->transform().SetLocalEulerAngles({0, 0, 0});
  _tween.Kill();
}

void LoadingCircleRotationUI::Destroy() {
  Hide();
  _tween.Kill();
}

}  // namespace game
