/*
 * Checks PNG and JPEG encoding, decoding, shrinking and the refusal of bad input, partly through
 * Texture and partly by calling ImageCodec directly. Pattern and Noise make repeatable pictures,
 * which are encoded, read back and compared with their source. Where a round trip could hide a
 * mistake made the same way in both directions, such as flipped rows, libpng or libjpeg writes or
 * reads the file itself. Textures keep row 0 at the bottom while files start with the top row, so
 * row conversions run through the expectations. Bad inputs are valid files broken on purpose or
 * bytes written out by hand.
 */
#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "PixelAsserts.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The channels follow different slopes, so swapped axes or channels change the picture: pixel (1,
// 2) is {40, 60, 190, 155}. Larger sizes wrap in the casts, as 7 * 40 = 280 becomes 24; colours
// then repeat but stay the same from run to run.
std::shared_ptr<Texture> Pattern(int w, int h) {
  auto texture = Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      texture->SetPixel32(x, y, {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 30),
                                 static_cast<uint8_t>(200 - x * 10), static_cast<uint8_t>(255 - y * 50)});
    }
  }
  return texture;
}

// PNG stores its integers high byte first. The four bytes from at onward must already exist, as
// the vector is overwritten and not grown.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 24);
  bytes[at + 1] = static_cast<uint8_t>(value >> 16);
  bytes[at + 2] = static_cast<uint8_t>(value >> 8);
  bytes[at + 3] = static_cast<uint8_t>(value);
}

// Gives the first match. Adding to i, where subtracting from bytes.size() would be shorter, keeps
// the unsigned arithmetic from wrapping when what is longer than bytes.
size_t Find(const std::vector<uint8_t>& bytes, std::string_view what) {
  for (size_t i = 0; i + what.size() <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, what.data(), what.size()) == 0) return i;
  }
  return std::string::npos;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelIncludingAlpha) {
  auto texture = Pattern(5, 4);
  const auto png = texture->EncodeToPNG();
  ASSERT_TRUE(ImageCodec::IsPng(png));
  std::string error;
  auto decoded = Texture::FromImage(png, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->Width(), 5);
  EXPECT_EQ(decoded->Height(), 4);
  EXPECT_EQ(decoded->GetPixels32(), texture->GetPixels32());
}

TEST(ImageCodec, FirstRowOfAPngFileIsTheTopRowOfTheTexture) {
  // Written with libpng directly, rows top to bottom as files store them: red on top, blue below.
  const uint8_t fileRows[] = {255, 0, 0, 255, 0, 0, 255, 255};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> png(1024);
  png_alloc_size_t size = png.size();
  // The stride of 4 counts components, here one RGBA pixel, and being positive it means the top
  // row comes first. size goes in as the buffer's capacity and comes out as the bytes written,
  // hence the resize.
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, fileRows, 4, nullptr));
  png.resize(size);

  auto texture = Texture::FromImage(png);
  ASSERT_TRUE(texture);
  // With two rows, y = 1 is the top of the texture, so the file's first row must land there.
  EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
}

