#pragma once
// The page buttons at the top of the game screens. The next button can pulse (scale and an outline
// glow) to say the current care page is done.

#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Image.h"
#include "foundation/buttons/AbstractButton.h"

namespace game {

class NextPrevButton : public AnimatedButton {
 protected:
  NextPrevButton() = default;
  NextPrevButton(const NextPrevButton& other) = default;
};

class PrevButton final : public engine::ComponentT<PrevButton, NextPrevButton> {
 protected:
  void OnClick() override;
};

class NextButton final : public engine::ComponentT<NextButton, NextPrevButton> {
 public:
  NextButton() = default;
  NextButton(const NextButton& other) : ComponentT(other), outlineImage(other.outlineImage) {}

  /// Drawn around the button while it pulses; hidden at rest.
  engine::Ref<engine::Image> outlineImage;

  /// Starts the endless pulse; nothing while it runs.
  void AnimateToNextScreen();
  /// Stops the pulse where it stands and hides the outline.
  void StopAnimate();
  bool IsAnimated() const { return _isAnimated; }

  void Reflect(engine::FieldVisitor& v) override { v.Reference("outlineImage", outlineImage); }

 protected:
  void Awake() override;
  void OnClick() override;

 private:
  engine::SequenceHandle _sequence;
  bool _isAnimated = false;
  engine::Color outlineDefaultColor = engine::Color::White();
};

}  // namespace game
