#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "PixelAsserts.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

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

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 24);
  bytes[at + 1] = static_cast<uint8_t>(value >> 16);
  bytes[at + 2] = static_cast<uint8_t>(value >> 8);
  bytes[at + 3] = static_cast<uint8_t>(value);
}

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
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, fileRows, 4, nullptr));
  png.resize(size);

  auto texture = Texture::FromImage(png);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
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
  EXPECT_TRUE(NearColor(decoded->GetPixel32(4, 12), {230, 30, 20, 255}, 12)) << "alpha is dropped";
  EXPECT_TRUE(NearColor(decoded->GetPixel32(4, 3), {20, 40, 220, 255}, 12));

  // Read the first scanline with libjpeg itself: it must be the red top row.
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpg.data(), static_cast<unsigned long>(jpg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<uint8_t> row(info.output_width * 3);
  JSAMPROW rowPtr = row.data();
  jpeg_read_scanlines(&info, &rowPtr, 1);
  jpeg_abort_decompress(&info);
  jpeg_destroy_decompress(&info);
  EXPECT_GT(row[0], 200);
  EXPECT_LT(row[2], 60);
}

TEST(ImageCodec, JpegQualityChangesTheSize) {
  auto texture = Pattern(64, 64);
  for (int y = 0; y < 64; ++y) {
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
  png[idat + 6] ^= 0x5A;
  return png;
}

std::vector<uint8_t> AbsurdPng() {
  auto png = Pattern(1, 1)->EncodeToPNG();
  PutBigEndian(png, 16, 100000);  // IHDR width
  PutBigEndian(png, 20, 100000);  // IHDR height
  PutBigEndian(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
  return png;
}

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
  const uint64_t version = texture->Version();
  EXPECT_FALSE(texture->LoadImage(bytes));
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->GetPixel32(2, 2), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(texture->Version(), version);
}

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
