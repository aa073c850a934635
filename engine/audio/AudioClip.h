#pragma once
// A decoded sound: immutable once made and shared by every source that plays it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// Outcome of decoding clip bytes: a clip, or a readable reason why there is none.
struct AudioClipDecodeResult {
  std::shared_ptr<const AudioClip> clip;
  std::string error;

  explicit operator bool() const { return clip != nullptr; }
};

/// Interleaved signed 16-bit PCM with a name; `Length()` is what game logic waits on.
class AudioClip {
 public:
  /// Clips longer than this many sample frames are refused (about 23 minutes at 48 kHz).
  static constexpr std::size_t kMaxFrames = std::size_t{1} << 26;
  static constexpr int kMaxChannels = 2;
  static constexpr int kMaxFrequency = 384000;

  /// Takes ownership of `interleaved` (frames x channels samples). Returns an error for a bad
  /// frequency, channel count, a sample count that is not whole frames, or a clip that is too long.
  static AudioClipDecodeResult FromPcm(std::string name, int frequency, int channels,
                                       std::vector<std::int16_t> interleaved);
  /// A clip of silence lasting `seconds` (rounded to whole frames): handy where only the length matters.
  static std::shared_ptr<const AudioClip> Silence(std::string name, float seconds, int frequency = 22050);

  /// Decodes WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis, told apart by their magic bytes.
  static AudioClipDecodeResult Decode(std::string name, std::span<const std::uint8_t> bytes);
  static AudioClipDecodeResult DecodeWav(std::string name, std::span<const std::uint8_t> bytes);
  static AudioClipDecodeResult DecodeOggVorbis(std::string name, std::span<const std::uint8_t> bytes);

  const std::string& Name() const { return name_; }
  /// Length in seconds: sample frames divided by frequency.
  float Length() const { return static_cast<float>(LengthSeconds()); }
  /// The same length at double precision, used for timing so long runs do not drift.
  double LengthSeconds() const { return static_cast<double>(frames_) / frequency_; }
  /// Sample frames per second.
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  /// Number of sample frames (one sample per channel each).
  std::size_t Samples() const { return frames_; }
  /// Interleaved samples, `Samples() * Channels()` of them.
  const std::vector<std::int16_t>& Pcm() const { return pcm_; }

 private:
  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> pcm);

  std::string name_;
  int frequency_;
  int channels_;
  std::size_t frames_;
  std::vector<std::int16_t> pcm_;
};

}  // namespace engine
