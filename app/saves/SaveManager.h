#pragma once
// The scene's owner of the saved dolls and their preview files: load at start-up, list, save with a
// capacity of 26, delete, preview paths.

#include <map>
#include <memory>
#include <string>

#include "app/saves/DollPreviewService.h"
#include "app/saves/DollRepository.h"
#include "app/saves/ISavesFileIo.h"
#include "app/state/DollData.h"
#include "engine/async/Task.h"
#include "engine/platform/Clock.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/AbstractMonoSingleton.h"

namespace game::Saves {

/// What the save manager needs from the device; the root hands it over when it creates the manager.
struct SaveManagerSetup {
  /// The persistent-data folder; "saves" is made inside it.
  std::string persistentDataPath;
  /// Defaults to file work on a worker thread that finishes at the frame loop's update points.
  std::shared_ptr<ISavesFileIo> io;
  /// For the names of damaged files kept aside; defaults to the system clock.
  std::shared_ptr<const engine::IClock> clock;
  /// Preview name stems; defaults to random GUIDs.
  Preview::DollPreviewService::NameSource previewNames;
};

class SaveManager : public AbstractMonoSingleton<SaveManager> {
 public:
  static constexpr int maxDollRepositoryCapacity = 26;

  /// Makes "saves" (and "saves/dollPreviews") when missing and the repository and preview service on it.
  /// Reads nothing yet.
  void Initialize(SaveManagerSetup setup);
  bool IsInitialized() const { return dollRepo != nullptr; }

  /// Loads the saves file; awaited once at start-up.
  engine::Task<void> LoadAsync();
  /// The live records by id (not a copy).
  std::map<int, DollData>& GetAllDolls() { return dollRepo->GetAll(); }
  /// The record with this id, or null.
  DollData* GetDoll(int id) { return dollRepo->GetById(id); }
  /// Gives a never-saved record its id (stored in the record), saves it, then drops the doll with the
  /// smallest id when more than 26 are stored. Answers the id (0 for no record).
  engine::Task<int> SaveDollAsync(std::shared_ptr<DollData> data);
  /// Deletes the record and its preview file; false when no record has that id.
  engine::Task<bool> DeleteDollAsync(int id);
  /// Writes the preview PNG carrying the record as it is now, then stores the file name in the record.
  /// Answers the name. Throws Preview::PreviewFileError when the file cannot be written.
  std::string SaveDollPreview(DollData& data, const engine::Texture& texture);
  /// The previews folder joined with the name; empty for a name the game does not write.
  std::string GetPreviewPath(const std::string& filename) const { return previewService->GetPreviewPath(filename); }

  const std::string& SaveDirectory() const { return saveDirectory; }
  DollRepository& Repository() { return *dollRepo; }
  Preview::DollPreviewService& PreviewService() { return *previewService; }

 private:
  std::shared_ptr<DollRepository> dollRepo;
  std::shared_ptr<Preview::DollPreviewService> previewService;
  std::string saveDirectory;
};

}  // namespace game::Saves
