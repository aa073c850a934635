/*
 * Shows a preview either as a plain picture or as skeleton layers for doll, pet and category
 * animation. The Init variants all end in Load; they differ in whether they first release the old
 * content and start the circle, and whether they stop it afterwards. Load waits at a gate shared
 * by all widgets, builds the layers, then shows them together or falls back to the picture.
 * Release cancels a running load through its token source, and a widget is looked up again after a
 * wait because it may be gone by then.
 */
#include "menu/preview/DollPreviewImageAndSpine.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/async/WhenAll.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

}  // namespace

// The function-local static is created on first use and shared by every instance, which is what
// makes one widget's load wait for another's.
engine::AsyncGate& DollPreviewImageAndSpine::Semaphore() {
  static engine::AsyncGate gate;
  return gate;
}

// Load is static and gets the widget as a Ref, so after a wait it can tell that the widget no
// longer exists.
engine::Task<void> DollPreviewImageAndSpine::Init(Data::DollPreviewWithDollData previewData) {
  return Load(this, std::move(previewData));
}

engine::Task<void> DollPreviewImageAndSpine::InitAndEnableLoaddingEffect(
    Data::DollPreviewWithDollData previewData) {
  // Release has to run before Load: it frees the old picture under the old isRealDestroyTexture,
  // which Load then overwrites for the new one. A finished load leaves the circle spinning here,
  // so the caller stops it.
  Release();
  StartRotateAndShow();
  return Init(std::move(previewData));
}

engine::Task<void> DollPreviewImageAndSpine::InitAndDisableLoaddingEffect(
    Data::DollPreviewWithDollData previewData) {
  engine::Ref<DollPreviewImageAndSpine> self = this;
  engine::Task<void> load = Init(std::move(previewData));
  co_await load;
  if (DollPreviewImageAndSpine* widget = self.Get()) widget->StopRotateAndHide();
}

engine::Task<void> DollPreviewImageAndSpine::InitAndEnableDisableLoaddingEffect(
    Data::DollPreviewWithDollData previewData) {
  engine::Ref<DollPreviewImageAndSpine> self = this;
  Release();
  StartRotateAndShow();
  engine::Task<void> load = Init(std::move(previewData));
  co_await load;
  if (DollPreviewImageAndSpine* widget = self.Get()) widget->StopRotateAndHide();
}

void DollPreviewImageAndSpine::EnableLoadingEffectAndFreePrevResources() {
  Release();
  StartRotateAndShow();
}

// A layer that is not assigned answers EmptyData. Load accepts that for pet and category but not
// for the doll, so a widget without a doll layer ends up with the picture.
engine::Task<SpineHolderInitStatus> DollPreviewImageAndSpine::Build(
    engine::Ref<SpineHolderPlaceholder> builder, std::shared_ptr<const DollData> dollData) {
  SpineHolderPlaceholder* layer = builder.Get();
  if (layer == nullptr) co_return SpineHolderInitStatus::EmptyData;
  engine::Task<SpineHolderInitStatus> build = layer->InitFrom(std::move(dollData));
  const SpineHolderInitStatus status = co_await build;
  co_return status;
}

