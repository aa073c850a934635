#pragma once
// The first-run pop-up: an age slider with arrows, the privacy and terms links (shown from 13 up) and
// an accept button that stores the age and the acceptance. It closes only through that button: the
// pop-up manager closes every pop-up on a screen switch, and the game must not go past the privacy
// check before the player has answered, so any other close request leaves it on the screen.

#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"
#include "menu/PopUpServices.h"

namespace game {

class PrivacyPolicyPopUp : public engine::ComponentT<PrivacyPolicyPopUp, PopUp> {
 public:
  static constexpr float kSliderTweenSeconds = 0.2f;

  PrivacyPolicyPopUp() { popUpName = PopUpName::PrivacyPolicyPopUp; }
  PrivacyPolicyPopUp(const PrivacyPolicyPopUp& other);

  engine::Ref<DefaultAnimatedButton> acceptButton;
  engine::Ref<DefaultAnimatedButton> leftArrow;
  engine::Ref<DefaultAnimatedButton> rightArrow;
  engine::Ref<engine::Button> privacyButton;
  engine::Ref<engine::Button> termsButton;
  engine::Ref<engine::Text> privacyText;
  engine::Ref<engine::Text> ageText;
  engine::Ref<engine::Slider> ageSlider;
  int ageForShowingPrivacy = 13;
  int minAge = 1;
  int maxAge = 25;
  int defaultStartAge = 16;
  /// Where the slider starts on the store whose rules want a younger default.
  int googlePlayStartAge = 12;
  MenuPopUpServices services;

  bool IsDestroyOnClose() const override { return true; }
  /// Arrows, links and the privacy text as the current age allows them.
  void CheckButtonStatus();
  /// Tweens the slider one step (or more) along, snapping to whole ages; nothing past the ends.
  void MoveSlider(int delta);
  /// The slider's listener: takes the whole age, re-labels ("25+" at the top) and re-checks the buttons.
  void OnAgeChanged(float value);
  /// Stores the age and the acceptance, then closes.
  void OnAcceptButtonClicked();
  /// Closes (and destroys) the pop-up once accepted; before that the request is refused.
  void Close() override;

  int currentAgeValue() const { return currentAgeValue_; }
  bool accepted() const { return accepted_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override { CheckButtonStatus(); }
  void OnDestroy() override { sliderTween_.Kill(); }

 private:
  int currentAgeValue_ = 0;
  bool accepted_ = false;
  engine::TweenHandle sliderTween_;
};

}  // namespace game
