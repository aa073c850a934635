#pragma once
// Sweeps the "_fld" value of a material on every physics step from `min` to `max`, then starts over;
// the screen switcher writes the bounds per screen, and they take effect at the next restart.

#include <functional>

#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class ShaderAnimator : public engine::ComponentT<ShaderAnimator, EntityBehaviour> {
 public:
  static constexpr const char* Fld = "_fld";

  bool isPlayAnim = false;
  float speedAnim = 0.008f;
  float min = 0;
  float max = 0;
  /// Writes the material's "_fld" value (the material is content; the scene wires it).
  std::function<void(const char* property, float value)> _material;

  float Value() const { return _value; }
  bool IsSweeping() const { return sweeping_; }

 protected:
  void Start() override {
    _value = min;
    _halfScreenWight = max;
    sweeping_ = true;
  }
  void FixedUpdate() override { Step(); }
  void OnDestroy() override { sweeping_ = false; }

 private:
  void Step() {
    if (!sweeping_) return;
    if (!isPlayAnim) {
      sweeping_ = false;  // ends for good
      return;
    }
    _value += speedAnim;
    if (_material) _material(Fld, _value);
    if (_value > _halfScreenWight) {
      _value = min;
      _halfScreenWight = max;
    }
  }

  float _value = 0;
  float _halfScreenWight = 0;
  bool sweeping_ = false;
};

}  // namespace game
