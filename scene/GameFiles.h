#pragma once
// The game's own files beside the content: the languages with their translations and fonts
// (settings/languages.json) and the sound lists (settings/audio.json), read from the game folder.
// A file that is missing or does not read gives a log line and leaves its part empty; the game runs on.

#include <string>

#include "foundation/LocalizationTypes.h"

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
};

}  // namespace game
