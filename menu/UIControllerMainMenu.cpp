/*
 * Switches the main menu between three groups of buttons, either at once or animated. Both ways
 * record the mode before they touch a group, and both go through helpers that skip a view root
 * that is not set.
 */
#include "menu/UIControllerMainMenu.h"

namespace game {
namespace {

void Set(const engine::Ref<MainMenuViewRoot>& root, bool active) {
  if (MainMenuViewRoot* r = root.Get()) r->SetActive(active);
}

// The root is taken by value so that the Ref lives in the coroutine for as long as the animation
// is awaited. Without a root the task completes with nothing to wait for.
engine::Task<void> Animate(engine::Ref<MainMenuViewRoot> root, bool active) {
  if (MainMenuViewRoot* r = root.Get()) co_await r->AnimateActive(active);
}

}  // namespace

UIControllerMainMenu::UIControllerMainMenu(UISettingsMainMenu settings) : _uiSettingsMainMenu(std::move(settings)) {
  SetViewMode(UIControllerMainMenuMode::Default);
}

// Default also hides the two other groups; DateMode and InstaContest switch on their own group and
// leave the others as they are.
void UIControllerMainMenu::SetViewMode(UIControllerMainMenuMode mode) {
  UIMode_ = mode;
  const UISettingsMainMenu& s = _uiSettingsMainMenu;
  switch (mode) {
    case UIControllerMainMenuMode::Default:
      Set(s.defaultMainMenuViewRoot, true);
      Set(s.datingMainMenuViewRoot, false);
      Set(s.instaContestMainMenuViewRoot, false);
      break;
    case UIControllerMainMenuMode::DateMode:
      Set(s.datingMainMenuViewRoot, true);
      break;
    case UIControllerMainMenuMode::InstaContest:
      Set(s.instaContestMainMenuViewRoot, true);
      break;
  }
}

engine::Task<void> UIControllerMainMenu::AnimateViewMode(UIControllerMainMenuMode mode) {
  // Set before the first await, so UIMode already gives the target mode while groups are still
  // being hidden.
  UIMode_ = mode;
  // Copied: the settings record must not be read through `this` after the first await.
  const UISettingsMainMenu s = _uiSettingsMainMenu;
  switch (mode) {
    case UIControllerMainMenuMode::Default:
      // Awaited one by one: the group to show starts to appear only after both others have
      // finished hiding.
      co_await Animate(s.instaContestMainMenuViewRoot, false);
      co_await Animate(s.datingMainMenuViewRoot, false);
      co_await Animate(s.defaultMainMenuViewRoot, true);
      break;
    case UIControllerMainMenuMode::DateMode:
      co_await Animate(s.defaultMainMenuViewRoot, false);
      co_await Animate(s.instaContestMainMenuViewRoot, false);
      co_await Animate(s.datingMainMenuViewRoot, true);
      break;
    case UIControllerMainMenuMode::InstaContest:
      co_await Animate(s.defaultMainMenuViewRoot, false);
      co_await Animate(s.datingMainMenuViewRoot, false);
      co_await Animate(s.instaContestMainMenuViewRoot, true);
      break;
  }
}

}  // namespace game
