#pragma once
// The main menu's instant-contest buttons: the one that enters the online contest and the one that
// leaves it while the menu waits for the player's doll.

#include <string>

#include "foundation/buttons/AbstractButton.h"

namespace game {

/// Enters the online instant contest.
class MainMenuButtonEnterInstaContest final
    : public engine::ComponentT<MainMenuButtonEnterInstaContest, AbstractButton> {
 public:
  MainMenuButtonEnterInstaContest() = default;
  MainMenuButtonEnterInstaContest(const MainMenuButtonEnterInstaContest& other) : ComponentT(other) {}
  std::string ButtonID() const override { return "instaContest"; }

 protected:
  void OnClick() override;
};

/// Leaves the current instant contest from the main menu.
class MainMenuButtonExitInstaContest final
    : public engine::ComponentT<MainMenuButtonExitInstaContest, AnimatedButton> {
 public:
  MainMenuButtonExitInstaContest() = default;
  MainMenuButtonExitInstaContest(const MainMenuButtonExitInstaContest& other) : ComponentT(other) {}

 protected:
  void OnClick() override;
};

}  // namespace game
