/*
 * Builds the skeleton layers of a preview from a saved record. Each InitFrom releases the earlier
 * content, answers EmptyData when the record has nothing for its layer, and otherwise starts a
 * static coroutine that fetches the assets and prepares a skeleton. After the fetch the coroutine
 * checks for cancellation and looks its layer up again. Show is a separate step, so the caller can
 * wait for all layers and reveal them together; Release cancels the running build and clears the
 * result.
 */
#include "menu/preview/DollUIPlaceholders.h"

#include "content/loaders/DownloadManager.h"
#include "content/loaders/IDollAssetLoader.h"
#include "content/services/ContentServices.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollDressUpReader.h"
#include "dressup/pets/Pet.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/bus/EventBus.h"
#include "menu/preview/SpineScaler.h"

namespace game {
namespace {

// Wraps a known status in a task, so that an InitFrom, which is no coroutine itself, can answer
// without starting a build.
engine::Task<SpineHolderInitStatus> Answer(SpineHolderInitStatus status) {
  co_return status;
}

}  // namespace

engine::Task<SpineHolderInitStatus> DollUIPlaceholder::InitFrom(std::shared_ptr<const DollData> dollData) {
  Release();
  if (!dollData) return Answer(SpineHolderInitStatus::EmptyData);
  dollLoaderToken = std::make_shared<engine::CancellationTokenSource>();
  // The incoming record is const and shared with the other layers, so the doll gets a copy of her
  // own. The source is handed over as a shared pointer because Release drops the member while the
  // build may still be waiting.
  return Build(this, std::make_shared<DollData>(*dollData), dollLoaderToken);
}

engine::Task<SpineHolderInitStatus> DollUIPlaceholder::Build(
    engine::Ref<DollUIPlaceholder> self, std::shared_ptr<DollData> record,
    std::shared_ptr<engine::CancellationTokenSource> source) {
  IDollAssetLoader* loader = DownloadManager::DollLoader();
  if (loader == nullptr) {
    engine::PlatformLog::Warning("DollPreview: no doll loader in the game; the picture shows");
    co_return SpineHolderInitStatus::Error;
  }
  std::optional<DollDressUpFullSettings> settings =
      co_await GetDressUpFullSettings(*loader, record->DollName());
  // Checked before the layer is touched: a cancelled build must not dress the doll over what a
  // newer InitFrom has set up.
  if (source->IsCancellationRequested()) co_return SpineHolderInitStatus::Cancel;
  if (!settings) co_return SpineHolderInitStatus::Error;
  DollUIPlaceholder* layer = self.Get();
  DollDressUp* doll = layer != nullptr ? layer->dollDressUp.Get() : nullptr;
  if (doll == nullptr) co_return SpineHolderInitStatus::Error;
  doll->ApplySettings(*settings);
  // The layer takes hold of the record before Init receives its state. isInitialized is set last,
  // so Show does nothing until every step is through.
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
  // The animation and the skeleton are cleared before record_ is dropped, since the doll dresses
  // from that record's state.
  if (DollDressUp* doll = dollDressUp.Get()) doll->ClearAnimation();
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) {
    ui->SetSkeletonData(nullptr, nullptr);
    ui->SetEnabled(false);
  }
  record_.reset();
  isInitialized = false;
}

engine::Task<SpineHolderInitStatus> PetUIPlaceholder::InitFrom(std::shared_ptr<const DollData> dollData) {
  Release();
  // Pet id -1 stands for no pet. EmptyData lets the preview show the doll without one, whereas
  // Error would bring back the picture.
  if (!dollData || dollData->PetData().PetId() == -1) return Answer(SpineHolderInitStatus::EmptyData);
  if (petLoaderToken) petLoaderToken->Cancel();
  petLoaderToken = std::make_shared<engine::CancellationTokenSource>();
  // Id and state are passed by themselves, so the build does not depend on the record staying
  // alive.
  return Build(this, dollData->PetData().PetId(), dollData->PetData().PetState(), petLoaderToken);
}

engine::Task<SpineHolderInitStatus> PetUIPlaceholder::Build(
    engine::Ref<PetUIPlaceholder> self, int petId, PetState state,
    std::shared_ptr<engine::CancellationTokenSource> source) {
  IPetsManager* pets = EventBus::GetSubscribers<IPetsManager>().FirstOrDefault();
  if (pets == nullptr) {
    engine::PlatformLog::Warning("DollPreview: no pet catalogue in the game; the picture shows");
    co_return SpineHolderInitStatus::Error;
  }
  engine::SkeletonParts data = co_await pets->GetPetSkeletonData(petId);
  if (source->IsCancellationRequested()) co_return SpineHolderInitStatus::Cancel;
  if (!data.first) co_return SpineHolderInitStatus::Error;
  PetUIPlaceholder* layer = self.Get();
  Pet* pet = layer != nullptr ? layer->pet.Get() : nullptr;
  if (pet == nullptr) co_return SpineHolderInitStatus::Error;
  // The colours come from the catalogue by pet id; only the pet's state comes from the saved
  // record.
  std::vector<engine::Color> colors = pets->GetPetColors(petId);
  pet->ApplySkeletonData(data);
  pet->Init(state, std::move(colors));
  pet->SetDefaultAnimation();
  layer->isInitialized = true;
  co_return SpineHolderInitStatus::Successeful;
}

