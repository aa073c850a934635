#include "menu/LoadingProgressPopUp.h"

#include "engine/core/GameObject.h"

namespace game {

void LoadingProgressPopUp::Show() {
  PopUp::Show();
  countMax_.reset();
  countCompleted_ = 0;
  Report(0);
}

void LoadingProgressPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
}

void LoadingProgressPopUp::SetCount(std::optional<int> count) {
  countMax_ = count;
  countCompleted_ = 0;
}

void LoadingProgressPopUp::Report(float value) {
  // The bar is computed before the step counts, so a full report shows the end of its own step.
  const float shown = countMax_ && *countMax_ > 0 ? (static_cast<float>(countCompleted_) + value) / static_cast<float>(*countMax_)
                                                   : value;
  if (engine::Slider* bar = progressBar.Get()) bar->SetValue(shown);
  if (countMax_ && value == 1.0f) ++countCompleted_;
}

}  // namespace game
