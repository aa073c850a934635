/*
 * Decodes PNG and JPEG data into RGBA pictures, shrinks them by block averaging, and encodes
 * pictures as PNG or JPEG. Pictures in memory keep the bottom row first while files run from the
 * top, so the decoders and encoders turn the rows over on the way. Decode picks a decoder from the
 * leading bytes; DecodeShrunk streams a plain PNG straight into the shrinker and otherwise decodes
 * whole and shrinks afterwards. Both libraries report fatal errors by a long jump, so buffers
 * belong to the calling function and travel through small state structs.
 */
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/render/Texture.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Runs on the header's numbers before any pixel buffer is allocated, so a tiny file claiming a
// huge picture costs no memory. The sides are checked before the product, in 64 bits, so the
// multiplication cannot overflow.
bool SizeAcceptable(uint64_t width, uint64_t height, std::string* error) {
  if (width == 0 || height == 0) {
    SetError(error, "image has zero size");
    return false;
  }
  if (width > static_cast<uint64_t>(Texture::kMaxDimension) ||
      height > static_cast<uint64_t>(Texture::kMaxDimension) || width * height > ImageCodec::kMaxPixels) {
    SetError(error, "image size " + std::to_string(width) + "x" + std::to_string(height) + " is too large");
    return false;
  }
  return true;
}

