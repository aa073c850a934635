#pragma once
// A pulsing outline for a daily-task view: the task's events start it while the task is today's active one
// and stop it otherwise. The outline fades to full alpha and back, endlessly.

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace engine {
class Image;
}

namespace game {

class UIDailyTaskEffect final : public engine::ComponentT<UIDailyTaskEffect, EntityBehaviour> {
 public:
  engine::Ref<engine::Image> outlineImage;
  /// Seconds of one fade toward full alpha.
  float fadeDuration = 0.5f;

  /// Nothing while a pulse runs; otherwise shows the outline and starts the pulse.
  void StartActiveAnimation();
  /// Ends a running pulse, puts back the outline's colour and hides it.
  void StopActiveAnimation();
  /// Remembers the outline's colour, once: later calls keep the first.
  void SaveDefaultColor();

  bool IsPulsing() const { return sequence.IsActive(); }
  const std::optional<engine::Color>& OutlineDefaultColor() const { return outlineDefaultColor; }

 protected:
  void OnDestroy() override;

 private:
  engine::TweenHandle sequence;
  std::optional<engine::Color> outlineDefaultColor;
};

}  // namespace game
