/*
 * Makes the named screen live and the others dead in one pass over the list, then reports the
 * switch once the frame has ended. OpenScreen adds the release of unused assets to this, on the
 * way back to the menu.
 */
#include "foundation/screens/ScreenController.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "foundation/bus/EventBus.h"

namespace game {

engine::Camera* ScreenController::GetCamera(ScreenNames screenName) const {
  for (const auto& ref : screens) {
    // The first match ends the search, and the result is null when that screen has no camera set.
    if (GameScreen* screen = ref.Get(); screen != nullptr && screen->screenName == screenName) return screen->Camera();
  }
  throw std::runtime_error("");
}

engine::Task<void> ScreenController::SwitchScreen(ScreenNames screenName, SreenSwitchAllowAction allowAction) {
  for (const auto& ref : screens) {
    GameScreen* screen = ref.Get();
    if (screen == nullptr) continue;
    if (screen->screenName == screenName) {
      // Not awaited, so the wait for the physics step does not hold up the rest of the switch.
      screen->EnableScreen().Forget();
      if (ShaderAnimator* animator = shaderAnimator.Get()) {
        animator->min = screen->posForShaderAnimation.x;
        animator->max = screen->posForShaderAnimation.y;
      }
      // If several screens share the name, each is enabled and the last in the list stays current.
      currentScreen_ = screen;
      engine::GameObject* anchor = screen->nextPrevButtonTransform.Get();
      engine::Transform* parent = anchor != nullptr ? &anchor->transform() : nullptr;
      const UpButtonsAllow allow = screen->buttonsAllow;
      EventBus::RaiseEvent<IUpButtonsController>(
          [&](IUpButtonsController* b) { b->MoveOnDifferentCanvas(parent, screenName, allow); });
    } else {
      screen->DisableScreen();
    }
  }
  co_await engine::WaitForEndOfFrame();
  EventBus::RaiseEvent<IScreenSwitchListener>(
      [&](IScreenSwitchListener* l) { l->OnScreenSwitched(screenName, allowAction); });
}

engine::Task<void> ScreenController::OpenScreen(ScreenNames screenName, SreenSwitchAllowAction allowActions) {
  co_await SwitchScreen(screenName, allowActions);
  // Coming back to the menu frees what the game screens loaded.
  if (screenName == ScreenNames::MainMenu && releaseUnusedAssets) releaseUnusedAssets();
}

// Calls SwitchScreen and not OpenScreen, so the first showing of the menu does not trigger the
// release of assets.
void ScreenController::Start() { SwitchScreen(ScreenNames::MainMenu, SreenSwitchAllowAction::All).Forget(); }

}  // namespace game
