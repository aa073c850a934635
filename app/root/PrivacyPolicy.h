#pragma once
// The simple privacy pop-up, one accept button that stores the acceptance and closes it for good, and
// the button that opens the privacy-policy page of the store the build is for.

#include "engine/ui/Button.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/popups/PopUp.h"

namespace game {

class GameDataManager;

class PrivacyPolicy : public engine::ComponentT<PrivacyPolicy, PopUp> {
 public:
  PrivacyPolicy() = default;
  PrivacyPolicy(const PrivacyPolicy& other)
      : engine::ComponentT<PrivacyPolicy, PopUp>(other),
        actionButton(other.actionButton),
        gameData(other.gameData) {}

  /// The accept button.
  engine::Ref<engine::Button> actionButton;
  /// Where the acceptance is stored; without one the tap only logs that nothing is kept.
  GameDataManager* gameData = nullptr;

  bool IsDestroyOnClose() const override { return true; }
  /// Stores the acceptance (no age), closes and removes the pop-up.
  void Accept();

  void Reflect(engine::FieldVisitor& v) override { v.Reference("actionButton", actionButton); }

 protected:
  void Awake() override;
};

/// A tap opens the privacy-policy address of the current store through the system's address handler;
/// with no address set, the tap says so in the log.
class PrivacyPolicyButton : public engine::ComponentT<PrivacyPolicyButton, EntityBehaviour> {
 public:
  PrivacyPolicyButton() = default;
  PrivacyPolicyButton(const PrivacyPolicyButton& other)
      : engine::ComponentT<PrivacyPolicyButton, EntityBehaviour>(other) {}

  /// What a tap does.
  void OpenPrivacyPolicy();

 protected:
  void Awake() override;
};

}  // namespace game
