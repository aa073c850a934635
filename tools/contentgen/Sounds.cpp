/*
 * Synthesises the game's audio from short recipes of tones instead of recorded files. A recipe is
 * a list of tones; it is rendered to samples at kSoundRate and encoded as WAV bytes, and each
 * result is stored with its group and name. One number derived from the caller's seed feeds all
 * the rendering, so the same seed gives the same recipes and noise seed again. The music differs
 * in that two separate tone lists are rendered and mixed before encoding.
 */
#include "tools/contentgen/Sounds.h"

#include "engine/audio/ToneSynth.h"
#include "engine/audio/WavWriter.h"

namespace contentgen {

using engine::Tone;
using engine::Waveform;

namespace {

// Shorthand for the recipes: pitch glides from `from` to `to`, and the sixth Tone field is fixed
// at 0.005. Equal pitches give a steady note.
Tone T(Waveform w, float from, float to, float seconds, float amp = 0.4f, float release = 0.05f) {
  return {w, from, to, seconds, amp, 0.005f, release};
}

// Rendering and encoding must use the same rate, or the clip would play at the wrong pitch and
// length.
std::vector<std::uint8_t> Wav(const std::vector<Tone>& tones, std::uint32_t seed) {
  auto samples = engine::ToneSynth::Sequence(tones, kSoundRate, seed);
  return engine::WavWriter::Encode(samples, kSoundRate, 1);
}

// Looks the name up in a chain of comparisons. A name without a branch gets the plain 440 Hz tone
// at the end, not an error, so a new entry in EffectNames needs its own branch here to sound
// different.
std::vector<Tone> EffectRecipe(const std::string& name) {
  constexpr auto S = Waveform::Sine, Q = Waveform::Square, Tr = Waveform::Triangle, N = Waveform::Noise;
  if (name == "brush") return {T(N, 800, 800, 0.35f, 0.18f, 0.15f)};
  if (name == "button") return {T(Tr, 880, 1200, 0.06f, 0.4f, 0.03f)};
  if (name == "cotton") return {T(N, 500, 500, 0.25f, 0.12f, 0.15f)};
  if (name == "cream") return {T(S, 300, 520, 0.2f, 0.35f), T(S, 520, 400, 0.12f, 0.3f)};
  if (name == "patch") return {T(Tr, 600, 300, 0.12f, 0.4f)};
  if (name == "photo") return {T(N, 4000, 4000, 0.05f, 0.4f, 0.02f), T(Q, 1800, 900, 0.08f, 0.2f)};
  if (name == "shine") return {T(S, 1320, 1760, 0.12f, 0.3f), T(S, 1760, 2200, 0.18f, 0.25f, 0.12f)};
  if (name == "shower") return {T(N, 1000, 1000, 1.5f, 0.15f, 0.1f)};
  if (name == "start_over") return {T(Tr, 660, 440, 0.15f), T(Tr, 440, 660, 0.2f)};
  if (name == "tweezers") return {T(Q, 2400, 2000, 0.05f, 0.2f, 0.02f)};
  // Four rising notes whose lengths add up to 0.99 s (3 × 0.18 + 0.45); the last one has the
  // longer release so that it fades out.
  if (name == "logo_sound") return {T(S, 523, 523, 0.18f), T(S, 659, 659, 0.18f), T(S, 784, 784, 0.18f), T(S, 1047, 1047, 0.45f, 0.4f, 0.3f)};
  if (name == "swing") return {T(N, 600, 600, 0.25f, 0.2f, 0.2f)};
  if (name == "notification") return {T(S, 988, 988, 0.12f), T(S, 1319, 1319, 0.25f, 0.35f, 0.2f)};
  if (name == "magic") return {T(S, 600, 1800, 0.6f, 0.3f, 0.3f)};
  if (name == "tooth_brushing") return {T(N, 1500, 1500, 0.5f, 0.14f, 0.1f)};
  if (name == "food_pop") return {T(S, 200, 900, 0.08f, 0.5f, 0.04f)};
  if (name == "spray") return {T(N, 3000, 3000, 0.4f, 0.18f, 0.25f)};
  if (name == "whitening") return {T(S, 1500, 2500, 0.3f, 0.25f, 0.2f)};
  if (name == "success") return {T(Tr, 523, 523, 0.12f), T(Tr, 659, 659, 0.12f), T(Tr, 784, 784, 0.12f), T(Tr, 1047, 1047, 0.35f, 0.4f, 0.25f)};
  if (name == "nailsfile") return {T(N, 2000, 2000, 0.3f, 0.16f, 0.05f), T(N, 1800, 1800, 0.3f, 0.16f, 0.1f)};
  if (name == "nailscutters") return {T(Q, 3000, 2500, 0.04f, 0.25f, 0.02f)};
  if (name == "get_sticker") return {T(S, 784, 784, 0.1f), T(S, 1175, 1175, 0.25f, 0.35f, 0.2f)};
  return {T(S, 440, 440, 0.2f)};
}

}  // namespace

const std::vector<std::string>& EffectNames() {
  // Each name here has a branch in EffectRecipe, and the spelling must match exactly.
  static const std::vector<std::string> kNames = {
      "brush", "button", "cotton", "cream", "patch", "photo", "shine", "shower", "start_over", "tweezers", "logo_sound",
      "swing", "notification", "magic", "tooth_brushing", "food_pop", "spray", "whitening", "success", "nailsfile",
      "nailscutters", "get_sticker"};
  return kNames;
}

std::vector<SoundFile> MakeSounds(unsigned long long seed) {
  std::vector<SoundFile> out;
  // The product is cut to its low 32 bits, so seeds that differ by a multiple of 2^32 sound alike.
  // The added 1 turns seed 0 into 1.
  auto noiseSeed = static_cast<std::uint32_t>(seed * 2654435761u + 1);
  for (const auto& name : EffectNames()) out.push_back({"effects", name, Wav(EffectRecipe(name), noiseSeed)});

  // Doll voices: short sung syllables (two-note "hm-hm", a rising "ooh", a giggle), per list.
  constexpr auto S = Waveform::Sine, Tr = Waveform::Triangle;
  const char* lists[] = {"mainmenu", "touch", "happy", "care", "contest_touch", "contest_congratulation", "contest_liked"};
  int li = 0;
  for (const char* list : lists) {
    for (int v = 0; v < 3; ++v) {
      // Pitch in Hz rises by 40 per variant and 15 per list, from 520 for the first clip to 520 +
      // 80 + 90 = 690 for the last. Inserting a list in the middle therefore shifts the pitch of
      // those after it.
      float base = 520 + 40 * v + 15 * li;
      // In the two-note variant the second tone starts where the first ends: 520 to 624, then 624
      // to 780 for the first list.
      std::vector<Tone> voice = v == 0   ? std::vector<Tone>{T(S, base, base * 1.2f, 0.14f, 0.35f), T(S, base * 1.2f, base * 1.5f, 0.2f, 0.35f, 0.12f)}
                                : v == 1 ? std::vector<Tone>{T(Tr, base, base * 1.6f, 0.35f, 0.3f, 0.2f)}
                                         : std::vector<Tone>{T(S, base * 1.5f, base * 1.4f, 0.07f), T(S, base * 1.6f, base * 1.5f, 0.07f), T(S, base * 1.7f, base * 1.6f, 0.1f)};
      // Variants are numbered from 1 in the names: mainmenu_1 to mainmenu_3.
      out.push_back({"voices", std::string(list) + "_" + std::to_string(v + 1), Wav(voice, noiseSeed)});
    }
    ++li;
  }
  out.push_back({"dating", "start_date", Wav({T(S, 660, 660, 0.15f), T(S, 880, 880, 0.15f), T(S, 1100, 1100, 0.4f, 0.35f, 0.3f)}, noiseSeed)});
  out.push_back({"dating", "boy_touch", Wav({T(Tr, 300, 360, 0.2f, 0.35f)}, noiseSeed)});
  // The middle pitch rises with the variant (260, 290, 320 Hz), but all three fall to 200 Hz at
  // the end.
  for (int v = 0; v < 3; ++v)
    out.push_back({"dating", "boy_" + std::to_string(v + 1), Wav({T(Tr, 220 + 30 * v, 260 + 30 * v, 0.18f), T(Tr, 260 + 30 * v, 200, 0.2f, 0.35f, 0.1f)}, noiseSeed)});

  // Music: a gentle eight-bar tune over a bass line, about 16 seconds, made to loop.
  const float melody[] = {523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587};
  const float bass[] = {131, 131, 175, 175, 147, 147, 196, 196};
  std::vector<Tone> tune, low;
  // `bar` counts passes through the melody, not musical bars: 16 notes of 0.5 s, played twice,
  // make 16 s.
  for (int bar = 0; bar < 2; ++bar)
    for (float m : melody) tune.push_back({Tr, m, m, 0.5f, 0.22f, 0.02f, 0.15f});
  // The bass must last as long as the tune for the loop to close evenly: 8 notes of 1 s, twice, is
  // also 16 s.
  for (int bar = 0; bar < 2; ++bar)
    for (float b : bass) low.push_back({S, b, b, 1.0f, 0.25f, 0.05f, 0.3f});
  auto music = engine::ToneSynth::Sequence(tune, kSoundRate, noiseSeed);
  // The bass is mixed into `music` itself, which is why the result is encoded directly below
  // instead of through Wav.
  engine::ToneSynth::MixInto(music, engine::ToneSynth::Sequence(low, kSoundRate, noiseSeed));
  out.push_back({"music", "main_theme", engine::WavWriter::Encode(music, kSoundRate, 1)});
  return out;
}

}  // namespace contentgen