// The texts as libpng itself reads them back, in file order, with where each chunk stands.
struct ReadBack {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<int> compression;
};
struct PngMemory {
  const std::vector<uint8_t>* bytes;
  // Starts past the 8-byte signature and must agree with png_set_sig_bytes below, or libpng would
  // read the signature as a chunk.
  size_t at = 8;
};
// png_error does not return but jumps to the setjmp in ReadTextsWithLibpng, so the copy runs only
// when enough bytes are left.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* in = static_cast<PngMemory*>(png_get_io_ptr(png));
  if (in->at + length > in->bytes->size()) png_error(png, "read past the end");
  std::memcpy(out, in->bytes->data() + in->at, length);
  in->at += length;
}
// Tells the position of a text by the info struct it ends up in: png_read_info stops at the first
// IDAT, so texts in info came before the pixels, while png_read_end puts later ones in end. Gives
// false on a libpng error and also when a text comes too early.
bool ReadTextsWithLibpng(const std::vector<uint8_t>& file, ReadBack& back, std::vector<uint8_t>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_infop end = png_create_info_struct(png);
  PngMemory in{&file};
  // png, info and end get their values before this point and keep them until a jump, so they are
  // still defined when an error lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, &end);
    return false;
  }
  png_set_read_fn(png, &in, ReadFromMemory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_textp before = nullptr;
  if (png_get_text(png, info, &before, nullptr) != 0) png_error(png, "text before the image data");
  rows.resize(png_get_rowbytes(png, info) * png_get_image_height(png, info));
  for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) {
    png_read_row(png, rows.data() + y * png_get_rowbytes(png, info), nullptr);
  }
  png_read_end(png, end);
  png_textp texts = nullptr;
  const int count = png_get_text(png, end, &texts, nullptr);
  for (int i = 0; i < count; ++i) {
    back.texts.emplace_back(texts[i].key, std::string(texts[i].text, texts[i].text_length));
    back.compression.push_back(texts[i].compression);
  }
  png_destroy_read_struct(&png, &info, &end);
  return true;
}

TEST(ImageCodec, PngTextsFollowTheImageDataInOrderAndThePixelsStayTheEncodersOwn) {
  auto texture = Pattern(5, 4);
  const std::string record = std::string("{\"a\":1}") + std::string(300, 'x');
  const ImageCodec::PngText texts[] = {{"dolldata", record, true}, {"note", "plain", false}};
  const auto png = ImageCodec::EncodePng(texture->Data(), 5, 4, texts);
  ASSERT_TRUE(ImageCodec::IsPng(png));
  ReadBack back;
  std::vector<uint8_t> rows;
  ASSERT_TRUE(ReadTextsWithLibpng(png, back, rows));
  EXPECT_EQ(back.texts,
            (std::vector<std::pair<std::string, std::string>>{{"dolldata", record}, {"note", "plain"}}));
  EXPECT_EQ(back.compression, (std::vector<int>{PNG_TEXT_COMPRESSION_zTXt, PNG_TEXT_COMPRESSION_NONE}));
  // The chunks stand after the last IDAT, the plain one directly before IEND.
  EXPECT_LT(Find(png, "IDAT"), Find(png, "zTXt"));
  EXPECT_LT(Find(png, "zTXt"), Find(png, "tEXt"));
  // Find gives the place of a chunk's type field, so the sum runs from type to type: 4 + 10 + 4 +
  // 4 = 22 bytes leave no room for another chunk between them.
  EXPECT_EQ(Find(png, "tEXt") + 4 + 10 + 4 + 4, Find(png, "IEND"));  // type, "note\0plain", CRC, length
  auto decoded = Texture::FromImage(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->GetPixels32(), texture->GetPixels32());
  // Without texts the file is the plain encoding byte for byte.
  EXPECT_EQ(ImageCodec::EncodePng(texture->Data(), 5, 4, {}), texture->EncodeToPNG());
}

// One refused text costs the whole file: the result is empty, not a PNG that silently lacks the
// text.
TEST(ImageCodec, PngTextWithAKeywordLibpngRefusesGivesNoBytes) {
  auto texture = Pattern(2, 2);
  const ImageCodec::PngText empty[] = {{"", "text", true}};
  EXPECT_TRUE(ImageCodec::EncodePng(texture->Data(), 2, 2, empty).empty());
}

