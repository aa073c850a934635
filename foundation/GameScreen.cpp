/*
 * Switches a screen's camera and raycasters together and plays or stops its background animation,
 * skipping whichever of these is not set.
 */
#include "foundation/GameScreen.h"

#include "engine/async/FrameWait.h"

namespace game {

void GameScreen::SetLive(bool live) {
  if (auto* camera = cameraRender.Get()) camera->SetEnabled(live);
  if (auto* raycaster = physicsRaycaster.Get()) raycaster->SetEnabled(live);
  if (auto* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(live);
}

void GameScreen::EnableDisableScreen(bool isEnable) {
  if (isEnable) {
    EnableScreen().Forget();
  } else {
    DisableScreen();
  }
}

engine::Task<void> GameScreen::EnableScreen() {
  SetLive(true);
  // The camera and raycasters are already on here; only the animation waits for the fixed update,
  // so EnableDisableScreen can return before it starts.
  co_await engine::WaitForFixedUpdate();
  StartBackGroundAnim();
}

void GameScreen::DisableScreen() {
  SetLive(false);
  if (backgroundAnim != nullptr) backgroundAnim->Stop();
}

void GameScreen::StartBackGroundAnim() {
  if (backgroundAnim != nullptr) backgroundAnim->Play();
}

}  // namespace game
