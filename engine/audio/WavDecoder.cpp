// WAV reading for AudioClip. Files come from bundles and downloads, so every size and offset is
// checked against the bytes actually present before it is used.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Building the value from single bytes makes it independent of the host's byte order and of
// alignment.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
  // Each byte is widened before shifting, so the top byte never reaches the sign bit of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Once ParseFormat succeeds, tag is either PCM or float, with the extensible tag already resolved,
// and blockAlign is above zero.
struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Relies on ParseFormat having accepted the format: float means 32 bits, and the default case can
// only be 32-bit PCM.
std::int16_t ConvertSample(const std::uint8_t* p, const WavFormat& format) {
  if (format.tag == kFormatFloat) {
    float value;
    const std::uint32_t raw = ReadU32(p);
    std::memcpy(&value, &raw, sizeof value);
    // NaN would pass through the clamp and has no meaningful rounded value, so non-finite samples
    // become silence.
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  }
  switch (format.bits) {
    case 8:
      // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
      // 32512.
      return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<std::int16_t>(ReadU16(p));
    case 24:  // keep the top 16 bits
      // The bytes are little-endian, so skipping the first one drops the lowest 8 bits.
      return static_cast<std::int16_t>(ReadU16(p + 1));
    default:  // 32
      return static_cast<std::int16_t>(ReadU16(p + 2));
  }
}

// Returns the error text, or nullopt on success. The format may be partly filled after an error,
// so the caller must discard it then.
std::optional<std::string> ParseFormat(const std::uint8_t* p, std::uint32_t size, WavFormat& format) {
  if (size < 16) return "format chunk is too short";
  format.tag = ReadU16(p);
  format.channels = ReadU16(p + 2);
  // Capped before the cast so that a huge rate does not turn negative.
  format.frequency = static_cast<int>(std::min<std::uint32_t>(ReadU32(p + 4), 0x7fffffff));
  format.blockAlign = ReadU16(p + 12);
  format.bits = ReadU16(p + 14);
  if (format.tag == kFormatExtensible) {
    if (size < 40) return "extensible format chunk is too short";
    format.tag = ReadU16(p + 24);  // the sub-format GUID starts with the plain format tag
  }
  if (format.tag == kFormatPcm) {
    if (format.bits != 8 && format.bits != 16 && format.bits != 24 && format.bits != 32) {
      return "unsupported PCM sample size of " + std::to_string(format.bits) + " bits";
    }
  } else if (format.tag == kFormatFloat) {
    if (format.bits != 32) return "unsupported float sample size of " + std::to_string(format.bits) + " bits";
  } else {
    return "unsupported sample encoding " + std::to_string(format.tag) + " (only PCM and float are read)";
  }
  if (format.channels < 1 || format.channels > AudioClip::kMaxChannels) {
    return "unsupported channel count " + std::to_string(format.channels);
  }
  if (format.frequency <= 0 || format.frequency > AudioClip::kMaxFrequency) {
    return "unsupported frequency " + std::to_string(format.frequency) + " Hz";
  }
  // Stereo 16-bit needs 4 bytes per frame. This guarantees that samples are tightly packed, which
  // DecodeWav's indexing needs, and that its division by blockAlign is never by zero. 24-bit mono
  // stored in 4-byte blocks is refused.
  if (format.blockAlign != format.channels * format.bits / 8) {
    return "block size " + std::to_string(format.blockAlign) + " does not match the sample layout";
  }
  return std::nullopt;
}

}  // namespace

// Walks the chunks, noting the format and the first data chunk, and converts only after the walk,
// so the two may come in either order. Chunks with other tags are skipped.
AudioClipDecodeResult AudioClip::DecodeWav(std::string name, std::span<const std::uint8_t> bytes) {
  AudioClipDecodeResult result;
  auto fail = [&](const std::string& why) {
    result.error = "audio clip '" + name + "': damaged or unsupported WAV: " + why;
    return result;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("no RIFF/WAVE header");
  }
  // Writers that stream often leave the RIFF size wrong, so the bytes present are what count.
  const std::size_t end = bytes.size();
  std::size_t offset = 12;
  std::optional<WavFormat> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  // Fewer than 8 leftover bytes cannot hold a chunk header and are ignored.
  while (offset + 8 <= end) {
    const std::uint8_t* header = bytes.data() + offset;
    const std::uint32_t size = ReadU32(header + 4);
    const std::size_t bodyStart = offset + 8;
    const bool isFormat = std::memcmp(header, "fmt ", 4) == 0;
    const bool isData = std::memcmp(header, "data", 4) == 0;
    // The loop condition guarantees bodyStart <= end, so the subtraction cannot wrap.
    if (size > end - bodyStart) {
      if (isData) return fail("data chunk is truncated");
      if (isFormat) return fail("format chunk is truncated");
      break;  // a trailing metadata chunk cut short does not harm the sound
    }
    if (isFormat) {
      // A second format chunk is an error, while later data chunks are passed over.
      if (format) return fail("more than one format chunk");
      WavFormat parsed;
      if (auto error = ParseFormat(bytes.data() + bodyStart, size, parsed)) return fail(*error);
      format = parsed;
    } else if (isData && !haveData) {
      data = bytes.subspan(bodyStart, size);
      haveData = true;
    }
    // A size of 5 advances 6 bytes past the header. If the final pad byte is absent, offset lands
    // just past the end and the loop stops.
    offset = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!format) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");

  const auto blockAlign = static_cast<std::size_t>(format->blockAlign);
  // 10 bytes of 4-byte frames give 2 frames. The length is checked before pcm is allocated.
  const std::size_t frames = data.size() / blockAlign;  // a partial last frame is dropped
  if (frames > kMaxFrames) return fail("too long");
  const std::size_t bytesPerSample = static_cast<std::size_t>(format->bits / 8);
  std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(format->channels));
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = ConvertSample(data.data() + i * bytesPerSample, *format);
  return FromPcm(std::move(name), format->frequency, format->channels, std::move(pcm));
}

}  // namespace engine
