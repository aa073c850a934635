#pragma once
// The key-value preference store: int, float and text values under text keys, kept in memory and written
// to one JSON object file (key to value, each value keeping its type) when saved.

#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Status.h"

namespace engine {

/// The preference store of one file. Setters change memory only; Save writes every pending change at
/// once, whole, through a temporary file and a rename. Thread-safe.
class Preferences {
 public:
  /// Loads the file when it exists. A file that cannot be read as a JSON object is moved aside as
  /// "<file>.damaged-yyyyMMdd-HHmmss" (local time from the clock), logged as an error, and the store
  /// starts empty; the damaged file is never written over. The clock is borrowed for the call only.
  Preferences(std::string filePath, const IClock& clock);

  /// The value when the key holds one of that type; the default when absent or of another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the whole store to the file when something changed since the last save (or the load). A
  /// failure is logged and returned, and the changes stay pending for the next Save.
  Status Save();
  /// True when there are changes not yet saved.
  bool HasUnsavedChanges() const;
  const std::string& FilePath() const { return filePath_; }

 private:
  void Load(const IClock& clock);
  void MoveAside(const IClock& clock, std::string_view reason);

  std::string filePath_;
  mutable std::mutex mutex_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
  // The damaged file could not be moved aside, so saving would destroy it.
  bool damagedInPlace_ = false;
};

}  // namespace engine
