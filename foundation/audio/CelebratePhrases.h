#pragma once
// What the photo screen's celebration says: a localisation key and the voice that reads it, one drawn
// at random for each celebration. The asset lists the voice by clip name; the clips come from the
// audio content, so reading the asset takes a lookup by name.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/platform/RandomGenerator.h"
#include "foundation/audio/IAudioManger.h"

namespace game {

struct CelebratePhrase {
  /// Localisation key of the phrase.
  std::string Text;
  AudioClipPtr Voiceover;
};

struct CelebratePhrases {
  std::vector<CelebratePhrase> Phrases;

  /// Finds a clip by its name; null when there is no such clip.
  using ClipLookup = std::function<AudioClipPtr(const std::string&)>;
  /// Reads {"Phrases": [{"Text": key, "Voiceover": clip name}, ...]}. A phrase whose clip is unknown
  /// keeps its text without a voice (logged); a record that is not of this shape throws
  /// engine::Json's type error.
  static CelebratePhrases FromJson(const engine::Json& json, const ClipLookup& clipByName);

  /// A phrase drawn with equal chances; null when there are none.
  const CelebratePhrase* GetRandomPhrase(engine::RandomGenerator& random) const;
  /// The same from the game's shared random source.
  const CelebratePhrase* GetRandomPhrase() const;
};

}  // namespace game
