#pragma once
// The lighter picture of a pet shown in pop-ups (the contest rewards): its skeleton painted with the
// designer's colours when it is made, and the same touch reaction as the pet beside the doll.

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "foundation/helpers/SpineBehaviour.h"

namespace game {

class PetInUI : public engine::ComponentT<PetInUI, SpineBehaviour> {
 public:
  static constexpr const char* IdleAnim = "idle1";
  static constexpr const char* Touch = "touch";

  PetInUI() = default;
  PetInUI(const PetInUI& other)
      : ComponentT(other), colors(other.colors), isHaveTouchAnimation(other.isHaveTouchAnimation) {}

  /// The colour of each part (entry i is part i + 1).
  std::vector<engine::Color> colors;
  bool isHaveTouchAnimation = false;

  /// Paints the colour slots ("..._f<digit>") with their part's colour; a part without a colour is left.
  void GetDataFromSpine();
  void OnClick();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { GetDataFromSpine(); }

 private:
  static engine::Task<void> TouchReaction(engine::Ref<PetInUI> self);
};

}  // namespace game
