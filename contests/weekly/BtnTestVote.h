#pragma once
// A tester's button for the vote screen: every fifth press asks for a rewarded advertisement, as long as
// the advertisement panel it names is there. No screen of the game places it; a test build may.

#include "foundation/buttons/CustomButton.h"

namespace game {

class BtnTestVote final : public engine::ComponentT<BtnTestVote, CustomButton> {
 public:
  static constexpr int kPressesPerRequest = 5;

  /// Only tested for presence.
  engine::Ref<engine::GameObject> adMobPanel;

  int Presses() const { return presses_; }

 protected:
  void OnClick() override;

 private:
  int presses_ = 0;
};

}  // namespace game
