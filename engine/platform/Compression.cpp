/*
 * Runs checksums, compression and bounded decompression through zlib, with the stream held by a
 * small owner that ends it on return or throw. Both stream loops work alike: point zlib at the
 * unread input and free output, call it, then advance by what it used. Deflate treats a zlib
 * failure as exceptional and throws, while Inflate returns nullopt with a reason for bad input.
 */
#include "engine/platform/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// zlib reads negative window bits as raw deflate, with no header or trailer. Both directions must
// use the same format.
int WindowBits(DeflateFormat format) {
  return format == DeflateFormat::Raw ? -MAX_WBITS : MAX_WBITS;
}

// zlib counts in uInt; feed large buffers in pieces.
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();

// Ends a z_stream on every path out.
class DeflateStream {
 public:
  // A level zlib does not accept also ends here as an exception.
  DeflateStream(int level, int windowBits) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw std::runtime_error("zlib: cannot start a deflate stream");
    }
  }
  ~DeflateStream() { deflateEnd(&stream_); }
  // Not copyable: two owners would end the same zlib state twice.
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  z_stream* Get() { return &stream_; }

 private:
  z_stream stream_{};
};

class InflateStream {
 public:
  // Records a failed start instead of throwing, so that Inflate can report it as an ordinary
  // error; the destructor then has nothing to end.
  explicit InflateStream(int windowBits) { ok_ = inflateInit2(&stream_, windowBits) == Z_OK; }
  ~InflateStream() {
    if (ok_) inflateEnd(&stream_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  bool Ok() const { return ok_; }
  z_stream* Get() { return &stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

// The running value is carried from piece to piece, so the split does not change the result. Empty
// input returns crc unchanged.
uint32_t Compression::Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  uLong value = crc;
  for (size_t offset = 0; offset < bytes.size(); offset += kMaxChunk) {
    const size_t n = std::min(kMaxChunk, bytes.size() - offset);
    value = crc32(value, bytes.data() + offset, static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(value);
}

uint32_t Compression::Adler32(std::span<const uint8_t> bytes, uint32_t adler) {
  uLong value = adler;
  for (size_t offset = 0; offset < bytes.size(); offset += kMaxChunk) {
    const size_t n = std::min(kMaxChunk, bytes.size() - offset);
    value = adler32(value, bytes.data() + offset, static_cast<uInt>(n));
  }
  return static_cast<uint32_t>(value);
}

std::vector<uint8_t> Compression::Deflate(std::span<const uint8_t> bytes, DeflateFormat format, int level) {
  DeflateStream stream(level, WindowBits(format));
  z_stream* s = stream.Get();
  std::vector<uint8_t> out(deflateBound(s, static_cast<uLong>(bytes.size())) + 16);
  size_t inOffset = 0;
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    const size_t inChunk = std::min(kMaxChunk, bytes.size() - inOffset);
    s->next_in = const_cast<Bytef*>(bytes.data() + inOffset);
    s->avail_in = static_cast<uInt>(inChunk);
    // Growing may move the buffer, so next_out is worked out again from total_out on each turn.
    if (out.size() - s->total_out < 64) out.resize(out.size() * 2);
    const size_t outRoom = std::min(kMaxChunk, out.size() - static_cast<size_t>(s->total_out));
    s->next_out = out.data() + s->total_out;
    s->avail_out = static_cast<uInt>(outRoom);
    // Z_FINISH is used only once the piece reaches the end of the input. From then on each turn
    // passes it again until zlib reports Z_STREAM_END.
    const bool lastInput = inOffset + inChunk == bytes.size();
    result = deflate(s, lastInput ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR only means no progress was possible this time; the next turn offers fresh
    // buffers.
    if (result != Z_OK && result != Z_BUF_ERROR && result != Z_STREAM_END) {
      throw std::runtime_error("zlib: deflate failed");
    }
    inOffset += inChunk - s->avail_in;
  }
  out.resize(static_cast<size_t>(s->total_out));
  return out;
}

std::optional<std::vector<uint8_t>> Compression::Inflate(std::span<const uint8_t> bytes, DeflateFormat format,
                                                         size_t maxOutputBytes, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  InflateStream inflater(WindowBits(format));
  if (!inflater.Ok()) return fail("zlib: cannot start an inflate stream");
  z_stream* s = inflater.Get();
  std::vector<uint8_t> out;
  size_t inOffset = 0;
  size_t produced = 0;
  // Grow the output in steps and never past the cap (plus one byte, to notice the overflow).
  const size_t limit =
      maxOutputBytes == std::numeric_limits<size_t>::max() ? maxOutputBytes : maxOutputBytes + 1;
  for (;;) {
    if (produced == out.size()) {
      if (out.size() >= limit) return fail("inflated data exceeds the size limit");
      // For 100 input bytes the first buffer is 464 bytes, then 928, and so on. The first step is
      // at most 1 MiB however large the input is.
      const size_t grown = std::max<size_t>(out.size() * 2, std::min<size_t>(bytes.size() * 4 + 64, 1 << 20));
      out.resize(std::min(grown, limit));
    }
    const size_t inChunk = std::min(kMaxChunk, bytes.size() - inOffset);
    s->next_in = const_cast<Bytef*>(bytes.data() + inOffset);
    s->avail_in = static_cast<uInt>(inChunk);
    const size_t outChunk = std::min(kMaxChunk, out.size() - produced);
    s->next_out = out.data() + produced;
    s->avail_out = static_cast<uInt>(outChunk);
    const int result = inflate(s, Z_NO_FLUSH);
    // avail_in and avail_out now hold what zlib left over, so the differences are what it read and
    // wrote.
    inOffset += inChunk - s->avail_in;
    produced += outChunk - s->avail_out;
    if (result == Z_STREAM_END) break;
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR) return fail("damaged deflate data");
    if (result == Z_MEM_ERROR) return fail("zlib: out of memory");
    // No progress although output room remains means the input ran out before the stream's end.
    // Empty input ends here too.
    if (result == Z_BUF_ERROR && s->avail_out != 0) return fail("truncated deflate data");
    if (result != Z_OK && result != Z_BUF_ERROR) return fail("damaged deflate data");
  }
  // Catches a stream that ends exactly on the spare byte: with a cap of 100, produced can be 101
  // here.
  if (produced > maxOutputBytes) return fail("inflated data exceeds the size limit");
  if (inOffset != bytes.size()) return fail("bytes after the end of the deflate stream");
  out.resize(produced);
  return out;
}

}  // namespace engine
