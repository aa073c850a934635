// Ogg Vorbis reading for AudioClip through libvorbisfile, fed from memory.

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// The callbacks keep position between 0 and bytes.size(), so the subtraction in ReadCallback
// cannot wrap. The bytes are borrowed and must outlive the reader.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

// Follows fread: the result counts whole items, not bytes. With 10 bytes left and a size of 4 it
// copies 8 bytes, returns 2 and leaves the last 2 unread. Zero tells vorbisfile that the data has
// ended.
std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count, void* source) {
  auto& reader = *static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t available = reader.bytes.size() - reader.position;
  const std::size_t items = std::min(count, available / size);
  std::memcpy(destination, reader.bytes.data() + reader.position, items * size);
  reader.position += items * size;
  return items;
}

// Follows fseek: 0 on success, -1 on failure with the position unchanged. A target equal to the
// size is accepted because vorbisfile seeks to the end to learn the stream's length.
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto& reader = *static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(reader.position);
  else if (whence == SEEK_END)
    base = static_cast<ogg_int64_t>(reader.bytes.size());
  else if (whence != SEEK_SET)
    return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(reader.bytes.size())) return -1;
  reader.position = static_cast<std::size_t>(target);
  return 0;
}

long TellCallback(void* source) {
  // long has 32 bits on some platforms; the size limit in DecodeOggVorbis keeps the position
  // within it.
  return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

// Owns an opened vorbisfile handle; ov_clear must run on every path once ov_open succeeded.
class VorbisFile {
 public:
  VorbisFile() = default;
  ~VorbisFile() {
    if (open_) ov_clear(&file_);
  }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;

  // The handle keeps the reader's address, so the reader must outlive this object. The close
  // callback is null because there is nothing to close for borrowed memory. After a failed open
  // vorbisfile has already cleaned up, so open_ stays false and the destructor skips ov_clear.
  int Open(MemoryReader& reader) {
    const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    const int status = ov_open_callbacks(&reader, &file_, nullptr, 0, callbacks);
    open_ = status == 0;
    return status;
  }
  OggVorbis_File* Get() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

std::string OpenErrorText(int status) {
  switch (status) {
    case OV_ENOTVORBIS:
      return "the Ogg stream holds no Vorbis audio";
    case OV_EBADHEADER:
      return "the Vorbis headers are damaged";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EREAD:
      return "the data could not be read";
    default:
      return "the Ogg data is damaged (code " + std::to_string(status) + ")";
  }
}

}  // namespace

AudioClipDecodeResult AudioClip::DecodeOggVorbis(std::string name, std::span<const std::uint8_t> bytes) {
  AudioClipDecodeResult result;
  // Reads name by reference, so name may be moved from only in the final return, after the last
  // possible failure.
  auto fail = [&](const std::string& why) {
    result.error = "audio clip '" + name + "': damaged or unsupported Ogg Vorbis: " + why;
    return result;
  };
  // vorbisfile's offsets are longs; a clip this large is refused long before that matters.
  if (bytes.size() > 0x7fffffffu) return fail("file too large");
  // Declared before file so that it is destroyed after it.
  MemoryReader reader{bytes, 0};
  VorbisFile file;
  if (const int status = file.Open(reader); status != 0) return fail(OpenErrorText(status));

  const vorbis_info* info = ov_info(file.Get(), -1);
  if (info == nullptr) return fail("no stream information");
  const int channels = info->channels;
  const long frequency = info->rate;
  if (channels < 1 || channels > kMaxChannels)
    return fail("unsupported channel count " + std::to_string(channels));
  if (frequency <= 0 || frequency > kMaxFrequency) {
    return fail("unsupported frequency " + std::to_string(frequency) + " Hz");
  }

  std::vector<std::int16_t> pcm;
  // The total counts frames, so it is multiplied by the channels: 44100 stereo frames reserve
  // 88200 samples. It is only a hint; an error code or an oversized total skips the reservation,
  // and the loop enforces the limit on what is really decoded.
  const ogg_int64_t expected = ov_pcm_total(file.Get(), -1);
  if (expected > 0 && static_cast<std::uint64_t>(expected) <= kMaxFrames) {
    pcm.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(channels));
  }
  constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
  char buffer[8192];
  for (;;) {
    int link = 0;
    // Asks for signed 16-bit words in the machine's own byte order, so the buffer can be copied
    // straight into pcm. The result is a byte count, often less than the buffer holds.
    const long got = ov_read(file.Get(), buffer, sizeof buffer, kBigEndian, 2, 1, &link);
    if (got == 0) break;
    // vorbisfile could carry on after a hole, but the clip would then silently lack some of its
    // sound.
    if (got == OV_HOLE) return fail("part of the stream is missing or corrupt");
    if (got == OV_EBADLINK) return fail("a stream link is invalid");
    if (got < 0) return fail("decoding failed (code " + std::to_string(got) + ")");
    // Chained streams may change layout between links; one clip has one layout.
    const vorbis_info* linkInfo = ov_info(file.Get(), link);
    if (linkInfo == nullptr || linkInfo->channels != channels || linkInfo->rate != frequency) {
      return fail("chained streams with different layouts");
    }
    const std::size_t samples = static_cast<std::size_t>(got) / sizeof(std::int16_t);
    // Checked before pcm grows. 4096 bytes of stereo are 2048 samples, which add 1024 frames.
    if ((pcm.size() + samples) / static_cast<std::size_t>(channels) > kMaxFrames) return fail("too long");
    const std::size_t start = pcm.size();
    pcm.resize(start + samples);
    std::memcpy(pcm.data() + start, buffer, samples * sizeof(std::int16_t));
  }
  if (pcm.size() % static_cast<std::size_t>(channels) != 0) return fail("stream ends inside a frame");
  return FromPcm(std::move(name), static_cast<int>(frequency), channels, std::move(pcm));
}

}  // namespace engine
