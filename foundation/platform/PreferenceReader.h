#pragma once
// Read access to the player's stored settings for the managers that only look at a switch or an index
// ("music", "sounds", "language"). The application hands them its preference owner; until then they
// run without one and take the defaults of a fresh install.

#include <string_view>

#include "engine/platform/Preferences.h"

namespace game {

/// The few reads the audio and localization managers make of the preferences.
class IPreferenceReader {
 public:
  virtual ~IPreferenceReader() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
};

/// Reads straight from the engine's preference store (borrowed; it must outlive the reader).
class EnginePreferenceReader final : public IPreferenceReader {
 public:
  explicit EnginePreferenceReader(const engine::Preferences& store) : store_(store) {}
  bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return store_.GetInt(key, defaultValue); }

 private:
  const engine::Preferences& store_;
};

}  // namespace game
