/*
 * Keeps doll records and their preview pictures in step through a repository and a preview service
 * on one folder. Initialize builds both, so it comes first; LoadAsync then fills the records.
 * SaveDollPreview runs before SaveDollAsync, so the stored record already names its picture.
 */
#include "app/saves/SaveManager.h"

#include "app/saves/DollPreviewWithDollData.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/DebugLog.h"

namespace game::Saves {

void SaveManager::Initialize(SaveManagerSetup setup) {
  saveDirectory = engine::Files::Combine(setup.persistentDataPath, "saves");
  engine::Status created = engine::Files::CreateDirectory(saveDirectory);
  if (!created) engine::PlatformLog::Error("Saves folder could not be created: " + created.Message());
  if (!setup.io) setup.io = std::make_shared<BackgroundSavesFileIo>();
  if (!setup.clock) setup.clock = std::make_shared<engine::SystemClock>();
  dollRepo = std::make_shared<DollRepository>(saveDirectory, std::move(setup.io), std::move(setup.clock));
  previewService = std::make_shared<Preview::DollPreviewService>(saveDirectory, std::move(setup.previewNames));
}

engine::Task<void> SaveManager::LoadAsync() {
  // The local copy shares ownership, so the repository outlives the suspension.
  std::shared_ptr<DollRepository> repo = dollRepo;
  co_await repo->LoadAsync();
}

engine::Task<int> SaveManager::SaveDollAsync(std::shared_ptr<DollData> data) {
  std::shared_ptr<DollRepository> repo = dollRepo;
  // The id is set first because the repository files the record under it; a null record passes
  // through and yields 0.
  if (data && data->Id() <= 0) data->SetId(repo->ReserveNextId());
  const int id = co_await repo->AddOrUpdateAsync(data);
  // A new doll on top of 26 makes 27, and the map's first key, the smallest id, goes. At most one
  // leaves per save.
  if (static_cast<int>(repo->GetAll().size()) > maxDollRepositoryCapacity) {
    const int oldest = repo->GetAll().begin()->first;
    const bool deleted = co_await DeleteDollAsync(oldest);
    (void)deleted;
  }
  co_return id;
}

engine::Task<bool> SaveManager::DeleteDollAsync(int id) {
  std::shared_ptr<DollRepository> repo = dollRepo;
  DollData* record = repo->GetById(id);
  if (record == nullptr) co_return false;
  // Taken by value now, because the repository's delete destroys the record behind the pointer.
  const std::string preview = record->PreviewFilename();
  if (!preview.empty()) previewService->DeletePreview(preview);
  const bool removed = co_await repo->DeleteAsync(id);
  co_return removed;
}

std::string SaveManager::SaveDollPreview(DollData& data, const engine::Texture& texture) {
  std::string name = data.PreviewFilename();
  if (!name.empty() && !Preview::DollPreviewService::IsPreviewFilename(name)) {
    DebugLog::LogWarning("SaveManager: preview name '" + name + "' is not one the game writes; a new one is used");
    name.clear();
  }
  // The record goes in as it is now: a doll saved for the first time carries id 0 and no file name,
  // because callers save the preview before the record.
  const std::string text = engine::ToJson(data);
  const std::string path =
      previewService->SavePreviewWithData(texture, Data::DollPreviewWithDollData::KEY, text, name);
  // Reached only once the picture is written, so a throw leaves the record's old name.
  // "saves/dollPreviews/a.png" becomes "a.png".
  name = path.substr(path.find_last_of('/') + 1);
  data.SetPreviewPath(name);
  return name;
}

}  // namespace game::Saves
