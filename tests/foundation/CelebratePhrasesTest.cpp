/*
 * Checks how a list of phrases is read from JSON and how one is drawn at random. Reading passes
 * each voice name to a lookup function supplied by the caller, and the tests supply one that knows
 * two silent clips. Drawing returns a pointer into the list itself, or null when the list is
 * empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"
#include "foundation/audio/CelebratePhrases.h"

namespace game {
namespace {

// Shared for the whole file, so tests can compare clip pointers and not just names.
const AudioClipPtr kWow = engine::AudioClip::Silence("wow", 0.1f);
const AudioClipPtr kGreat = engine::AudioClip::Silence("great", 0.1f);

// Stands in for the asset lookup; null means that no clip has that name.
AudioClipPtr Voice(const std::string& name) {
  if (name == "wow") return kWow;
  if (name == "great") return kGreat;
  return nullptr;
}

TEST(CelebratePhrasesTest, ReadsTheAssetAndFindsTheVoicesByName) {
  engine::ScopedLogCapture log;
  const CelebratePhrases phrases = CelebratePhrases::FromJson(engine::Json::parse(R"({"Phrases": [
      {"Text": "celebrate_wow", "Voiceover": "wow"},
      {"Text": "celebrate_great", "Voiceover": "great"},
      {"Text": "celebrate_silent", "Voiceover": "missing"},
      {"Text": "celebrate_unvoiced"}]})"),
                                                              Voice);
  ASSERT_EQ(phrases.Phrases.size(), 4u);
  EXPECT_EQ(phrases.Phrases[0].Text, "celebrate_wow");
  EXPECT_EQ(phrases.Phrases[0].Voiceover, kWow);
  EXPECT_EQ(phrases.Phrases[1].Voiceover, kGreat);
  EXPECT_EQ(phrases.Phrases[2].Text, "celebrate_silent");
  EXPECT_EQ(phrases.Phrases[2].Voiceover, nullptr);
  EXPECT_EQ(phrases.Phrases[3].Voiceover, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no clip 'missing' for phrase 'celebrate_silent'"));
  // Just one warning: a voice name that is not found is reported, while a phrase that names no
  // voice is accepted silently.
  EXPECT_EQ(log.Lines().size(), 1u);

  // Text is required, unlike Voiceover: leaving it out throws.
  EXPECT_THROW(CelebratePhrases::FromJson(engine::Json::parse(R"({"Phrases": [{"Voiceover": "wow"}]})"), Voice),
               engine::Json::exception);
}

TEST(CelebratePhrasesTest, DrawsEveryPhraseAndOnlyThose) {
  CelebratePhrases phrases;
  EXPECT_EQ(phrases.GetRandomPhrase(), nullptr);

  phrases.Phrases = {{"only", kWow}};
  engine::RandomGenerator random(5);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(phrases.GetRandomPhrase(random), &phrases.Phrases[0]);

  phrases.Phrases = {{"a", kWow}, {"b", kGreat}, {"c", nullptr}};
  std::set<std::string> drawn;
  // The fixed seed makes the draws repeatable, and with three phrases 200 draws leave practically
  // no chance of missing one.
  for (int i = 0; i < 200; ++i) {
    const CelebratePhrase* phrase = phrases.GetRandomPhrase(random);
    ASSERT_NE(phrase, nullptr);
    // The two bounds show that the result points at an element of the vector and not at a copy.
    ASSERT_GE(phrase, phrases.Phrases.data());
    ASSERT_LT(phrase, phrases.Phrases.data() + phrases.Phrases.size());
    drawn.insert(phrase->Text);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace game
