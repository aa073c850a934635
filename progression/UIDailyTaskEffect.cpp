/*
 * Pulses an outline image with an endless tween, whose handle also tells whether a pulse is
 * running, so repeated starts or stops do nothing.
 */
#include "progression/UIDailyTaskEffect.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace game {

void UIDailyTaskEffect::SaveDefaultColor() {
  engine::Image* outline = outlineImage.Get();
  if (outline == nullptr || outlineDefaultColor) return;
  outlineDefaultColor = outline->color;
}

void UIDailyTaskEffect::StartActiveAnimation() {
  engine::Image* outline = outlineImage.Get();
  if (outline == nullptr || sequence.IsActive()) return;
  // Must come before the fade, which changes the image's alpha; saved later, the colour put back
  // on stopping could be a half-faded one.
  SaveDefaultColor();
  outline->SetEnabled(true);
  sequence = engine::UiTweens::Fade(*outline, 1.0f, fadeDuration)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void UIDailyTaskEffect::StopActiveAnimation() {
  if (!sequence.IsActive()) return;
  sequence.Kill();
  sequence = {};
  if (engine::Image* outline = outlineImage.Get()) {
    if (outlineDefaultColor) outline->color = *outlineDefaultColor;
    outline->SetEnabled(false);
  }
}

void UIDailyTaskEffect::OnDestroy() {
  // The tween loops without end, so it has to be killed here or it would outlive this component.
  sequence.Kill();
}

}  // namespace game
