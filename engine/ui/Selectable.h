#pragma once
// Base of the controls that take input (button, toggle, slider, drop-down, scroll bar handles). It
// knows whether it is interactable (its own flag and every canvas group above it), follows the pointer
// (over, pressed), and shows its state by tinting its target graphic.

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectionTransition { None, ColorTint };

/// The tints of each state; the chosen one (times colorMultiplier) multiplies the target's colour.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  SelectionTransition transition = SelectionTransition::ColorTint;
  ColorBlock colors;
  /// The graphic tinted by the transitions (usually the control's background image).
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  /// Its own flag and every canvas group above allow input (up to one that ignores parent groups).
  bool IsInteractable() const;
  State currentState() const;
  /// Shows the current state now (after a canvas group above changed, for example).
  void RefreshState();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool pointerDown() const { return pointerDown_; }
  bool pointerInside() const { return pointerInside_; }

 private:
  bool interactable_ = true;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine
