#pragma once
// A saved or downloaded doll shown alive outside the game screens: her picture at once, then, when the
// picture carries her record, the live doll with her pet and category animation built over it. The
// builds of every preview in the scene take turns through one shared gate; when any layer cannot be
// built the picture stays. A spinning circle covers the wait.

#include <memory>

#include "app/saves/DollPreviewWithDollData.h"
#include "engine/async/AsyncGate.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/preview/SpineHolderPlaceholder.h"

namespace game {

/// What the widget shows after its last load.
enum class DollPreviewImageAndSpineLoadingStatus { None = 0, ImageOnly = 1, ImageAndSpine = 2 };

class DollPreviewImageAndSpine : public engine::ComponentT<DollPreviewImageAndSpine, EntityBehaviour> {
 public:
  DollPreviewImageAndSpine() = default;
  DollPreviewImageAndSpine(const DollPreviewImageAndSpine& other)
      : ComponentT(other),
        imageDollPreview(other.imageDollPreview),
        loadingCircle(other.loadingCircle),
        dollUIPlaceholder(other.dollUIPlaceholder),
        petUIPlaceholder(other.petUIPlaceholder),
        categoryUIPlaceholder(other.categoryUIPlaceholder),
        isDestroyDollTexture(other.isDestroyDollTexture) {}

  engine::Ref<engine::Image> imageDollPreview;
  engine::Ref<engine::Image> loadingCircle;
  engine::Ref<SpineHolderPlaceholder> dollUIPlaceholder;
  engine::Ref<SpineHolderPlaceholder> petUIPlaceholder;
  engine::Ref<SpineHolderPlaceholder> categoryUIPlaceholder;
  /// Whether this widget may destroy the texture of a picture it shows.
  bool isDestroyDollTexture = false;

  engine::Task<void> Init(Data::DollPreviewWithDollData previewData);
  engine::Task<void> InitAndEnableLoaddingEffect(Data::DollPreviewWithDollData previewData);
  engine::Task<void> InitAndDisableLoaddingEffect(Data::DollPreviewWithDollData previewData);
  engine::Task<void> InitAndEnableDisableLoaddingEffect(Data::DollPreviewWithDollData previewData);
  void EnableLoadingEffectAndFreePrevResources();
  void DisableLoadingEffect() { StopRotateAndHide(); }
  /// Cancels the load, frees the layers and the picture; the status goes back to None.
  void Release();
  void SetImageScale(engine::Vec2 scale);
  void StartRotateAndShow();
  void StopRotateAndHide();
  void ShowSprite(const std::shared_ptr<engine::Texture>& texture);
  void FreeSpriteAndDisable();

  DollPreviewImageAndSpineLoadingStatus LoadingStatus = DollPreviewImageAndSpineLoadingStatus::None;

  /// The gate every preview's builds go through (one at a time, in the order they asked).
  static engine::AsyncGate& Semaphore();
  bool Spinning() const { return tweenLoadingEffect.IsActive(); }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("imageDollPreview", imageDollPreview);
    v.Reference("loadingCircle", loadingCircle);
    v.Reference("dollUIPlaceholder", dollUIPlaceholder);
    v.Reference("petUIPlaceholder", petUIPlaceholder);
    v.Reference("categoryUIPlaceholder", categoryUIPlaceholder);
    v.Field("isDestroyDollTexture", isDestroyDollTexture);
  }

 protected:
  void OnDestroy() override;

 private:
  static engine::Task<void> Load(engine::Ref<DollPreviewImageAndSpine> self,
                                 Data::DollPreviewWithDollData previewData);
  static engine::Task<SpineHolderInitStatus> Build(engine::Ref<SpineHolderPlaceholder> builder,
                                                   std::shared_ptr<const DollData> dollData);

  std::shared_ptr<engine::CancellationTokenSource> dollLoaderToken;
  engine::TweenHandle tweenLoadingEffect;
  bool isRealDestroyTexture = false;
  bool destroying_ = false;
};

}  // namespace game
