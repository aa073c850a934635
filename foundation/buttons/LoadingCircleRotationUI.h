#pragma once
// A panel with a spinning circle, shown while something loads.

#include "engine/async/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class LoadingCircleRotationUI : public engine::ComponentT<LoadingCircleRotationUI, EntityBehaviour> {
 public:
  LoadingCircleRotationUI() = default;
  LoadingCircleRotationUI(const LoadingCircleRotationUI& other)
      : engine::ComponentT<LoadingCircleRotationUI, EntityBehaviour>(other),
        loadingPanel(other.loadingPanel),
        loadingCircle(other.loadingCircle) {}

  engine::Ref<engine::RectTransform> loadingPanel;
  engine::Ref<engine::Image> loadingCircle;

  /// Shows the panel and spins the circle, one turn a second (nothing when it already spins).
  void StartRotate();
  /// Hides the panel, stops the turn and puts the circle upright again.
  void StopRotateAndHide();
  /// Hides the panel and stops the turn, leaving the circle where it is.
  void Destroy();
  bool IsSpinning() const { return _activeNow; }
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("loadingPanel", loadingPanel);
    v.Reference("loadingCircle", loadingCircle);
  }

 protected:
  void OnDisable() override { StopRotateAndHide(); }

 private:
  engine::Task<void> Spin(int generation);
  void Hide();

  bool _activeNow = false;
  // Each start gets its own loop; a loop whose start was hidden since ends instead of spinning twice.
  int generation_ = 0;
  engine::TweenHandle _tween;
};

}  // namespace game
