#include "menu/preview/DollUIPlaceholders.h"

#include "content/loaders/DownloadManager.h"
#include "content/loaders/IDollAssetLoader.h"
#include "dressup/doll/DollDressUp.h"
#include "engine/platform/Log.h"

namespace game {
namespace {

engine::Task<SpineHolderInitStatus> Answer(SpineHolderInitStatus status) {
  co_return status;
}

}  // namespace

engine::Task<SpineHolderInitStatus> DollUIPlaceholder::InitFrom(std::shared_ptr<const DollData> dollData) {
  Release();
  if (!dollData) return Answer(SpineHolderInitStatus::EmptyData);
  dollLoaderToken = std::make_shared<engine::CancellationTokenSource>();
  return Build(this, std::make_shared<DollData>(*dollData), dollLoaderToken);
}

engine::Task<SpineHolderInitStatus> DollUIPlaceholder::Build(
    engine::Ref<DollUIPlaceholder> self, std::shared_ptr<DollData> record,
    std::shared_ptr<engine::CancellationTokenSource> source) {
  IDollAssetLoader* loader = DownloadManager::DollLoader();
  if (loader == nullptr) co_return SpineHolderInitStatus::Error;
  // The doll's template in her dress-up bundle carries the settings the preview dresses by.
  engine::Task<engine::Ref<engine::GameObject>> loading = loader->GetDressUpDoll(record->DollName(), nullptr);
  engine::Ref<engine::GameObject> templ = co_await loading;
  if (source->IsCancellationRequested()) co_return SpineHolderInitStatus::Cancel;
  DollUIPlaceholder* layer = self.Get();
  DollDressUp* templateDoll = templ ? templ.Get()->GetComponent<DollDressUp>() : nullptr;
  DollDressUp* doll = layer != nullptr ? layer->dollDressUp.Get() : nullptr;
  if (layer == nullptr || templateDoll == nullptr || doll == nullptr) co_return SpineHolderInitStatus::Error;
  doll->ApplySettings(templateDoll->GetSettings());
  layer->record_ = record;
  doll->Init(record->DollName(), record->DollState());
  doll->PlayScreenShotAnimation();
  layer->isInitialized = true;
  co_return SpineHolderInitStatus::Successeful;
}

void DollUIPlaceholder::Show() {
  if (!isInitialized) return;
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) ui->SetEnabled(true);
}

void DollUIPlaceholder::Release() {
  if (dollLoaderToken) dollLoaderToken->Cancel();
  dollLoaderToken.reset();
  if (DollDressUp* doll = dollDressUp.Get()) doll->ClearAnimation();
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) {
    ui->SetSkeletonData(nullptr, nullptr);
    ui->SetEnabled(false);
  }
  record_.reset();
  isInitialized = false;
}

engine::Task<SpineHolderInitStatus> PetUIPlaceholder::InitFrom(std::shared_ptr<const DollData> dollData) {
  if (!dollData || dollData->PetData().PetId() == -1) return Answer(SpineHolderInitStatus::EmptyData);
  engine::PlatformLog::Warning("DollPreview: pets on previews are not in the game yet; the picture shows");
  return Answer(SpineHolderInitStatus::Error);
}

engine::Task<SpineHolderInitStatus> CategoryUIPlaceholder::InitFrom(
    std::shared_ptr<const DollData> dollData) {
  if (!dollData || !dollData->CatogorySettings().contains(Category::animation)) {
    return Answer(SpineHolderInitStatus::EmptyData);
  }
  engine::PlatformLog::Warning(
      "DollPreview: category animations on previews are not in the game yet; the picture shows");
  return Answer(SpineHolderInitStatus::Error);
}

}  // namespace game
