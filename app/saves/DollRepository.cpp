#include "app/saves/DollRepository.h"

#include <algorithm>

#include "app/state/RecordJson.h"
#include "app/state/RecordTextReader.h"
#include "app/state/RecordTextWriter.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"

namespace game::Saves {
namespace {

// A full gallery's file is read straight into the records; text the direct reader does not take (damaged,
// hand-edited, unusual) goes through the tree reader, which also words the error.
engine::Status ReadSavesText(std::string_view text, DollsSave& state) {
  if (record_text::TryReadRecordText(text, state)) return engine::Status::Ok();
  return ReadRecordJson(text, state);
}

}  // namespace

DollRepository::DollRepository(const std::string& folder, std::shared_ptr<ISavesFileIo> io,
                               std::shared_ptr<const engine::IClock> clock)
    : saveFilePath(engine::Files::Combine(folder, kSaveFileName)), io_(std::move(io)), clock_(std::move(clock)) {}

engine::Task<void> DollRepository::LoadAsync() {
  if (!engine::Files::Exists(saveFilePath)) {
    state = DollsSave();
    // A first file that cannot be written (a folder in its place, a full disk) must not stop start-up;
    // the saves that follow report the same failure to their callers.
    std::string failure;
    try {
      co_await SaveAsync();
    } catch (const SavesFileError& e) {
      failure = e.what();
    }
    if (!failure.empty()) engine::PlatformLog::Error("Saved dolls file could not be created: " + failure);
  } else {
    SavesFileReadResult read = co_await io_->ReadAllTextAsync(saveFilePath);
    engine::Status parsed = read.text ? ReadSavesText(*read.text, state) : engine::Status::Error(read.error);
    if (parsed) {
      // Old records kept a full path; from the next write on only the file name is stored.
      for (auto& [id, record] : state.Dolls()) record.SetPreviewPath(record.PreviewFilename());
    } else {
      state = DollsSave();
      const bool movedAside = MoveDamagedFileAside(parsed.Message());
      if (movedAside) co_await SaveAsync();
    }
  }
  InitializeNextId();
}

bool DollRepository::MoveDamagedFileAside(const std::string& reason) {
  const std::string stamp = engine::FormatDateTime(clock_->LocalNow(), "yyyyMMdd-HHmmss");
  std::string target = saveFilePath + ".damaged-" + stamp;
  engine::Status moved = engine::Status::Error("not tried");
  for (int attempt = 1; attempt <= 100; ++attempt) {
    moved = engine::Files::Move(saveFilePath, target, false);
    if (moved || !engine::Files::Exists(target)) break;
    target = saveFilePath + ".damaged-" + stamp + "-" + std::to_string(attempt);
  }
  if (!moved) {
    damagedInPlace_ = true;
    engine::PlatformLog::Error(Format("Saved dolls could not be read ({0}) and the file could not be moved aside "
                                      "({1}); it is left untouched and no dolls are saved this run.",
                                      reason, moved.Message()));
    return false;
  }
  damagedCopy_ = target;
  engine::PlatformLog::Error(
      Format("Saved dolls could not be read ({0}); the file was kept as {1} and the game starts with no dolls.",
             reason, target));
  return true;
}

engine::Task<void> DollRepository::SaveAsync() {
  std::shared_ptr<engine::AsyncGate> gate = writeGate_;
  engine::GateLease lease = co_await gate->EnterAsync();
  if (damagedInPlace_) {
    throw SavesFileError("the saves file is damaged and could not be moved aside; it is not written over");
  }
  // Serialised only once the gate is ours, so a queued write carries every change made meanwhile.
  std::string text = record_text::WriteRecordText(state, true);
  co_await io_->WriteAllTextAsync(saveFilePath, std::move(text));
}

DollData* DollRepository::GetById(int id) {
  auto it = state.Dolls().find(id);
  return it == state.Dolls().end() ? nullptr : &it->second;
}

engine::Task<int> DollRepository::AddOrUpdateAsync(std::shared_ptr<DollData> data) {
  if (!data) co_return 0;
  const int id = data->Id();
  state.AddOrUpdateDoll(id, *data);
  co_await SaveAsync();
  co_return id;
}

engine::Task<bool> DollRepository::DeleteAsync(int id) {
  if (state.Dolls().erase(id) == 0) co_return false;
  co_await SaveAsync();
  co_return true;
}

int DollRepository::ReserveNextId() {
  if (nextId == 0) InitializeNextId();
  return nextId++;
}

void DollRepository::InitializeNextId() {
  nextId = state.Dolls().empty() ? 1 : state.Dolls().rbegin()->first + 1;
}

}  // namespace game::Saves
