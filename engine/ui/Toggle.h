#pragma once
// An on/off control: a click flips isOn (unless its group keeps one toggle on), shows `graphic` (the
// check mark) while on, and raises onValueChanged with the new value.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);
  ~Toggle() override;

  /// Shown while on, hidden while off.
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return group_.Get(); }
  /// Joins a group (null leaves it); a group keeps at most one of its toggles on.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

class ToggleGroup final : public ComponentT<ToggleGroup> {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other) : ComponentT(other), allowSwitchOff(other.allowSwitchOff) {}

  /// All toggles of the group may be off; else clicking the one that is on keeps it on.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* FirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);

  void Reflect(FieldVisitor& v) override { v.Field("allowSwitchOff", allowSwitchOff); }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  /// `toggle` was switched on: the others go off.
  void NotifyToggleOn(Toggle& toggle, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
