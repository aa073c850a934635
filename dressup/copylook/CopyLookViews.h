#pragma once
// The small views the copy-look challenges share: a result star with its animated activation, the row of
// result stars on the photo screen that fills one star after another, and the press-and-hold control on
// the dress-up screen that shows the example doll while it is held.

#include <memory>
#include <vector>

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

/// One star: inactive, active, or growing into active with its sound.
class ResultStar final : public engine::ComponentT<ResultStar, EntityBehaviour> {
 public:
  engine::Ref<engine::Image> starImage;
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> inactiveSprite;
  AudioClipPtr activateSound;
  engine::Vec2 startScale{0, 0};
  engine::Vec2 defaultScale{1, 1};
  engine::Vec2 animatedScale{1.1f, 1.1f};

  void Activate();
  void Deactivate();
  /// Grows the star in (0.2 s up to the animated scale, 0.1 s back); a cancel ends it active at rest.
  engine::Task<void> ActivateAnimated(engine::CancellationToken token);
  /// Shows the active sprite.
  bool IsActive() const;
  bool IsAnimating() const { return activateSequence.IsActive(); }

  void Reflect(engine::FieldVisitor& v) override { v.Reference("starImage", starImage); }

 protected:
  void OnDestroy() override { activateSequence.Kill(); }

 private:
  void SetLook(engine::Vec2 scale, const std::shared_ptr<engine::Sprite>& sprite);
  engine::SequenceHandle activateSequence;
};

/// Turns `count` of five stars on, no animation.
void ShowStars(const std::vector<engine::Ref<ResultStar>>& stars, int count);

/// The photo screen's result stars after a look comparison.
class ScanningResultPanel final : public engine::ComponentT<ScanningResultPanel, EntityBehaviour> {
 public:
  std::vector<engine::Ref<ResultStar>> stars;

  /// Shows the panel and fills `count` stars one after another (a fill still running is cancelled).
  void SetResult(int count);
  /// Cancels a running fill and turns every star off.
  void Clear();
  void CancelSetStars();
  /// Whether a fill runs.
  bool Filling() const { return setStarsCts_ != nullptr && !fillDone_; }

 protected:
  void OnDestroy() override { CancelSetStars(); }

 private:
  static engine::Task<void> Fill(engine::Ref<ScanningResultPanel> self, int count,
                                 engine::CancellationToken token, std::shared_ptr<bool> done);
  std::shared_ptr<engine::CancellationTokenSource> setStarsCts_;
  bool fillDone_ = true;
};

/// Press and hold to see the example doll: raises Toggle(true) on press and Toggle(false) on release.
class ExampleDollToggle final : public engine::ComponentT<ExampleDollToggle, EntityBehaviour>,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  GameEvent<bool> Toggle;
  engine::Ref<engine::Image> dollPreviewImage;
  engine::Vec3 originalScale{1, 1, 1};
  engine::Vec3 shrinkScale{0.9f, 0.9f, 0.9f};

  ExampleDollToggle() = default;
  ExampleDollToggle(const ExampleDollToggle& other)
      : engine::ComponentT<ExampleDollToggle, EntityBehaviour>(other),
        engine::IPointerDownHandler(other),
        engine::IPointerUpHandler(other),
        dollPreviewImage(other.dollPreviewImage),
        originalScale(other.originalScale),
        shrinkScale(other.shrinkScale) {}

  /// Shows the whole picture, its aspect kept. The picture stays its owner's.
  void Init(const std::shared_ptr<engine::Texture>& texture);
  void Enable();
  /// Hides the control and clears its picture.
  void Disable();
  bool Held() const { return held_; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("dollPreviewImage", dollPreviewImage); }

 protected:
  void OnDestroy() override { currentTween.Kill(); }

 private:
  void ScaleTo(engine::Vec3 scale);
  engine::TweenHandle currentTween;
  bool held_ = false;
};

}  // namespace game