std::optional<ImageCodec::Image> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
  png_image image;
  // libpng's simplified reader requires a zeroed struct with the version filled in before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    SetError(error, std::string("damaged PNG: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  // A successful begin leaves reader state behind in the struct, so leaving early has to free it.
  // png_image_finish_read releases it itself.
  if (!SizeAcceptable(image.width, image.height, error)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  ImageCodec::Image out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // A negative stride asks libpng to store the rows bottom to top, our texture layout.
  const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
  // The first null is the background colour, not needed because the output format keeps alpha; the
  // last is the colour map, used only by palette formats.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr)) {
    SetError(error, std::string("damaged PNG: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// libjpeg reports fatal errors through a callback that must not return, so decoding and encoding jump
// back with longjmp. The functions that call setjmp keep only trivially destructible locals; the C++
// containers live in the caller's frame, so the jump skips no destructor.
struct JpegError {
  // Must stay the first member: the callbacks receive a pointer to the jpeg_error_mgr and cast it
  // back to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool truncated;
  char message[JMSG_LENGTH_MAX];
};

// Formats the message while the libjpeg object still exists, then returns to the setjmp in the
// decoding or encoding function, which destroys that object.
[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Replaces libjpeg's own handler, so other warnings and trace messages are dropped. A negative
// level marks a warning about the data.
void JpegEmitMessage(j_common_ptr info, int level) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  // A file cut short decodes as grey padding with only a warning; we treat it as damaged.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Points at containers in the caller's frame, so that growing them here leaves nothing for a long
// jump to leak.
struct JpegDecodeState {
  ImageCodec::Image* out;
  std::vector<uint8_t>* rgbRow;
  std::string* error;
};

bool DecodeJpegInto(std::span<const uint8_t> bytes, JpegDecodeState& state) {
  jpeg_decompress_struct info;
  JpegError err;
  // jpeg_std_error fills only the mgr part; our own fields need starting values.
  err.truncated = false;
  err.message[0] = '\0';
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegEmitMessage;
  // setjmp returns 0 on the first pass and the code goes on below. After JpegErrorExit it returns
  // 1, and this branch cleans up with the message already written.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    SetError(state.error, std::string("damaged JPEG: ") + err.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!SizeAcceptable(info.image_width, info.image_height, state.error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Must follow jpeg_read_header, which sets the default, and precede jpeg_start_decompress. Grey
  // files are widened to RGB too; a colour space libjpeg cannot turn into RGB, such as CMYK, ends
  // in the error branch.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  state.out->width = width;
  state.out->height = height;
  state.out->pixels.resize(static_cast<size_t>(width) * height);
  state.rgbRow->resize(static_cast<size_t>(width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = state.rgbRow->data();
    const int fileRow = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
    // In a picture of height 4, file row 0 goes to picture row 3 and file row 3 to row 0. JPEG has
    // no alpha, so each pixel becomes opaque.
    Color32* dst = state.out->pixels.data() + static_cast<size_t>(height - 1 - fileRow) * width;
    const uint8_t* src = state.rgbRow->data();
    for (int x = 0; x < width; ++x) dst[x] = {src[x * 3], src[x * 3 + 1], src[x * 3 + 2], 255};
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Can only be judged at the end: libjpeg pads the missing part and finishes normally, so the
  // picture looks complete by its size.
  if (err.truncated) {
    SetError(state.error, "damaged JPEG: data ends early");
    return false;
  }
  return true;
}

struct JpegEncodeState {
  std::span<const Color32> pixels;
  int width;
  int height;
  int quality;
  std::vector<uint8_t>* rgbRow;
  // Starts null, which makes jpeg_mem_dest allocate the output with malloc. jpeg_finish_compress
  // leaves the final address and length in these two fields, and the caller releases the memory
  // with free.
  unsigned char* buffer;
  unsigned long size;
};

bool EncodeJpegInto(JpegEncodeState& state) {
  jpeg_compress_struct info;
  JpegError err;
  err.truncated = false;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &state.buffer, &state.size);
  info.image_width = static_cast<JDIMENSION>(state.width);
  info.image_height = static_cast<JDIMENSION>(state.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that comes first. They also reset the quantisation
  // tables, so the quality has to be set afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, state.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  state.rgbRow->resize(static_cast<size_t>(state.width) * 3);
  while (info.next_scanline < info.image_height) {
    // Scanline 0 of the file is the last row in memory: with height 4 it reads row 3.
    const int ourRow = state.height - 1 - static_cast<int>(info.next_scanline);
    const Color32* src = state.pixels.data() + static_cast<size_t>(ourRow) * state.width;
    uint8_t* dst = state.rgbRow->data();
    // Alpha is dropped, not blended, so a transparent pixel shows whatever colour it stores.
    for (int x = 0; x < state.width; ++x) {
      dst[x * 3] = src[x].r;
      dst[x * 3 + 1] = src[x].g;
      dst[x * 3 + 2] = src[x].b;
    }
    JSAMPROW row = dst;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool ImageCodec::IsPng(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test comes first so that short input is not read past its end.
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool ImageCodec::IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The leading bytes alone choose the decoder; a file name or declared type plays no part. On
// failure the result is null and the reason goes to `error` when the caller gave one.
std::optional<ImageCodec::Image> ImageCodec::Decode(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    SetError(error, "no image data");
    return std::nullopt;
  }
  if (IsPng(bytes)) return DecodePng(bytes, error);
  if (IsJpeg(bytes)) {
    Image out;
    std::vector<uint8_t> rgbRow;
    JpegDecodeState state{&out, &rgbRow, error};
    if (!DecodeJpegInto(bytes, state)) return std::nullopt;
    return out;
  }
  SetError(error, "not a PNG or JPEG image");
  return std::nullopt;
}

namespace {

// Finds the largest power of two, up to 64, that keeps both sides at least minSide. For 1080x1920
// and minSide 256, factor 4 gives 270x480 and is taken, while 8 would give a width of 135. A
// picture already smaller than minSide gets factor 1, and a minSide below 1 counts as 1.
int ShrinkFactor(uint64_t width, uint64_t height, int minSide) {
  const uint64_t floor = static_cast<uint64_t>(std::max(minSide, 1));
  uint64_t factor = 1;
  while (factor < 64 && width / (factor * 2) >= floor && height / (factor * 2) >= floor) factor *= 2;
  return static_cast<int>(factor);
}

// Sums blocks of factor x factor source pixels, fed one RGBA row at a time from the top, into the
// output picture (bottom row first, as textures keep them).
class BlockShrinker {
 public:
  BlockShrinker(int width, int height, int factor, ImageCodec::Image& out)
      : width_(width), height_(height), factor_(factor), out_(out) {
    // Rounding up keeps the leftover columns and rows: width 10 with factor 4 gives 3 output
    // columns, the last one averaging only 2 source columns.
    out_.width = (width + factor - 1) / factor;
    out_.height = (height + factor - 1) / factor;
    // Blocks that turn out fully transparent keep this zero colour, because EmitBand writes only
    // their alpha.
    out_.pixels.assign(static_cast<size_t>(out_.width) * out_.height, Color32{0, 0, 0, 0});
    // Four running totals per output column: red, green and blue weighted by alpha, then alpha
    // itself.
    sums_.assign(static_cast<size_t>(out_.width) * 4, 0);
  }
  // Expects exactly `height` calls, top row first, each with `width` RGBA pixels. Totals gather in
  // sums_ until a band of factor_ rows is full, so only one band is held however tall the source
  // is.
  void AddRow(const uint8_t* rgba) {
    if (factor_ == 1) {
      // Nothing to average: the row as it is.
      std::memcpy(out_.pixels.data() + static_cast<size_t>(height_ - 1 - row_) * width_, rgba,
                  static_cast<size_t>(width_) * 4);
      ++row_;
      return;
    }
    uint32_t* sum = sums_.data();
    for (int x = 0; x < width_; x += factor_) {
      const uint8_t* p = rgba + static_cast<size_t>(x) * 4;
      const uint8_t* end = rgba + static_cast<size_t>(std::min(x + factor_, width_)) * 4;
      // Weighting by alpha keeps the hidden colour of transparent pixels out of the average. The
      // largest block total is 64 * 64 * 255 * 255 = 266,342,400, which fits in 32 bits; a larger
      // factor limit would need this worked out again.
      uint32_t r = 0, g = 0, b = 0, a = 0;
      for (; p < end; p += 4) {
        const uint32_t alpha = p[3];
        r += p[0] * alpha;
        g += p[1] * alpha;
        b += p[2] * alpha;
        a += alpha;
      }
      sum[0] += r;
      sum[1] += g;
      sum[2] += b;
      sum[3] += a;
      sum += 4;
    }
    ++row_;
    // The second test emits the last band even when it is short, as with height 10 and factor 4,
    // where it has 2 rows.
    if (++rowsInBand_ == factor_ || row_ == height_) EmitBand();
  }

 private:
  // Turns the finished totals into one output row. With height 10 and factor 4 there are 3 output
  // rows: the first band ends at row_ 4 and gives (4 - 1) / 4 = 0, so row 2; the last ends at row_
  // 10 and gives 9 / 4 = 2, so row 0.
  void EmitBand() {
    // Output rows run from the top here; the picture keeps its bottom row first.
    const int outRow = out_.height - 1 - (row_ - 1) / factor_;
    Color32* dst = out_.pixels.data() + static_cast<size_t>(outRow) * out_.width;
    for (int x = 0; x < out_.width; ++x) {
      const uint32_t* sum = sums_.data() + static_cast<size_t>(x) * 4;
      // Counts the source pixels really in the block. For width 10 and factor 4, column 2 covers
      // min(4, 10 - 8) = 2 columns, so a full band has 8 pixels there.
      const uint32_t count = static_cast<uint32_t>(std::min(factor_, width_ - x * factor_) * rowsInBand_);
      const uint32_t a = sum[3];
      Color32& out = dst[x];
      // Adding half the divisor rounds to nearest. Alpha is divided by the pixel count, colour by
      // the alpha total: one opaque red and one clear pixel give alpha (255 + 1) / 2 = 128 and red
      // 65025 / 255 = 255, so edges fade without darkening.
      out.a = static_cast<uint8_t>((a + count / 2) / count);
      if (a > 0) {
        out.r = static_cast<uint8_t>((sum[0] + a / 2) / a);
        out.g = static_cast<uint8_t>((sum[1] + a / 2) / a);
        out.b = static_cast<uint8_t>((sum[2] + a / 2) / a);
      }
    }
    // The next band must start from zero totals and a zero row count.
    std::fill(sums_.begin(), sums_.end(), 0u);
    rowsInBand_ = 0;
  }

  int width_, height_, factor_;
  ImageCodec::Image& out_;
  std::vector<uint32_t> sums_;
  int rowsInBand_ = 0;
  int row_ = 0;
};

// Carries everything the libpng callbacks and the row loop need. `at` is the read position in
// `bytes`; `message` is a fixed array, so the error callback can fill it without allocating.
struct PngReadState {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  int minSide = 1;
  std::vector<uint8_t>* row = nullptr;
  ImageCodec::Image* out = nullptr;
  std::optional<BlockShrinker>* shrinker = nullptr;
  std::string* error = nullptr;
  bool interlaced = false;
  char message[128] = {};
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when enough bytes are left.
  if (state->at + length > state->bytes.size()) png_error(png, "file cut short");
  std::memcpy(data, state->bytes.data() + state->at, length);
  state->at += length;
}

// Copies the text, cut to 127 characters if longer, because libpng's message need not outlive the
// jump. libpng requires that an error handler does not return.
[[noreturn]] void PngReadError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void PngReadWarning(png_structp, png_const_charp) {}

// Row by row into the shrinker. Like the other libpng calls, nothing with a destructor lives between
// the set-up and the jump: the buffers are owned by the caller. False on damage (message set) and, with
// `interlaced` set, for an interlaced file, which the caller decodes whole.
bool DecodePngShrunkInto(PngReadState& state) {
  // The state is passed as the error pointer here and as the I/O pointer below, so both kinds of
  // callback reach the same object.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, PngReadError, PngReadWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Both a failed info allocation and a later libpng error end here; the destroy call accepts a
  // null info.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &state, ReadPngBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (!SizeAcceptable(width, height, state.error)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Interlaced rows are complete only after several passes over the picture, which a shrinker fed
  // row by row cannot use.
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    state.interlaced = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Whatever the file holds, rows arrive as 8-bit RGBA.
  png_set_expand(png);
  // Together these settle the layout: expand unpacks palettes, low-bit grey and transparency
  // entries, strip_16 cuts 16-bit samples to 8, and add_alpha supplies 255 only where there is no
  // alpha yet. They must be set before png_read_update_info, which fixes the row size at width * 4
  // bytes.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  state.row->resize(static_cast<size_t>(width) * 4);
  // Built inside the caller's optional, so its buffers are destroyed normally even when a later
  // row jumps out.
  state.shrinker->emplace(static_cast<int>(width), static_cast<int>(height),
                          ShrinkFactor(width, height, state.minSide), *state.out);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, state.row->data(), nullptr);
    (*state.shrinker)->AddRow(state.row->data());
  }
  // Reads on to the end of the file, so data cut off after the last row still counts as damage.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

ImageCodec::Image ImageCodec::Shrink(const Image& image, int minSide) {
  const int factor =
      ShrinkFactor(static_cast<uint64_t>(image.width), static_cast<uint64_t>(image.height), minSide);
  // Nothing to shrink, or a pixel count that does not match the stated size: the picture comes
  // back as a copy. The check also keeps the loop below within the pixel array.
  if (factor == 1 || image.pixels.size() != static_cast<size_t>(image.width) * image.height) return image;
  Image out;
  BlockShrinker shrinker(image.width, image.height, factor, out);
  // The shrinker wants the top row first, which is the last row in memory.
  for (int y = image.height - 1; y >= 0; --y) {
    shrinker.AddRow(
        reinterpret_cast<const uint8_t*>(image.pixels.data() + static_cast<size_t>(y) * image.width));
  }
  return out;
}

std::optional<ImageCodec::Image> ImageCodec::DecodeShrunk(std::span<const uint8_t> bytes, int minSide,
                                                          std::string* error) {
  if (IsPng(bytes)) {
    Image out;
    std::vector<uint8_t> row;
    std::optional<BlockShrinker> shrinker;
    PngReadState state;
    state.bytes = bytes;
    state.minSide = minSide;
    state.row = &row;
    state.out = &out;
    state.shrinker = &shrinker;
    state.error = error;
    // For a PNG that is not interlaced, the full-size picture never exists in memory: only one
    // source row, the totals and the small result.
    if (DecodePngShrunkInto(state)) return out;
    if (!state.interlaced) {
      // An empty message means libpng's error callback did not run. A refused size, for example,
      // has already written its own text to `error`, which must not be replaced.
      if (state.message[0] != '\0') SetError(error, std::string("damaged PNG: ") + state.message);
      return std::nullopt;
    }
  }
  std::optional<Image> whole = Decode(bytes, error);
  if (!whole) return std::nullopt;
  return Shrink(*whole, minSide);
}

namespace {

struct PngWriteState {
  std::vector<uint8_t>* out = nullptr;
};

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  state->out->insert(state->out->end(), data, data + length);
}

// Output to memory has nothing to flush. Passing null instead would let libpng fall back to its
// default, which treats the I/O pointer as a C FILE.
void FlushNothing(png_structp) {}

// libpng reports a fatal error by long-jumping back to the set-up; nothing with a destructor may live
// between the set-up and the jump, so the rows and the output are owned by the caller.
bool EncodePngInto(std::span<const Color32> pixels, int width, int height, std::vector<png_const_bytep>& rows,
                   std::span<png_text> texts, PngWriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // Replaces libpng's file output: each piece it produces is appended to the caller's vector.
  png_set_write_fn(png, &state, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  // Texture rows run from the bottom up; the file's run from the top down.
  const auto* bytes = reinterpret_cast<png_const_bytep>(pixels.data());
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Only pointers are reversed, no pixels are copied: for height 3, file rows 0, 1, 2 point at
  // memory rows 2, 1, 0. `rows` must already hold `height` entries.
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = bytes + rowBytes * static_cast<size_t>(height - 1 - y);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
  // Text set after the header is written by png_write_end: after the image data, before IEND.
  if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  // Only with `info` passed does png_write_end look for text still to write; null ends the file
  // with IEND alone.
  png_write_end(png, texts.empty() ? nullptr : info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> ImageCodec::EncodePng(std::span<const Color32> pixels, int width, int height) {
  // Bad sizes or a pixel count that does not match give an empty result, as a failed encoding
  // does; there is no error text.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return {};
  std::vector<uint8_t> out;
  // A picture compresses to well under its raw size; one reservation avoids most regrowth.
  out.reserve(pixels.size() * sizeof(Color32) / 2 + 1024);
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  PngWriteState state{&out};
  // One compression pass straight into the output; the simplified writer compressed twice, once only
  // to learn the size.
  if (!EncodePngInto(pixels, width, height, rows, {}, state)) return {};
  return out;
}

std::vector<uint8_t> ImageCodec::EncodePng(std::span<const Color32> pixels, int width, int height,
                                           std::span<const PngText> texts) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return {};
  std::vector<uint8_t> out;
  out.reserve(pixels.size() * sizeof(Color32) / 2 + 1024);
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  // libpng copies the keywords and texts when they are set; these only point into the caller's strings.
  std::vector<png_text> entries(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    png_text& e = entries[i];
    std::memset(&e, 0, sizeof e);
    // Compressed texts become deflated zTXt chunks, the others plain tEXt chunks.
    e.compression = texts[i].compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    e.key = const_cast<png_charp>(texts[i].keyword.c_str());
    e.text = const_cast<png_charp>(texts[i].text.c_str());
    e.text_length = texts[i].text.size();
  }
  PngWriteState state{&out};
  if (!EncodePngInto(pixels, width, height, rows, entries, state)) return {};
  return out;
}

std::vector<uint8_t> ImageCodec::EncodeJpeg(std::span<const Color32> pixels, int width, int height,
                                            int quality) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return {};
  std::vector<uint8_t> rgbRow;
  // Quality outside 1 to 100 is pulled to the nearer end, so 0 encodes as 1 and 150 as 100.
  JpegEncodeState state{pixels, width, height, std::clamp(quality, 1, 100), &rgbRow, nullptr, 0};
  const bool ok = EncodeJpegInto(state);
  std::vector<uint8_t> out;
  // Copies the bytes out of libjpeg's buffer, so the result is an ordinary vector that owns its
  // memory.
  if (ok && state.buffer) out.assign(state.buffer, state.buffer + state.size);
  std::free(state.buffer);
  return out;
}

}  // namespace engine
