/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks and setters go through
 * Toggle::Set, which may refuse to switch off; a toggle that goes on tells its group, and the
 * group switches the others off by writing their state directly. Toggles register with their group
 * when enabled or when the group is set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// The copy points at the same group but is not in its list until OnEnable registers it. Listeners
// are not copied.
Toggle::Toggle(const Toggle& other)
    : ComponentT(other), IPointerClickHandler(other), graphic(other.graphic), isOn_(other.isOn_), group_(other.group_) {}

Toggle::~Toggle() = default;

void Toggle::Reflect(FieldVisitor& v) {
  Selectable::Reflect(v);
  v.Field("isOn", isOn_);
  v.Reference("graphic", graphic);
  v.Reference("group", group_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->Register(*this);
    // Silent, so settling the starting state raises no events; of several toggles that start on,
    // the last one enabled stays on.
    if (isOn_) g->NotifyToggleOn(*this, false);
  }
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group != nullptr) {
    group->Register(*this);
    if (isOn_) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (ToggleGroup* g = group_.Get(); g && !value && isOn_ && !g->allowSwitchOff && isActiveAndEnabled()) {
    // The last toggle on in a group that needs one stays on.
    bool another = false;
    // With A on and B off, A->Set(false) finds no other and returns with nothing changed.
    for (const auto& t : g->toggles_) another = another || (t && t.Get() != this && t->isOn());
    if (!another) return;
  }
  if (isOn_ == value) return;
  isOn_ = value;
  if (isOn_) {
    // isOn_ is already true here, so listeners of the toggles going off see the new one on. Their
    // events come before this toggle's own.
    if (ToggleGroup* g = group_.Get()) g->NotifyToggleOn(*this, notify);
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& toggle) {
  for (const auto& t : toggles_) {
    if (t.Get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // Listeners may change the group's list while this runs, so the loop walks a copy.
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  for (const auto& t : snapshot) {
    if (t && t.Get() != &toggle && t->isOn()) {
      t->isOn_ = false;
      t->ShowGraphic();
      if (notify) t->onValueChanged.Invoke(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (const auto& t : toggles_) {
    if (t && t->isOn()) return t.Get();
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  for (const auto& t : snapshot) {
    if (!t || !t->isOn()) continue;
    // Written directly, because Set would refuse the last one when allowSwitchOff is false.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace engine