engine::Task<void> DollPreviewImageAndSpine::Load(engine::Ref<DollPreviewImageAndSpine> self,
                                                  Data::DollPreviewWithDollData previewData) {
  DollPreviewImageAndSpine* widget = self.Get();
  if (widget == nullptr) co_return;
  widget->LoadingStatus = DollPreviewImageAndSpineLoadingStatus::None;
  // Both sides must agree: with isDestroyDollTexture true but IsTextureNeedDestroy false, the
  // texture survives FreeSpriteAndDisable.
  widget->isRealDestroyTexture = widget->isDestroyDollTexture && previewData.IsTextureNeedDestroy;
  if (!previewData.DollData) {
    DebugLog::Log("Only sprite");
    widget->ShowSprite(previewData.Texture);
    co_return;
  }
  // A newer load cancels the older one. The local source still belongs to this load after a later
  // call has replaced the member.
  if (widget->dollLoaderToken) widget->dollLoaderToken->Cancel();
  auto source = std::make_shared<engine::CancellationTokenSource>();
  widget->dollLoaderToken = source;

  engine::AsyncGate& gate = Semaphore();
  // Used for the log line only; the wait below decides who goes in.
  const bool free = gate.CurrentCount() > 0 && gate.WaitingCount() == 0;
  DebugLog::Log(std::string(">> Semafor ") + (free ? "skip" : "wait"));
  // A cancelled wait ends the load here with the cancellation; the gate was never taken.
  engine::Task<void> entered = gate.WaitAsync(source->Token());
  co_await entered;
  // Taken after the wait has succeeded, so a cancelled wait has nothing to give back. A co_return
  // before the explicit Release below relies on the lease to free the gate.
  engine::GateLease lease(gate);

  widget = self.Get();
  if (widget == nullptr || source->IsCancellationRequested()) {
    if (widget != nullptr && !widget->destroying_) widget->StopRotateAndHide();
    co_return;
  }
  // The three builds share this one const copy, so none of them can change what another reads.
  auto record = std::make_shared<const DollData>(*previewData.DollData);
  SpineHolderInitStatus dollStatus = SpineHolderInitStatus::None;
  SpineHolderInitStatus petStatus = SpineHolderInitStatus::None;
  SpineHolderInitStatus categoryStatus = SpineHolderInitStatus::None;
  try {
    std::vector<engine::Task<SpineHolderInitStatus>> builds;
    builds.push_back(Build(widget->dollUIPlaceholder, record));
    builds.push_back(Build(widget->petUIPlaceholder, record));
    builds.push_back(Build(widget->categoryUIPlaceholder, record));
    // The statuses are filled in only when all builds have ended without an exception. Otherwise
    // they stay None, which passes none of the checks below, and the picture is shown.
    std::vector<SpineHolderInitStatus> results = co_await engine::WhenAll(std::move(builds));
    dollStatus = results[0];
    petStatus = results[1];
    categoryStatus = results[2];
  } catch (const engine::OperationCanceledException&) {
  } catch (const std::exception& e) {
    DebugLog::LogException(e);
  }
  // The gate is given back before the layers are shown, so the next preview can start building;
  // the logged count is the one after the release.
  lease.Release();
  DebugLog::Log(Format("<< Semafor release: {0}", gate.CurrentCount()));

  widget = self.Get();
  if (widget == nullptr) co_return;
  // The doll must be built, while pet and category may be empty. Successeful, EmptyData, EmptyData
  // shows the skeletons; Successeful, Error, EmptyData makes petOk false and falls back to the
  // picture.
  const bool dollOk = dollStatus == SpineHolderInitStatus::Successeful;
  const bool petOk =
      petStatus == SpineHolderInitStatus::EmptyData || petStatus == SpineHolderInitStatus::Successeful;
  const bool categoryOk = categoryStatus == SpineHolderInitStatus::EmptyData ||
                          categoryStatus == SpineHolderInitStatus::Successeful;
  SpineHolderPlaceholder* layers[] = {widget->dollUIPlaceholder.Get(), widget->petUIPlaceholder.Get(),
                                      widget->categoryUIPlaceholder.Get()};
  if (dollOk && petOk && categoryOk) {
    for (SpineHolderPlaceholder* layer : layers) {
      if (layer != nullptr) layer->Show();
    }
    widget->LoadingStatus = DollPreviewImageAndSpineLoadingStatus::ImageAndSpine;
    co_return;
  }
  // Layers that were built are released as well, so that no part of the doll remains with the
  // picture.
  for (SpineHolderPlaceholder* layer : layers) {
    if (layer != nullptr) layer->Release();
  }
  DebugLog::Log(Format("fail loading doll, fallback: {0} + {1} + {2}", TrueFalse(dollOk), TrueFalse(petOk),
                       TrueFalse(categoryOk)));
  widget->ShowSprite(previewData.Texture);
  widget->LoadingStatus = DollPreviewImageAndSpineLoadingStatus::ImageOnly;
}