// The reference for the shrinking decoder: the coverage-weighted mean of each block, computed plainly.
// Blocks are counted from the picture's top row, as files store it; the output's row 0 is its bottom.
Color32 BlockMean(const Texture& t, int bx, int outRow, int outHeight, int f) {
  // For 21 picture rows and f = 4 there are 6 output rows. outRow 5 is band 0 and covers file rows
  // 0 to 3, while outRow 0 is band 5 and covers file row 20 alone.
  const int band = outHeight - 1 - outRow;
  uint32_t a = 0, r = 0, g = 0, b = 0, n = 0;
  for (int top = band * f; top < std::min((band + 1) * f, t.Height()); ++top) {
    for (int x = bx * f; x < std::min((bx + 1) * f, t.Width()); ++x) {
      const Color32 c = t.GetPixel32(x, t.Height() - 1 - top);
      // Weighting by alpha keeps the colour of transparent pixels out: red 200 at alpha 255 beside
      // red 100 at alpha 0 gives red 200 and alpha (255 + 1) / 2 = 128. The sums fit 32 bits up to
      // f = 64, as 4096 * 255 * 255 is about 266 million.
      a += c.a;
      r += c.r * c.a;
      g += c.g * c.a;
      b += c.b * c.a;
      ++n;
    }
  }
  // A fully transparent pixel would otherwise turn black, because its colour is lost in a weighted
  // sum of zero.
  if (f == 1) return t.GetPixel32(bx, t.Height() - 1 - band);  // nothing to average: the file's pixel
  // n counts only pixels inside the picture, so blocks cut by an edge are not dimmed. Adding half
  // the divisor rounds to nearest, and a block without any alpha stays at zero and is never
  // divided by a.
  Color32 out{0, 0, 0, static_cast<uint8_t>((a + n / 2) / n)};
  if (a > 0)
    out = {static_cast<uint8_t>((r + a / 2) / a), static_cast<uint8_t>((g + a / 2) / a),
           static_cast<uint8_t>((b + a / 2) / a), out.a};
  return out;
}

// The fixed seed and wrapping 32-bit arithmetic give the same pixels each time. Roughly a third
// get alpha 0 but keep a random colour, which exposes a decoder that averages without weighting.
std::shared_ptr<Texture> Noise(int w, int h) {
  auto texture = Texture::Create(w, h);
  uint32_t seed = 12345;
  for (Color32& c : texture->MutableData()) {
    seed = seed * 1103515245u + 12345u;
    c = {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8),
         static_cast<uint8_t>((seed >> 4) % 3 == 0 ? 0 : seed >> 3)};
  }
  return texture;
}

struct ShrinkCase {
  int width, height, minSide;
  int factor;  // the block side the decoder should pick
};
class ImageCodecShrunk : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ImageCodecShrunk, EachPixelIsItsBlocksCoverageWeightedMeanAndRowsKeepTheirOrder) {
  const ShrinkCase c = GetParam();
  auto texture = Noise(c.width, c.height);
  const auto png = texture->EncodeToPNG();
  std::string error;
  auto shrunk = ImageCodec::DecodeShrunk(png, c.minSide, &error);
  ASSERT_TRUE(shrunk) << error;
  // Rounds up so that a cut block still gets a pixel: 37x21 with factor 4 becomes 10x6.
  const int w = (c.width + c.factor - 1) / c.factor, h = (c.height + c.factor - 1) / c.factor;
  ASSERT_EQ(shrunk->width, w);
  ASSERT_EQ(shrunk->height, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(shrunk->pixels[static_cast<size_t>(y) * w + x], BlockMean(*texture, x, y, h, c.factor))
          << x << "," << y;
    }
  }
  // A decoded picture shrinks to the same pixels; a JPEG goes the same way.
  auto whole = ImageCodec::Decode(png);
  ASSERT_TRUE(whole);
  EXPECT_EQ(ImageCodec::Shrink(*whole, c.minSide).pixels, shrunk->pixels);
  auto jpeg = ImageCodec::DecodeShrunk(texture->EncodeToJPG(90), c.minSide);
  ASSERT_TRUE(jpeg);
  // JPEG is lossy, so its pixels cannot be held against BlockMean; only the width is compared.
  EXPECT_EQ(jpeg->width, w);
}

