#pragma once
// A hop to a point: the target travels from where it is to the end point while bouncing up in
// `jumps` equal arcs, each `power` units high (on y). The ease reshapes the whole path, so an InQuad
// jump starts slowly and hurries its last hops.

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class JumpTween final : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  /// `jumps` below 1 counts as 1; a negative `power` hops downwards.
  JumpTween(Getter getter, Setter setter, Vec3 endValue, float power, int jumps, float duration);

 protected:
  void Startup() override;
  void Render(double position, int loop) override;

 private:
  Getter getter_;
  Setter setter_;
  Vec3 start_;
  Vec3 end_;
  float power_;
  int jumps_;
};

}  // namespace engine
