/*
 * Reads and writes whole text files as coroutine tasks, either directly inside the coroutine or by
 * awaiting the engine's file tasks. In both variants a failed read comes back as an error in the
 * result, while a failed write throws SavesFileError.
 */
#include "app/saves/ISavesFileIo.h"
#include "engine/async/FileTasks.h"
#include "engine/platform/Files.h"

namespace game::Saves {

engine::Task<SavesFileReadResult> DirectSavesFileIo::ReadAllTextAsync(std::string path) {
  SavesFileReadResult result;
  result.text = engine::Files::ReadAllText(path, &result.error);
  co_return result;
}

engine::Task<void> DirectSavesFileIo::WriteAllTextAsync(std::string path, std::string text) {
  engine::Status status = engine::Files::WriteAllText(path, text);
  if (!status) throw SavesFileError(status.Message());
  // Nothing is awaited here, so this statement is what makes the function a coroutine.
  co_return;
}

engine::Task<SavesFileReadResult> BackgroundSavesFileIo::ReadAllTextAsync(std::string path) {
  engine::FileReadResult read = co_await engine::ReadAllBytesAsync(std::move(path));
  SavesFileReadResult result;
  if (read.bytes) {
    // An empty file gives a present but empty text, distinct from a failed read.
    result.text.emplace(read.bytes->begin(), read.bytes->end());
  } else {
    result.error = std::move(read.error);
  }
  co_return result;
}

engine::Task<void> BackgroundSavesFileIo::WriteAllTextAsync(std::string path, std::string text) {
  engine::Status status = co_await engine::WriteAllTextAsync(std::move(path), std::move(text));
  if (!status) throw SavesFileError(status.Message());
}

}  // namespace game::Saves