// The factors are powers of two. For 37x21 with minSide 5, factor 4 leaves 21 / 4 = 5 on the
// shorter side, while 8 would leave too little.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageCodecShrunk,
                         ::testing::Values(ShrinkCase{64, 64, 16, 4},  // halved while both sides stay >= 16
                                           ShrinkCase{64, 64, 17, 2},  // 16 would be too small
                                           ShrinkCase{64, 64, 64, 1},  // shown at full size: untouched
                                           ShrinkCase{37, 21, 5, 4},   // blocks cut by the edges
                                           ShrinkCase{1024, 8, 1, 8},  // the shorter side decides
                                           ShrinkCase{300, 300, 0, 64}));  // never more than 64 at once

TEST(ImageCodec, ShrunkDecodeRejectsDamageAndReadsOtherPngKinds) {
  auto texture = Pattern(8, 8);
  auto png = texture->EncodeToPNG();
  std::string error;
  // The first half still has the PNG signature, so the error must speak of damage and not of an
  // unknown format.
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  EXPECT_FALSE(ImageCodec::DecodeShrunk(cut, 2, &error));
  EXPECT_NE(error.find("damaged PNG"), std::string::npos) << error;
  EXPECT_FALSE(ImageCodec::DecodeShrunk(std::vector<uint8_t>{1, 2, 3}, 2));
  // An opaque grey file (no alpha channel, written by libpng itself) reads as opaque RGBA.
  const uint8_t grey[] = {10, 20, 30, 40};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> file(1024);
  png_alloc_size_t size = file.size();
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, grey, 2, nullptr));
  file.resize(size);
  // minSide 1 lets the 2x2 picture shrink into a single block: (10 + 20 + 30 + 40) / 4 = 25.
  auto shrunk = ImageCodec::DecodeShrunk(file, 1);
  ASSERT_TRUE(shrunk);
  ASSERT_EQ(shrunk->pixels.size(), 1u);
  EXPECT_EQ(shrunk->pixels[0], (Color32{25, 25, 25, 255}));
}

TEST(ImageCodec, JpegRoundTripIsCloseAndWritesTheTopRowFirst) {
  auto texture = Texture::Create(16, 16, {20, 40, 220, 255});  // blue bottom half
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) texture->SetPixel32(x, y, {230, 30, 20, 128});  // red top half
  }
  const auto jpg = texture->EncodeToJPG(90);
  ASSERT_TRUE(ImageCodec::IsJpeg(jpg));

  auto decoded = Texture::FromImage(jpg);
  ASSERT_TRUE(decoded);
  // NearColor compares alpha too, so the 128 written above must come back as 255 with the colour
  // unscaled. Rows 12 and 3 keep away from the border at y = 8, where JPEG smears the two colours.
  EXPECT_TRUE(NearColor(decoded->GetPixel32(4, 12), {230, 30, 20, 255}, 12)) << "alpha is dropped";
  EXPECT_TRUE(NearColor(decoded->GetPixel32(4, 3), {20, 40, 220, 255}, 12));

  // Read the first scanline with libjpeg itself: it must be the red top row.
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpg.data(), static_cast<unsigned long>(jpg.size()));
  jpeg_read_header(&info, TRUE);
  // Belongs between the header, which sets the default colour space, and the start of
  // decompression, which puts the choice to use.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<uint8_t> row(info.output_width * 3);
  JSAMPROW rowPtr = row.data();
  jpeg_read_scanlines(&info, &rowPtr, 1);
  // Only one of the 16 rows was read, and jpeg_finish_decompress would treat the unread rest as an
  // error.
  jpeg_abort_decompress(&info);
  jpeg_destroy_decompress(&info);
  EXPECT_GT(row[0], 200);
  EXPECT_LT(row[2], 60);
}

TEST(ImageCodec, JpegQualityChangesTheSize) {
  auto texture = Pattern(64, 64);
  for (int y = 0; y < 64; ++y) {
    // The XOR gives the red channel busy detail, which costs many bytes at high quality and is
    // largely dropped at low quality.
    for (int x = 0; x < 64; ++x) texture->SetPixel32(x, y, {static_cast<uint8_t>(x * 4 ^ y * 3), 90, 40, 255});
  }
  const auto low = texture->EncodeToJPG(5);
  const auto high = texture->EncodeToJPG(100);
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), high.size());
  EXPECT_EQ(texture->EncodeToJPG(0).size(), texture->EncodeToJPG(1).size()) << "quality clamps to 1";
}

