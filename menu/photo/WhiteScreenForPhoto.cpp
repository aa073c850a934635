/*
 * Plays the photo flash as a coroutine that fades the cover in, fades it out and switches it off,
 * looking the component up again after each wait.
 */
#include "menu/photo/WhiteScreenForPhoto.h"

#include "engine/ui/UiTweens.h"

namespace game {

void WhiteScreenForPhoto::TakeScreenShot() {
  Flash(this).Forget();
}

engine::Task<void> WhiteScreenForPhoto::Flash(engine::Ref<WhiteScreenForPhoto> self) {
  WhiteScreenForPhoto* flash = self.Get();
  engine::Image* cover = flash != nullptr ? flash->_spriteRenderer.Get() : nullptr;
  if (cover == nullptr) co_return;
  const float half = flash->whiteScreenTime;
  cover->SetEnabled(true);
  engine::TweenHandle in = engine::UiTweens::Fade(*cover, 1, half);
  const bool shown = co_await in.AwaitCompletion();
  (void)shown;
  // The component or its image may have gone during the fade, so both are fetched again instead of
  // reusing the earlier pointers.
  engine::Image* still = self ? self->_spriteRenderer.Get() : nullptr;
  if (still == nullptr) co_return;
  engine::TweenHandle out = engine::UiTweens::Fade(*still, 0, half);
  const bool faded = co_await out.AwaitCompletion();
  (void)faded;
  if (WhiteScreenForPhoto* after = self.Get()) {
    if (engine::Image* image = after->_spriteRenderer.Get()) image->SetEnabled(false);
  }
}

}  // namespace game
