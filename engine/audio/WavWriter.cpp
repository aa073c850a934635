/*
 * Builds a complete WAV file in memory: a 44-byte header followed by the samples, all
 * little-endian. The clip overload forwards to the span overload, which validates its input before
 * writing anything. The small Put helpers append to the same vector, so the order of calls is the
 * file layout.
 */
#include "engine/audio/WavWriter.h"

#include <limits>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Writes only the low 16 bits; higher bits are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

// Copies exactly four characters, without the terminator, so tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(std::span<const std::int16_t> interleaved, int frequency,
                                            int channels) {
  if (channels < 1 || channels > AudioClip::kMaxChannels) {
    throw std::invalid_argument("WavWriter: unsupported channel count " + std::to_string(channels));
  }
  if (frequency <= 0 || frequency > AudioClip::kMaxFrequency) {
    throw std::invalid_argument("WavWriter: unsupported frequency " + std::to_string(frequency));
  }
  if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument("WavWriter: sample count is not a whole number of frames");
  }
  const std::size_t dataBytes = interleaved.size() * 2;
  // The RIFF size field holds 36 + dataBytes and must fit in 32 bits. The 36 are 4 for WAVE, 24
  // for the format chunk and 8 for the data chunk's header.
  if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36) {
    throw std::invalid_argument("WavWriter: too many samples for one WAV file");
  }
  const auto channelCount = static_cast<std::uint32_t>(channels);
  const auto rate = static_cast<std::uint32_t>(frequency);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  PutU32(out, static_cast<std::uint32_t>(36 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // integer PCM
  PutU16(out, channelCount);
  PutU32(out, rate);
  // Bytes per second: 44100 Hz stereo gives 176400.
  PutU32(out, rate * channelCount * 2);
  PutU16(out, channelCount * 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(dataBytes));
  // The cast keeps the bit pattern, so -2 is written as FE FF.
  for (const std::int16_t sample : interleaved) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
  return Encode(clip.Pcm(), clip.Frequency(), clip.Channels());
}

}  // namespace engine
