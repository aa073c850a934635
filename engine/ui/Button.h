#pragma once
// A control that reports taps: onClick runs on a click while it is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button& other) : ComponentT(other), IPointerClickHandler(other) {}

  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& /*eventData*/) override {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
  }
};

}  // namespace engine
