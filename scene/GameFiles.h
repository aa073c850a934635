#pragma once
// The game's own files beside the content: the languages with their translations and fonts
// (settings/languages.json), the sound lists (settings/audio.json) and the attribution service's keys
// of each edition (settings/attribution.json), read from the game folder.
// A file that is missing or does not read gives a log line and leaves its part empty; the game runs on.

#include <string>

#include <optional>

#include "app/settings/DressUpSettingsAssets.h"
#include "foundation/localization/LocalizationTypes.h"

namespace game {

class AudioManager;

class GameFiles {
 public:
  /// The languages in menu order, each with its fonts loaded and its translation text read. A language
  /// whose name, fonts or translation cannot be read is left out (and logged).
  static Languages ReadLanguages(const std::string& gameFolder);
  /// Fills the audio manager's effects, voice lists, dating sounds and music from the sound lists.
  /// Returns the number of clips that loaded.
  static int LoadSounds(const std::string& gameFolder, AudioManager& audio);
  /// The attribution keys of the editions; none (and logged) when the file is missing or does not read.
  static std::optional<AppsFlyerSettings> ReadAttributionSettings(const std::string& gameFolder);
};

}  // namespace game
