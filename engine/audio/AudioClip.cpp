/*
 * Builds immutable clips from samples, from a length of silence, or from encoded bytes. FromPcm
 * checks the format before it calls the private constructor, and Silence goes through it too.
 * Decode looks only at the first four bytes and passes the data on to the matching decoder. A
 * refusal comes back as a null clip with an error text that names the clip.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

// The frame count is read from pcm before pcm_ takes the buffer, which holds because frames_ is
// declared ahead of pcm_ in the class. Channels must not be 0 here; FromPcm has checked that.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> pcm)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(pcm.size() / static_cast<std::size_t>(channels)),
      pcm_(std::move(pcm)) {}

AudioClipDecodeResult AudioClip::FromPcm(std::string name, int frequency, int channels,
                                         std::vector<std::int16_t> interleaved) {
  AudioClipDecodeResult result;
  const std::string prefix = "audio clip '" + name + "': ";
  // The channel count is checked before the two tests that divide by it. With 2 channels, 5
  // samples leave a remainder of 1 and are refused.
  if (frequency <= 0 || frequency > kMaxFrequency) {
    result.error = prefix + "unsupported frequency " + std::to_string(frequency) + " Hz";
  } else if (channels < 1 || channels > kMaxChannels) {
    result.error = prefix + "unsupported channel count " + std::to_string(channels);
  } else if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    result.error = prefix + "sample count is not a whole number of frames";
  } else if (interleaved.size() / static_cast<std::size_t>(channels) > kMaxFrames) {
    result.error = prefix + "too long";
  } else {
    result.clip = std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), frequency, channels, std::move(interleaved)));
  }
  return result;
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, float seconds, int frequency) {
  // Half a second at 22050 Hz gives 11025 frames. The cap is applied while the value is still a
  // double, so a huge length never reaches the integer conversion.
  const double frames = std::isfinite(seconds) && seconds > 0 ? std::round(double{seconds} * frequency) : 0.0;
  const auto count = static_cast<std::size_t>(std::min(frames, static_cast<double>(kMaxFrames)));
  auto result = FromPcm(std::move(name), frequency, 1, std::vector<std::int16_t>(count, 0));
  return result.clip;
}

AudioClipDecodeResult AudioClip::Decode(std::string name, std::span<const std::uint8_t> bytes) {
  // The size test comes first so that memcmp never reads past a short input, which ends in the
  // error below.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    return DecodeWav(std::move(name), bytes);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    return DecodeOggVorbis(std::move(name), bytes);
  }
  AudioClipDecodeResult result;
  result.error =
      "audio clip '" + name + "': " +
      (bytes.empty() ? std::string("no data") : std::string("unrecognised format (neither WAV nor Ogg)"));
  return result;
}

}  // namespace engine
