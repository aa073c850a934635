#pragma once
// The contest's rules pop-up. Its panel can come in along a designer curve when the pop-up is shown and
// leave along another when it is closed; the pop-up is switched off once the panel has left.

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/PopUp.h"
#include "foundation/popups/ShowCloseAnimation.h"

namespace game {

class ContestInfo final : public engine::ComponentT<ContestInfo, PopUp>, public IHaveShowCloseAnimation {
 public:
  ContestInfo() { popUpName = PopUpName::ContestInfo; }

  engine::Ref<ActionButton> closeBtn;
  /// The panel that moves (its pop-up's child).
  engine::Ref<engine::RectTransform> panelTransformToAnimate;
  bool isNeedAppearingAnimation = false;
  /// From where the panel comes in to its resting place (the last key is the resting place).
  TwoAxisAnimationCurve appearingAnimationCurve;
  bool isNeedDisappearingAnimation = false;
  /// The way out: fitted from the resting place to where the panel came in from.
  TwoAxisAnimationCurve disappearingAnimationCurve;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;

  void ShowAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                     const TwoAxisAnimationCurve& axisAnimationCurve, Action onEndAnimationAction) override;
  void CloseAnimation(Action onBeforeStartAnimationAction, engine::Transform& targetTransform,
                      const TwoAxisAnimationCurve& axisAnimationCurve, Action onEndAnimationAction) override;

  /// The panel's place when no animation moves it.
  engine::Vec3 RestingPosition() const { return panelToAnimateStartPosition; }
  /// True from a Close with the way out until the panel has left.
  bool IsLeaving() const { return closeAnimationRoutine; }

 protected:
  void Awake() override;

 private:
  engine::Transform* Panel() const;

  engine::Vec3 panelToAnimateStartPosition{};
  bool showAnimationRoutine = false;
  bool closeAnimationRoutine = false;
  /// Counts the showings: a way out that ends after the pop-up was shown again leaves it on.
  int showings_ = 0;
};

}  // namespace game