void DollPreviewImageAndSpine::Release() {
  // Cancelling comes first, so a build that is still waiting finds the request when it resumes.
  // The circle is not touched by a release.
  if (dollLoaderToken) dollLoaderToken->Cancel();
  for (const engine::Ref<SpineHolderPlaceholder>& ref :
       {dollUIPlaceholder, petUIPlaceholder, categoryUIPlaceholder}) {
    if (SpineHolderPlaceholder* layer = ref.Get()) layer->Release();
  }
  FreeSpriteAndDisable();
  LoadingStatus = DollPreviewImageAndSpineLoadingStatus::None;
}

void DollPreviewImageAndSpine::OnDestroy() {
  // Set before Release, because the cancelled load checks this flag and must leave the circle
  // alone during destruction.
  destroying_ = true;
  Release();
  tweenLoadingEffect.Kill();
}

void DollPreviewImageAndSpine::SetImageScale(engine::Vec2 scale) {
  if (engine::Image* image = imageDollPreview.Get()) image->transform().SetLocalScale({scale.x, scale.y, 1});
}

void DollPreviewImageAndSpine::StartRotateAndShow() {
  // A second call while the circle spins changes nothing, so the turn does not jump back to zero.
  if (tweenLoadingEffect.IsActive()) return;
  engine::Image* circle = loadingCircle.Get();
  if (circle == nullptr) return;
  circle->gameObject().SetActive(true);
  engine::Transform& spin = circle->transform();
  spin.SetLocalEulerAngles({0, 0, 0});
  // Beyond360 is needed for a full turn, since 0 and -360 degrees are the same orientation. The
  // link to the circle's lifetime matters because both lambdas hold a reference to its transform.
  tweenLoadingEffect = engine::Tweens::Rotate([&spin] { return spin.localEulerAngles(); },
                                              [&spin](engine::Vec3 e) { spin.SetLocalEulerAngles(e); },
                                              {0, 0, -360}, 1.0f, engine::RotateMode::Beyond360)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Restart)
                           .SetLink(circle->gameObject().LifetimeToken());
}

void DollPreviewImageAndSpine::StopRotateAndHide() {
  engine::Image* circle = loadingCircle.Get();
  if (circle != nullptr) circle->transform().SetLocalEulerAngles({0, 0, 0});
  if (tweenLoadingEffect.IsActive()) tweenLoadingEffect.Kill();
  tweenLoadingEffect = {};
  if (circle != nullptr) circle->gameObject().SetActive(false);
}

void DollPreviewImageAndSpine::ShowSprite(const std::shared_ptr<engine::Texture>& texture) {
  engine::Image* image = imageDollPreview.Get();
  if (image == nullptr || !texture) return;
  // The sprite covers the whole texture with its pivot in the middle: a 1024 x 1024 picture gives
  // the rectangle 0, 0, 1024, 1024.
  image->sprite = engine::Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      {0.5f, 0.5f}, 100.0f, texture->Name());
  image->SetEnabled(true);
  image->color = engine::Color::White();
}

void DollPreviewImageAndSpine::FreeSpriteAndDisable() {
  engine::Image* image = imageDollPreview.Get();
  if (image == nullptr) return;
  if (image->sprite) {
    // The texture is reached through the sprite, so it is destroyed before the sprite is dropped.
    // Without the flag only this widget's hold on it ends.
    if (isRealDestroyTexture && image->sprite->GetTexture()) image->sprite->GetTexture()->Destroy();
    image->sprite.reset();
  }
  image->SetEnabled(false);
}

}  // namespace game
