#pragma once
// The key-value preference store: int, float and text values under text keys, kept in memory and written
// to one JSON object file (key to value, each value keeping its type) when saved.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Status.h"

namespace engine {

/// The preference store of one file. Setters change memory only; Save writes every pending change at
/// once, whole, through a temporary file and a rename. A game that must not wait for the disk asks for a
/// save (RequestSave) and has the requests written on the store's own writer thread once a frame
/// (SaveRequestedInBackground). Thread-safe.
class Preferences {
 public:
  /// Loads the file when it exists, after any write of this process still under way to it. A file that
  /// cannot be read as a JSON object is moved aside as "<file>.damaged-yyyyMMdd-HHmmss" (local time from
  /// the clock), logged as an error, and the store starts empty; the damaged file is never written over.
  /// The clock is borrowed for the call only.
  Preferences(std::string filePath, const IClock& clock);
  /// Writes a save still requested, then waits for the writer thread: nothing asked for is lost.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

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
  /// failure is logged and returned, and the changes stay pending for the next Save. Waits first for a
  /// background write under way, so the file always ends with the newest values.
  Status Save();
  /// Asks for a save without writing anything now; SaveRequestedInBackground (or Save, or the end of the
  /// store) carries it out.
  void RequestSave();
  bool SaveRequested() const;
  /// When a save was asked for: takes the values as they are now and writes them on the writer thread,
  /// returning at once. A newer request replaces one not yet begun. A failed write is logged and its
  /// changes stay pending for the next save.
  void SaveRequestedInBackground();
  /// Waits until the writer thread has nothing left to write.
  void WaitForBackgroundSave() const;
  /// Waits until no store of this process has a background write to `filePath` under way (a reader of
  /// the file sees what was last saved).
  static void WaitForWritesTo(const std::string& filePath);
  /// True when there are changes not yet saved.
  bool HasUnsavedChanges() const;
  const std::string& FilePath() const { return filePath_; }

 private:
  class Writer;

  void Load(const IClock& clock);
  void MoveAside(const IClock& clock, std::string_view reason);
  /// Writes one snapshot unless a newer one is already on disk. Called with fileMutex_ held.
  Status WriteSnapshot(const std::string& text, uint64_t generation);
  /// The writer thread's write; a failure leaves the changes pending.
  void WriteInBackground(const std::string& text, uint64_t generation);

  std::string filePath_;
  mutable std::mutex mutex_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
  bool saveRequested_ = false;
  // The damaged file could not be moved aside, so saving would destroy it.
  bool damagedInPlace_ = false;
  // Every snapshot taken gets the next number; the file holds the one numbered writtenGeneration_.
  uint64_t generation_ = 0;
  std::mutex fileMutex_;
  uint64_t writtenGeneration_ = 0;
  std::unique_ptr<Writer> writer_;
};

}  // namespace engine