void PetUIPlaceholder::Show() {
  // After an empty, failed or cancelled build the flag is still false, so the layer is not
  // switched on.
  if (!isInitialized) return;
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) ui->SetEnabled(true);
}

void PetUIPlaceholder::Release() {
  if (petLoaderToken) petLoaderToken->Cancel();
  petLoaderToken.reset();
  if (Pet* p = pet.Get()) p->ClearAnimation();
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) {
    // The graphic is emptied and disabled but kept, because the next build uses the same
    // component.
    ui->SetSkeletonData(nullptr, nullptr);
    ui->SetEnabled(false);
  }
  isInitialized = false;
}

engine::Task<SpineHolderInitStatus> CategoryUIPlaceholder::InitFrom(
    std::shared_ptr<const DollData> dollData) {
  Release();
  if (!dollData) return Answer(SpineHolderInitStatus::EmptyData);
  // The entry's value is the item id: animation mapped to 7 spawns item 7, and a record without
  // the entry answers EmptyData.
  const auto entry = dollData->CatogorySettings().find(Category::animation);
  if (entry == dollData->CatogorySettings().end()) return Answer(SpineHolderInitStatus::EmptyData);
  if (loaderToken) loaderToken->Cancel();
  loaderToken = std::make_shared<engine::CancellationTokenSource>();
  return SpawnItem(entry->second, loaderToken->Token());
}

// It does not remove an earlier skeleton, so a direct caller runs Release before spawning again.
// Release cancels only loaderToken; a caller's own token remains the caller's to cancel.
engine::Task<SpineHolderInitStatus> CategoryUIPlaceholder::SpawnItem(int itemId,
                                                                     engine::CancellationToken token) {
  return Spawn(this, itemId, std::move(token));
}

engine::Task<SpineHolderInitStatus> CategoryUIPlaceholder::Spawn(engine::Ref<CategoryUIPlaceholder> self,
                                                                 int itemId,
                                                                 engine::CancellationToken token) {
  ICategoryAnimationManager* animations =
      EventBus::GetSubscribers<ICategoryAnimationManager>().FirstOrDefault();
  if (animations == nullptr) {
    engine::PlatformLog::Warning(
        "DollPreview: no category animation catalogue in the game; the picture shows");
    co_return SpineHolderInitStatus::Error;
  }
  CategoryAnimationSpine* loaded = co_await animations->GetItem(itemId, nullptr);
  if (loaded == nullptr) co_return SpineHolderInitStatus::Error;
  // The loaded template is ours: it goes on every path once its skeleton has been taken.
  engine::GameObject& templ = loaded->gameObject();
  CategoryUIPlaceholder* layer = self.Get();
  engine::GameObject* target = layer != nullptr ? layer->spineObject.Get() : nullptr;
  // A cancelled build, a destroyed layer and a missing holder all answer Cancel, and the template
  // is destroyed first because nobody else would do it.
  if (token.IsCancellationRequested() || target == nullptr) {
    templ.scene().DestroyImmediate(templ);
    co_return SpineHolderInitStatus::Cancel;
  }
  engine::SkeletonAnimation* source = templ.GetComponent<engine::SkeletonAnimation>();
  if (source == nullptr || !source->skeletonData) {
    templ.scene().DestroyImmediate(templ);
    co_return SpineHolderInitStatus::Error;
  }
  // Every build adds a new component, which Release destroys again; the doll and pet layers reuse
  // the one they were given.
  auto& ui = target->AddComponent<engine::SkeletonGraphic>();
  // The animation is decoration and must not take touches meant for the interface around it.
  ui.raycastTarget = false;
  // Where a scaler sizes the holder, the skeleton draws at its own size and the scaler fits it.
  ui.fitToRect = target->GetComponent<SpineScaler>() == nullptr;
  ui.SetSkeletonData(source->skeletonData, source->atlas);
  if (!source->animationName.empty()) ui.SetLoopingAnimation(source->animationName);
  ui.SetEnabled(false);
  layer->skeletonGraphic = &ui;
  // The template can go only now, since its skeleton data, atlas and animation name were read from
  // it just above.
  templ.scene().DestroyImmediate(templ);
  co_return SpineHolderInitStatus::Successeful;
}

void CategoryUIPlaceholder::Show() {
  // No flag is needed here: the reference is empty until Spawn has prepared the skeleton, and
  // again after Release.
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) ui->SetEnabled(true);
}

void CategoryUIPlaceholder::Release() {
  if (loaderToken) loaderToken->Cancel();
  loaderToken.reset();
  if (engine::SkeletonGraphic* ui = skeletonGraphic.Get()) {
    // Disabling hides the skeleton without relying on when Destroy takes effect. Clearing the
    // reference afterwards leaves nothing for Show or a second Release to act on.
    ui->SetEnabled(false);
    engine::Destroy(*ui);
  }
  skeletonGraphic = nullptr;
}

}  // namespace game
