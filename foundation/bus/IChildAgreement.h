#pragma once
// The child-agreement service, told the player's answer to the age question.

#include <cstdint>

#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// The player's answer to the age question: None 0, Under16 1, More16 2. Defined with the stored
/// records; declared here so the age pop-up need not see them.
enum class AgeStatus : int32_t;

/// Keeps the age answer and stores it in the preferences ("age_confirmation").
class IChildAgreement : public virtual IGlobalSubscriber {
 public:
  virtual void OnSetAge(AgeStatus status) = 0;
};
GAME_BUS_INTERFACE(IChildAgreement);

}  // namespace game