std::vector<uint8_t> DamagedPngCrc() {
  auto png = Pattern(8, 8)->EncodeToPNG();
  const size_t idat = Find(png, "IDAT");
  // idat points at the chunk type, so + 4 is the first data byte and + 6 the first after the
  // two-byte zlib header. The stored CRC no longer fits the data.
  png[idat + 6] ^= 0x5A;
  return png;
}

std::vector<uint8_t> AbsurdPng() {
  auto png = Pattern(1, 1)->EncodeToPNG();
  PutBigEndian(png, 16, 100000);  // IHDR width
  PutBigEndian(png, 20, 100000);  // IHDR height
  // The CRC covers the 4 type bytes and 13 data bytes of IHDR, from offset 12. Renewing it makes
  // the size the only thing wrong, so the file must fail as too large and not as damaged.
  PutBigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

// Finds the baseline frame header, FF C0. After the marker come two length bytes and one precision
// byte, which puts the height at + 5 and the width at + 7; 0xEA60 is 60000.
std::vector<uint8_t> AbsurdJpeg() {
  auto jpg = Pattern(8, 8)->EncodeToJPG(80);
  size_t sof = 0;
  for (size_t i = 0; i + 1 < jpg.size(); ++i) {
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  }
  jpg[sof + 5] = 0xEA;  // height 60000
  jpg[sof + 6] = 0x60;
  jpg[sof + 7] = 0xEA;  // width 60000
  jpg[sof + 8] = 0x60;
  return jpg;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, double keep) {
  bytes.resize(static_cast<size_t>(bytes.size() * keep));
  return bytes;
}

struct DamagedCase {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to, so the input is built
  // when the test runs and not when it is registered.
  std::vector<uint8_t> (*make)();
  const char* reason;
};

class ImageCodecDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(ImageCodecDamaged, IsRejectedWithAReasonAndLeavesTheTextureAlone) {
  const auto bytes = GetParam().make();
  std::string error;
  EXPECT_FALSE(Texture::FromImage(bytes, &error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;

  auto texture = Texture::Create(3, 3, {1, 2, 3, 4});
  // A failed load must not count as a change, so size, pixels and version all have to match the
  // state before it.
  const uint64_t version = texture->Version();
  EXPECT_FALSE(texture->LoadImage(bytes));
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->GetPixel32(2, 2), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(texture->Version(), version);
}

// The truncated files must keep enough bytes to be recognised, since their reason names the
// format. libjpeg by itself only warns when data ends early and fills in the rest, so
// JpegTruncated holds the codec to a stricter rule. The last lambda turns the names into test name
// suffixes, which have to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ImageCodecDamaged,
    ::testing::Values(
        DamagedCase{"Empty", [] { return std::vector<uint8_t>{}; }, "no image data"},
        DamagedCase{"Garbage", [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 1}; },
                    "not a PNG or JPEG"},
        DamagedCase{"PngSignatureOnly",
                    [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; },
                    "damaged PNG"},
        DamagedCase{"PngTruncated", [] { return Truncated(Pattern(8, 8)->EncodeToPNG(), 0.6); }, "damaged PNG"},
        DamagedCase{"PngBadCrc", DamagedPngCrc, "damaged PNG"},
        DamagedCase{"PngAbsurdSize", AbsurdPng, "too large"},
        DamagedCase{"JpegHeaderOnly", [] { return Truncated(Pattern(8, 8)->EncodeToJPG(80), 0.05); },
                    "damaged JPEG"},
        DamagedCase{"JpegTruncated", [] { return Truncated(Pattern(32, 32)->EncodeToJPG(80), 0.7); },
                    "damaged JPEG"},
        DamagedCase{"JpegAbsurdSize", AbsurdJpeg, "too large"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine
