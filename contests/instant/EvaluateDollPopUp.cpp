/*
 * Lets the player rate a doll by tapping a row of stars. Awake gathers the button images and hooks
 * the clicks, Show starts from DefaultStars without raising the event, and a tap updates the stars
 * before OnSelectedStars is raised.
 */
#include "contests/instant/EvaluateDollPopUp.h"

namespace game {

void EvaluateDollPopUp::Awake() {
  starButtonImages.clear();
  for (std::size_t i = 0; i < starButtons.size(); ++i) {
    DefaultAnimatedButton* button = starButtons[i].Get();
    // A missing button still gets an empty entry, so image i stays paired with button i.
    starButtonImages.emplace_back(button != nullptr ? button->gameObject().GetComponent<engine::Image>()
                                                    : nullptr);
    if (button == nullptr) continue;
    const int index = static_cast<int>(i);
    engine::Ref<EvaluateDollPopUp> self(this);
    button->onClick().AddListener([self, index] {
      if (EvaluateDollPopUp* popUp = self.Get()) popUp->OnStarButtonClick(index);
    });
  }
}

void EvaluateDollPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
  SelectedStars = DefaultStars;
  SetSelectedStars(SelectedStars);
}

void EvaluateDollPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
}

void EvaluateDollPopUp::OnStarButtonClick(int index) {
  // The index counts from 0: tapping the third star passes 2 and gives 3.
  SelectedStars = index + 1;
  SetSelectedStars(SelectedStars);
  OnSelectedStars.Invoke(SelectedStars);
}

void EvaluateDollPopUp::SetSelectedStars(int count) {
  for (std::size_t i = 0; i < starButtonImages.size(); ++i) {
    if (engine::Image* image = starButtonImages[i].Get()) {
      image->overrideSprite = static_cast<int>(i) < count ? selectedStarSprite : nullptr;
    }
  }
}

}  // namespace game
