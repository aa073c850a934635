/*
 * Checks checksums, compression round trips and the ways decompression must fail. Inputs are
 * viewed as bytes, packed, then unpacked under an explicit output limit, and a failure shows as an
 * empty result plus an error message. The damaged streams are derived from one good stream where
 * possible, so that each differs from it in a single respect.
 */
#include "engine/platform/Compression.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/platform/RandomGenerator.h"

namespace engine {
namespace {

// The span points into the text without copying it, so the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Compression, ChecksumsMatchKnownValues) {
  EXPECT_EQ(Compression::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Compression::Crc32(Bytes("")), 0u);
  EXPECT_EQ(Compression::Adler32(Bytes("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(Compression::Adler32(Bytes("")), 1u);
  // Continuing over a second piece gives the checksum of the whole.
  EXPECT_EQ(Compression::Crc32(Bytes("6789"), Compression::Crc32(Bytes("12345"))), 0xCBF43926u);
  EXPECT_EQ(Compression::Adler32(Bytes("pedia"), Compression::Adler32(Bytes("Wiki"))), 0x11E60398u);
}

TEST(Compression, DeflateInflateRoundTripInBothFormats) {
  // A fixed seed repeats the same noise on each run. Noise barely compresses, the repeated letter
  // compresses very well, and the empty input covers the lower edge.
  RandomGenerator random(9);
  std::vector<uint8_t> noise(50'000);
  for (auto& b : noise) b = static_cast<uint8_t>(random.Range(0, 256));
  const std::string repeated(100'000, 'a');
  for (DeflateFormat format : {DeflateFormat::Zlib, DeflateFormat::Raw}) {
    for (std::span<const uint8_t> input : {Bytes(repeated), std::span<const uint8_t>(noise), Bytes("")}) {
      const auto packed = Compression::Deflate(input, format);
      std::string error;
      // The limit equals the input size exactly, so empty input is unpacked with a limit of 0 and
      // must still succeed.
      auto unpacked = Compression::Inflate(packed, format, input.size(), &error);
      ASSERT_TRUE(unpacked.has_value()) << error;
      EXPECT_TRUE(std::equal(unpacked->begin(), unpacked->end(), input.begin(), input.end()));
    }
  }
  EXPECT_LT(Compression::Deflate(Bytes(repeated), DeflateFormat::Zlib).size(), 1000u);
  // The zlib form starts with the usual header and carries the Adler-32 of the data at its end.
  const auto zlib = Compression::Deflate(Bytes("dolldata"), DeflateFormat::Zlib, 9);
  EXPECT_EQ(zlib[0], 0x78);
  // The checksum is stored with its most significant byte first. Widening to uint32_t before
  // shifting keeps the top byte out of a signed int's sign bit.
  const uint32_t trailer = (uint32_t{zlib[zlib.size() - 4]} << 24) | (uint32_t{zlib[zlib.size() - 3]} << 16) |
                           (uint32_t{zlib[zlib.size() - 2]} << 8) | zlib[zlib.size() - 1];
  EXPECT_EQ(trailer, Compression::Adler32(Bytes("dolldata")));
}

TEST(Compression, InflateStopsAtTheSizeCap) {
  const std::string big(1'000'000, 'z');
  const auto bomb = Compression::Deflate(Bytes(big), DeflateFormat::Zlib);
  std::string error;
  // One byte too few fails outright instead of returning shortened data, and a limit of 0 does not
  // mean unlimited.
  EXPECT_FALSE(Compression::Inflate(bomb, DeflateFormat::Zlib, 999'999, &error).has_value());
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
  EXPECT_FALSE(Compression::Inflate(bomb, DeflateFormat::Zlib, 0, &error).has_value());
  EXPECT_TRUE(Compression::Inflate(bomb, DeflateFormat::Zlib, 1'000'000).has_value()) << "exactly at the cap";
}

TEST(Compression, DamagedStreamsAreErrors) {
  const auto good = Compression::Deflate(Bytes("some text to pack, some text to pack"), DeflateFormat::Zlib);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    DeflateFormat format;
  };
  // Dropping three bytes cuts only into the four-byte checksum at the end; the compressed data is
  // whole, yet the stream must be rejected.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<uint8_t> badChecksum = good;
  // Flips the bits of the checksum's last byte and leaves the data intact.
  badChecksum.back() ^= 0xFF;
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  const Case cases[] = {
      {"truncated", truncated, DeflateFormat::Zlib},
      {"bad checksum", badChecksum, DeflateFormat::Zlib},
      {"bytes after the end", trailing, DeflateFormat::Zlib},
      {"zlib read as raw", good, DeflateFormat::Raw},
      {"garbage", {1, 2, 3, 4, 5}, DeflateFormat::Zlib},
      {"empty", {}, DeflateFormat::Zlib},
  };
  for (const Case& c : cases) {
    std::string error;
    // The limit of 1 << 20 bytes is far above the packed text's size, so the size limit does not
    // explain these failures.
    EXPECT_FALSE(Compression::Inflate(c.data, c.format, 1 << 20, &error).has_value()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace engine
