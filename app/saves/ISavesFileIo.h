#pragma once
// The saves file is read and written asynchronously; this is the seam that does it, so tests can hold a
// write open and check that the next one waits.

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/async/Task.h"

namespace game::Saves {

/// A saves-file write that failed; reaches whoever awaited the save.
class SavesFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The outcome of reading the saves file: its text, or why it could not be read.
struct SavesFileReadResult {
  std::optional<std::string> text;
  std::string error;
};

/// Whole-file text reads and writes that complete later, on the main thread.
class ISavesFileIo {
 public:
  virtual ~ISavesFileIo() = default;
  virtual engine::Task<SavesFileReadResult> ReadAllTextAsync(std::string path) = 0;
  /// Replaces the file whole (temporary file and rename); fails with SavesFileError.
  virtual engine::Task<void> WriteAllTextAsync(std::string path, std::string text) = 0;
};

/// The game's own: the disk work runs on a worker thread and the task finishes on the main thread at the
/// next update point after it, so a save never holds up a frame. Needs a running frame loop (a current
/// scheduler) to finish.
class BackgroundSavesFileIo final : public ISavesFileIo {
 public:
  engine::Task<SavesFileReadResult> ReadAllTextAsync(std::string path) override;
  engine::Task<void> WriteAllTextAsync(std::string path, std::string text) override;
};

/// Reads and writes at once through the platform's file operations; the tasks are complete on return.
class DirectSavesFileIo final : public ISavesFileIo {
 public:
  engine::Task<SavesFileReadResult> ReadAllTextAsync(std::string path) override;
  engine::Task<void> WriteAllTextAsync(std::string path, std::string text) override;
};

}  // namespace game::Saves
