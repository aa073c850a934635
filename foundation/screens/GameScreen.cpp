/*
 * Switches one screen between live and dead by toggling its camera and raycasters together and
 * then starting or stopping its background effect. References that are not set are skipped, so a
 * screen may lack some of these parts.
 */
#include "foundation/screens/GameScreen.h"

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
  // Held across the wait so that a screen destroyed before the physics step is not touched.
  engine::Ref<GameScreen> self = this;
  co_await engine::WaitForFixedUpdate();
  if (GameScreen* alive = self.Get()) alive->StartBackGroundAnim();
}

void GameScreen::DisableScreen() {
  SetLive(false);
  if (BackGroundAnim* effect = backgroundAnim.Get()) effect->Stop();
}

void GameScreen::StartBackGroundAnim() {
  if (BackGroundAnim* effect = backgroundAnim.Get()) effect->Play();
}

}  // namespace game
