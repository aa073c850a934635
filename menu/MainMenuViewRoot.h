#pragma once
// One group of main-menu buttons, a top part and a bottom part that slide in from above and below the
// screen. The parts' anchored positions are their local x and y in design pixels.

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class MainMenuViewRoot : public engine::ComponentT<MainMenuViewRoot, EntityBehaviour> {
 public:
  /// Half the design height (1920 pixels): a hidden part rests just off the screen's edge.
  static constexpr float kDefaultAnimationDistance = 960;

  MainMenuViewRoot() = default;
  MainMenuViewRoot(const MainMenuViewRoot& other);

  /// Shows or hides the group at once.
  void SetActive(bool isActive);
  /// Slides the group in or out; a group already there still plays its (motionless) slide.
  engine::Task<void> AnimateActive(bool isActive);
  bool IsActive() const { return IsActive_; }
  float defaultTopY() const { return defaultTopY_; }
  float defaultBottomY() const { return defaultBottomY_; }

  engine::Ref<engine::GameObject> topPart;
  engine::Ref<engine::GameObject> bottomPart;
  float animationDuration = 0.5f;
  engine::Ease openAnimationEase = engine::Ease::InOutSine;
  engine::Ease closeAnimationEase = engine::Ease::InOutSine;
  float animationDistance = kDefaultAnimationDistance;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Vec2 TopTarget(bool isActive) const { return {0, isActive ? defaultTopY_ : animationDistance}; }
  // Shown, the bottom part rests where it was placed (its stored y, not the negation of it); hidden, it
  // waits the slide distance below.
  engine::Vec2 BottomTarget(bool isActive) const { return {0, isActive ? defaultBottomY_ : -animationDistance}; }

  float defaultTopY_ = 0;
  float defaultBottomY_ = 0;
  engine::SequenceHandle _currentAnimation;
  bool IsActive_ = false;
};

}  // namespace game
