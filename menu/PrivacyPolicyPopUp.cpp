/*
 * Collects the player's age and acceptance and holds the pop-up open until they are given. The
 * slider is the source of the age: the arrows only tween it, and its change listener updates the
 * stored age, the label and the buttons. Accepting writes both answers through the preference
 * store and sets the flag that lets the close request through.
 */
#include "menu/PrivacyPolicyPopUp.h"

#include <string>

#include "app/prefs/GameDataManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiTweens.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

// The current age, the accepted flag and the running tween are left out, so a copy starts
// unanswered and works out its start age in its own Awake.
PrivacyPolicyPopUp::PrivacyPolicyPopUp(const PrivacyPolicyPopUp& other)
    : ComponentT(other),
      acceptButton(other.acceptButton),
      leftArrow(other.leftArrow),
      rightArrow(other.rightArrow),
      privacyButton(other.privacyButton),
      termsButton(other.termsButton),
      privacyText(other.privacyText),
      ageText(other.ageText),
      ageSlider(other.ageSlider),
      ageForShowingPrivacy(other.ageForShowingPrivacy),
      minAge(other.minAge),
      maxAge(other.maxAge),
      defaultStartAge(other.defaultStartAge),
      googlePlayStartAge(other.googlePlayStartAge),
      services(other.services) {}

void PrivacyPolicyPopUp::Reflect(engine::FieldVisitor& v) {
  v.Reference("acceptButton", acceptButton);
  v.Reference("leftArrow", leftArrow);
  v.Reference("rightArrow", rightArrow);
  v.Reference("privacyButton", privacyButton);
  v.Reference("termsButton", termsButton);
  v.Reference("privacyText", privacyText);
  v.Reference("ageText", ageText);
  v.Reference("ageSlider", ageSlider);
  v.Field("ageForShowingPrivacy", ageForShowingPrivacy);
  v.Field("minAge", minAge);
  v.Field("maxAge", maxAge);
  v.Field("defaultStartAge", defaultStartAge);
  v.Field("googlePlayStartAge", googlePlayStartAge);
}

void PrivacyPolicyPopUp::Awake() {
  if (DefaultAnimatedButton* accept = acceptButton.Get()) accept->onClick().AddListener([this] { OnAcceptButtonClicked(); });
  if (engine::Button* privacy = privacyButton.Get()) {
    privacy->onClick.AddListener([this] {
      // Without a platform the address is empty, which the opener helper logs instead of opening.
      services.OpenUrl(services.platform != nullptr ? services.platform->GetURLPrivacyPolicy() : std::string(),
                       "the privacy policy");
    });
  }
  if (engine::Button* terms = termsButton.Get()) {
    terms->onClick.AddListener([this] {
      services.OpenUrl(services.platform != nullptr ? services.platform->GetURLTermsOfUse() : std::string(),
                       "the terms of use");
    });
  }
  // With the default settings Play Market starts at 12, below the link age of 13, so the links
  // begin hidden; other platforms, or none, start at 16 with the links shown.
  const bool playMarket = services.platform != nullptr && services.platform->GetPlatformEnum() == PlatformEnum::PlayMarket;
  currentAgeValue_ = playMarket ? googlePlayStartAge : defaultStartAge;
  if (engine::Slider* slider = ageSlider.Get()) {
    // The range is set before the value, since the slider holds its value within its range.
    slider->SetMinValue(static_cast<float>(minAge));
    slider->SetMaxValue(static_cast<float>(maxAge));
    slider->SetValue(static_cast<float>(currentAgeValue_));
    // Listening only now: the start value is not a change the player made.
    slider->onValueChanged.AddListener([this](float value) { OnAgeChanged(value); });
  }
  if (DefaultAnimatedButton* left = leftArrow.Get()) left->onClick().AddListener([this] { MoveSlider(-1); });
  if (DefaultAnimatedButton* right = rightArrow.Get()) right->onClick().AddListener([this] { MoveSlider(1); });
  // The listener did not see the start value, so the label is filled here; the buttons follow in
  // Start.
  if (engine::Text* label = ageText.Get()) label->text = std::to_string(currentAgeValue_);
}

void PrivacyPolicyPopUp::CheckButtonStatus() {
  // An arrow is switched off at its end of the range, so at age 1 only the right one works and at
  // 25 only the left one.
  if (DefaultAnimatedButton* left = leftArrow.Get()) left->SetInteractable(currentAgeValue_ != minAge);
  if (DefaultAnimatedButton* right = rightArrow.Get()) right->SetInteractable(currentAgeValue_ != maxAge);
  const bool showLinks = currentAgeValue_ >= ageForShowingPrivacy;
  if (engine::Button* privacy = privacyButton.Get()) privacy->gameObject().SetActive(showLinks);
  if (engine::Button* terms = termsButton.Get()) terms->gameObject().SetActive(showLinks);
  if (engine::Text* text = privacyText.Get()) text->SetEnabled(showLinks);
}

void PrivacyPolicyPopUp::MoveSlider(int delta) {
  // The step counts from the last age the slider reported, not from the goal of a running tween: a
  // second right tap at 16, before the slider reports 17, aims at 17 again.
  const int target = currentAgeValue_ + delta;
  // The lower bound is 0, not minAge: the slider's own range keeps the value at minAge or above.
  if (target < 0 || target > maxAge) return;
  engine::Slider* slider = ageSlider.Get();
  if (slider == nullptr) return;
  // The earlier tween is stopped first, or two would pull the same slider toward different ages.
  sliderTween_.Kill();
  sliderTween_ = engine::UiTweens::Value(*slider, static_cast<float>(target), kSliderTweenSeconds, true);
}

void PrivacyPolicyPopUp::OnAgeChanged(float value) {
  // The cast drops any fraction, so 16.9 would count as 16.
  currentAgeValue_ = static_cast<int>(value);
  if (engine::Text* label = ageText.Get()) {
    label->text = std::to_string(currentAgeValue_) + (currentAgeValue_ == maxAge ? "+" : "");
  }
  CheckButtonStatus();
}

void PrivacyPolicyPopUp::OnAcceptButtonClicked() {
  if (services.gameData != nullptr) {
    // The start-up check needs both the age and the acceptance, so the two are stored together
    // before the pop-up closes.
    services.gameData->SaveUserAge(currentAgeValue_);
    services.gameData->OnAcceptPrivacyPolicyClick();
  } else {
    DebugLog::LogError("PrivacyPolicyPopUp: no preference store, the answer is not kept");
  }
  // Must be set before the call below, because Close refuses while it is false.
  accepted_ = true;
  Close();
}

void PrivacyPolicyPopUp::Close() {
  if (!accepted_) {
    DebugLog::Log("PrivacyPolicyPopUp stays until the player accepts");
    return;
  }
  // The base close runs while the object still exists; the destroy request comes last and nothing
  // here uses the object after it.
  PopUp::Close();
  engine::Destroy(gameObject());
}

}  // namespace game
