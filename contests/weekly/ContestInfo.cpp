#include "contests/weekly/ContestInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FitInParent.h"

namespace game {
namespace {

/// A panel that keeps itself whole on the screen would shrink as it slides past the edge: its fit waits
/// while it moves and is applied again at its resting place.
void HoldFit(engine::GameObject* panel, bool hold) {
  if (panel == nullptr) return;
  for (engine::FitInParent* fit : panel->GetComponentsInChildren<engine::FitInParent>(true))
    fit->SetEnabled(!hold);
}

}  // namespace

engine::Transform* ContestInfo::Panel() const {
  engine::RectTransform* rect = panelTransformToAnimate.Get();
  return rect != nullptr ? &rect->transform() : nullptr;
}

void ContestInfo::Awake() {
  PopUp::Awake();
  if (ActionButton* button = closeBtn.Get()) button->Init([this] { Close(); });
  engine::Transform* panel = Panel();
  if (panel == nullptr) return;
  const engine::Vec3 rest = panel->localPosition();
  panelToAnimateStartPosition = rest;
  appearingAnimationCurve.SetAnimationCurveKeyFramesSettins(rest, rest, false);
  // The way out ends where the way in starts, so the panel leaves the way it came.
  const engine::Vec3 entry = appearingAnimationCurve.GetStartValue(rest);
  disappearingAnimationCurve.SetAnimationCurveKeyFramesSettins(rest, entry, true);
  if (isNeedAppearingAnimation) panel->SetLocalPosition(entry);
}

void ContestInfo::Show() {
  ++showings_;
  closeAnimationRoutine = false;
  // The first showing wakes the pop-up, which records the panel's resting place.
  gameObject().SetActive(true);
  engine::Transform* panel = Panel();
  if (panel == nullptr) return;
  // The panel's fit to the screen is taken at its resting place, before it is moved off it.
  panel->SetLocalPosition(panelToAnimateStartPosition);
  for (engine::FitInParent* fit : panel->gameObject().GetComponentsInChildren<engine::FitInParent>(true)) {
    fit->Apply();
  }
  // The way in sets the panel's first place at once, so no frame shows it at rest before it comes in.
  if (isNeedAppearingAnimation) ShowAnimation({}, *panel, appearingAnimationCurve, {});
}

void ContestInfo::ShowAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                                const TwoAxisAnimationCurve& axisAnimationCurve,
                                Action onEndAnimationAction) {
  if (showAnimationRoutine) return;
  showAnimationRoutine = true;
  engine::Ref<engine::GameObject> panel = &targetTransform.gameObject();
  HoldFit(panel.Get(), true);
  engine::Ref<ContestInfo> self = this;
  const int showing = showings_;
  Action end = [self, showing, panel, after = std::move(onEndAnimationAction)] {
    ContestInfo* info = self.Get();
    // A later showing or a close took the panel over; the fit is theirs to give back.
    if (info != nullptr && info->showings_ == showing && !info->closeAnimationRoutine)
      HoldFit(panel.Get(), false);
    if (after) after();
  };
  StartPositionAnimationCo(std::move(onBeforeStartAnimationAction), targetTransform, axisAnimationCurve,
                           std::move(end))
      .Forget();
  // The handle is given up at once: every showing starts its own way in.
  showAnimationRoutine = false;
}

void ContestInfo::Close() {
  PopUp::Close();
  engine::Transform* panel = Panel();
  if (!isNeedDisappearingAnimation || panel == nullptr) {
    gameObject().SetActive(false);
    return;
  }
  if (closeAnimationRoutine) return;
  const int showing = showings_;
  engine::Ref<ContestInfo> self = this;
  engine::Ref<engine::GameObject> moving = &panel->gameObject();
  CloseAnimation({}, *panel, disappearingAnimationCurve, [self, showing, moving] {
    ContestInfo* info = self.Get();
    // Shown again while the panel was leaving: it stays, and its new way in gives the fit back.
    if (info == nullptr || info->showings_ != showing) return;
    info->closeAnimationRoutine = false;
    info->gameObject().SetActive(false);
    HoldFit(moving.Get(), false);
  });
}

void ContestInfo::CloseAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                                 const TwoAxisAnimationCurve& axisAnimationCurve,
                                 Action onEndAnimationAction) {
  closeAnimationRoutine = true;
  HoldFit(&targetTransform.gameObject(), true);
  StartPositionAnimationCo(std::move(onBeforeStartAnimationAction), targetTransform, axisAnimationCurve,
                           std::move(onEndAnimationAction))
      .Forget();
}

}  // namespace game
