/*
 * Gives each opening a one-shot boolean answer: enabling the object creates its source, and a
 * button click or the disabling completes it.
 */
#include "foundation/popups/ConfirmPopUp.h"

namespace game {

void ConfirmPopUp::Awake() {
  // The listeners hold a Ref instead of this, so a click does nothing once the pop-up is gone.
  engine::Ref<ConfirmPopUp> self = this;
  auto answer = [self](bool result) {
    return [self, result] {
      if (ConfirmPopUp* popUp = self.Get()) popUp->Complete(result);
    };
  };
  if (DefaultAnimatedButton* b = confirmButton.Get()) b->onClick().AddListener(answer(true));
  if (DefaultAnimatedButton* b = cancelButton.Get()) b->onClick().AddListener(answer(false));
  if (DefaultAnimatedButton* b = closeButton.Get()) b->onClick().AddListener(answer(false));
}

void ConfirmPopUp::OnDisable() {
  if (tcs) {
    // Moved out and cleared first, so code resumed by the answer finds no pending source.
    engine::CompletionSource<bool> source = std::move(*tcs);
    tcs.reset();
    source.TrySetResult(false);
  }
}

void ConfirmPopUp::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
}

void ConfirmPopUp::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
}

engine::Task<bool> ConfirmPopUp::Confirmation() const {
  if (!tcs) return engine::Task<bool>::FromResult(false);
  return tcs->Task();
}

// The answer has to be set before Close, which deactivates the object and so makes OnDisable
// answer false; a confirm would otherwise be lost.
void ConfirmPopUp::Complete(bool result) {
  if (tcs) tcs->TrySetResult(result);
  Close();
}

}  // namespace game
