/*
 * Builds the phrase list from JSON, resolving voice clips through a caller's lookup, and draws
 * random phrases from it.
 */
#include "foundation/audio/CelebratePhrases.h"

#include "engine/platform/Log.h"
#include "foundation/helpers/RandomUtility.h"

namespace game {

CelebratePhrases CelebratePhrases::FromJson(const engine::Json& json, const ClipLookup& clipByName) {
  CelebratePhrases phrases;
  const engine::Json& list = json.at("Phrases");
  for (const engine::Json& entry : list) {
    CelebratePhrase phrase;
    // Text is required and throws when absent, while Voiceover may be left out.
    phrase.Text = entry.at("Text").get<std::string>();
    const std::string clipName = entry.value("Voiceover", std::string());
    if (!clipName.empty() && clipByName) phrase.Voiceover = clipByName(clipName);
    // Also reached when no lookup was given; the phrase is kept without a voice.
    if (!clipName.empty() && !phrase.Voiceover) {
      engine::PlatformLog::Warning("CelebratePhrases: no clip '" + clipName + "' for phrase '" + phrase.Text + "'");
    }
    phrases.Phrases.push_back(std::move(phrase));
  }
  return phrases;
}

const CelebratePhrase* CelebratePhrases::GetRandomPhrase(engine::RandomGenerator& random) const {
  if (Phrases.empty()) return nullptr;
  // Points into Phrases, so it is valid only until that list changes or is destroyed.
  return &Phrases[random.Index(Phrases.size())];
}

const CelebratePhrase* CelebratePhrases::GetRandomPhrase() const { return GetRandomPhrase(RandomUtility::rnd()); }

}  // namespace game
