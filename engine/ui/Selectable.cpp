/*
 * Tracks pointer and interactable flags and turns them into one state, shown as a tint on the
 * target graphic. The pointer handlers, SetInteractable and OnEnable change or reset the inputs
 * and then call RefreshState, which derives the state afresh through currentState and
 * IsInteractable. Nothing here watches the canvas groups above, so a change there shows at the
 * next RefreshState.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// The pointer flags are left out, so a copy of a pressed control does not start out pressed.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      interactable_(other.interactable_) {}

void Selectable::Reflect(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Enum("transition", transition);
  v.Field("colors.normalColor", colors.normalColor);
  v.Field("colors.highlightedColor", colors.highlightedColor);
  v.Field("colors.pressedColor", colors.pressedColor);
  v.Field("colors.disabledColor", colors.disabledColor);
  v.Field("colors.colorMultiplier", colors.colorMultiplier);
  v.Reference("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  // Cleared so that a control disabled under the pointer does not come back pressed or
  // highlighted.
  pointerDown_ = false;
  pointerInside_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      if (!group->interactable) return false;
      // Tested after the group's own flag, so a group that ignores its parents can still block
      // input itself, while those further up no longer count.
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

Selectable::State Selectable::currentState() const {
  // The order sets the priority: disabled hides pressed, and pressed hides highlighted, so a held
  // control stays pressed after the pointer slides off it.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::RefreshState() {
  Graphic* g = targetGraphic.Get();
  if (g == nullptr || transition != SelectionTransition::ColorTint) return;
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
  pointerDown_ = true;
  RefreshState();
}
void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
  pointerDown_ = false;
  RefreshState();
}
void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  RefreshState();
}
void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  pointerInside_ = false;
  RefreshState();
}

}  // namespace engine
