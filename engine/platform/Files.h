#pragma once
// Synchronous whole-file operations on the device's file system. Paths are UTF-8 text. Nothing here throws
// for an I/O failure: queries answer false / nullopt, changes answer a Status with the reason, and reads
// can hand their reason back through an optional error pointer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Status.h"

namespace engine {

/// File operations (static; the file system is the one shared thing they touch).
class Files {
 public:
  /// True for an existing regular file (a folder is not a file).
  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  /// Size in bytes of a regular file; nullopt when there is none.
  static std::optional<int64_t> Length(const std::string& path);
  /// Last modification time, UTC kind, to 100 ns; nullopt when there is no such file or folder.
  static std::optional<DateTime> LastWriteTimeUtc(const std::string& path);
  /// Sets the last modification time; local values are taken as UTC wall-clock readings.
  static Status SetLastWriteTimeUtc(const std::string& path, DateTime utc);

  /// The whole file; nullopt (reason in *error when given) when it cannot be read.
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                          std::string* error = nullptr);
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);

  /// Replaces the file whole: writes a temporary file beside it, flushes it to disk and renames it over
  /// the target, so a reader sees the old content or the new, never a part. Creates missing parent
  /// folders. On failure the old file is untouched and the temporary file removed.
  static Status WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  static Status WriteAllText(const std::string& path, std::string_view text);

  /// Removes a file; a file that is already gone counts as success. Folders are refused.
  static Status Delete(const std::string& path);
  /// Moves or renames a file, across file systems too. An existing target is an error unless overwrite.
  static Status Move(const std::string& from, const std::string& to, bool overwrite = false);
  /// Creates the folder and every missing parent; an existing folder is success.
  static Status CreateDirectory(const std::string& path);
  /// Makes the folder when missing and writes (then removes) a small file in it: an error when files
  /// cannot be kept there (a read-only folder, a file in its place).
  static Status CheckWritableFolder(const std::string& path);
  /// Removes a folder and everything inside; a missing folder is success.
  static Status DeleteDirectory(const std::string& path);
  /// Paths of the regular files in the folder (in sub-folders too when recursive), sorted by path;
  /// nullopt when the folder cannot be listed.
  static std::optional<std::vector<std::string>> EnumerateFiles(const std::string& folder,
                                                                bool recursive = false);

  /// Joins path parts with "/" (an absolute later part replaces what came before).
  static std::string Combine(std::string_view a, std::string_view b);
};

}  // namespace engine
