#pragma once
// The saves file and the saved doll records it holds.

#include <map>
#include <memory>
#include <string>

#include "app/saves/ISavesFileIo.h"
#include "app/state/DollData.h"
#include "engine/async/AsyncGate.h"
#include "engine/async/Task.h"
#include "engine/platform/Clock.h"

namespace game::Saves {

/// The saved dolls in memory, authoritative once loaded; every change rewrites the whole file. Writes
/// go through one gate, so two saves (or a save and a delete) never overlap even when the file writes
/// complete later.
class DollRepository {
 public:
  static constexpr const char* kSaveFileName = "dollsSave.json";

  /// The saves file is "dollsSave.json" in the folder. The io and the clock are shared with the owner.
  DollRepository(const std::string& folder, std::shared_ptr<ISavesFileIo> io,
                 std::shared_ptr<const engine::IClock> clock);

  /// Reads the file (writing an empty one when there is none). A file that cannot be read or parsed is
  /// moved aside with the time in its name, logged, and the run starts with no dolls; it is never
  /// written over.
  engine::Task<void> LoadAsync();
  /// Writes the records as indented JSON, after any write still running.
  engine::Task<void> SaveAsync();

  /// The live records by id.
  std::map<int, DollData>& GetAll() { return state.Dolls(); }
  /// The record with this id, or null.
  DollData* GetById(int id);
  /// Stores the record under its id (replacing one with that id) and saves; the id, or 0 for no record.
  engine::Task<int> AddOrUpdateAsync(std::shared_ptr<DollData> data);
  /// Removes the record and saves; false when there was none.
  engine::Task<bool> DeleteAsync(int id);
  /// The next unused id of this run.
  int ReserveNextId();
  /// Next id = largest stored id + 1 (1 when empty).
  void InitializeNextId();

  const std::string& SaveFilePath() const { return saveFilePath; }
  /// Where the last damaged file was put; empty when none was.
  const std::string& DamagedFileCopy() const { return damagedCopy_; }

 private:
  // Answers whether the file was moved aside (and may therefore be written afresh).
  bool MoveDamagedFileAside(const std::string& reason);

  std::string saveFilePath;
  DollsSave state;
  int nextId = 0;

  std::shared_ptr<ISavesFileIo> io_;
  std::shared_ptr<const engine::IClock> clock_;
  std::shared_ptr<engine::AsyncGate> writeGate_ = std::make_shared<engine::AsyncGate>();
  std::string damagedCopy_;
  // A damaged file that could not be moved aside stays where it is and nothing is written over it.
  bool damagedInPlace_ = false;
};

}  // namespace game::Saves
