/*
 * Open builds the container, codec, frame and packet inside one Impl before a decoder exists, so
 * the other methods can rely on those pointers being set. DecodeNext feeds packets to the codec
 * until it yields a picture, which lands in the single shared frame and replaces the previous one.
 * FrameTime and CopyFrameTo read that same frame, so they belong after a successful DecodeNext.
 * Rewind clears the decoding state, and DecodeNext must then run again before there is a picture
 * to copy.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// Owns the FFmpeg objects of one open file. The pointers start null and the release functions
// accept null, so an Impl abandoned halfway through Open is cleaned up by the same destructor.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  bool haveFrame = false;
  bool draining = false;
  std::vector<Color32> scratch;
  std::vector<uint8_t> converted;

  ~Impl() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string* error) {
  auto fail = [error, &path](const std::string& why) -> std::unique_ptr<VideoDecoder> {
    if (error != nullptr) *error = "cannot decode '" + path + "': " + why;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  int code = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
  if (code < 0) return fail(AvError(code));
  code = avformat_find_stream_info(impl->format, nullptr);
  if (code < 0) return fail(AvError(code));
  const AVCodec* decoder = nullptr;
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || decoder == nullptr) return fail("no video stream");
  impl->codec = avcodec_alloc_context3(decoder);
  if (impl->codec == nullptr) return fail("out of memory");
  code = avcodec_parameters_to_context(impl->codec, impl->format->streams[impl->stream]->codecpar);
  if (code < 0) return fail(AvError(code));
  code = avcodec_open2(impl->codec, decoder, nullptr);
  if (code < 0) return fail(AvError(code));
  if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > Texture::kMaxDimension ||
      impl->codec->height > Texture::kMaxDimension) {
    return fail("unusable frame size");
  }
  impl->frame = av_frame_alloc();
  impl->packet = av_packet_alloc();
  if (impl->frame == nullptr || impl->packet == nullptr) return fail("out of memory");
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::Width() const {
  return impl_->codec->width;
}
int VideoDecoder::Height() const {
  return impl_->codec->height;
}

// The stream's own duration counts in its time_base: 30720 ticks of 1/15360 make 2 seconds.
// Failing that, the container's duration is used, which counts in AV_TIME_BASE units
// (microseconds).
double VideoDecoder::Duration() const {
  const AVStream* s = impl_->format->streams[impl_->stream];
  if (s->duration != AV_NOPTS_VALUE) return static_cast<double>(s->duration) * av_q2d(s->time_base);
  if (impl_->format->duration != AV_NOPTS_VALUE)
    return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
  return 0;
}

double VideoDecoder::FrameRate() const {
  const AVRational rate = impl_->format->streams[impl_->stream]->avg_frame_rate;
  return rate.den != 0 ? av_q2d(rate) : 0;
}

double VideoDecoder::FrameTime() const {
  if (!impl_->haveFrame) return 0;
  const int64_t pts = impl_->frame->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) return 0;
  return static_cast<double>(pts) * av_q2d(impl_->format->streams[impl_->stream]->time_base);
}

// Asks the codec for a picture first and feeds it only on EAGAIN, because one packet may yield no
// picture yet, or several.
bool VideoDecoder::DecodeNext() {
  Impl& d = *impl_;
  while (true) {
    const int received = avcodec_receive_frame(d.codec, d.frame);
    if (received == 0) {
      d.haveFrame = true;
      return true;
    }
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN)) {
      PlatformLog::Warning("video: a frame could not be decoded: " + AvError(received));
      return false;
    }
    // The input has already ended, so there is nothing left to feed and another round would only
    // repeat the same answer.
    if (d.draining) return false;
    // The decoder wants more input: the next packet of the video stream, or the end.
    while (true) {
      const int read = av_read_frame(d.format, d.packet);
      if (read < 0) {
        d.draining = true;
        // A null packet starts draining: pictures the codec still holds back for reordering come
        // out before it reports AVERROR_EOF.
        avcodec_send_packet(d.codec, nullptr);
        break;
      }
      if (d.packet->stream_index != d.stream) {
        // The packet object is reused for each read, so its data is released here for packets of
        // other streams, such as audio.
        av_packet_unref(d.packet);
        continue;
      }
      const int sent = avcodec_send_packet(d.codec, d.packet);
      av_packet_unref(d.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        PlatformLog::Warning("video: a packet could not be decoded: " + AvError(sent));
        return false;
      }
      break;
    }
  }
}

bool VideoDecoder::CopyFrameTo(Texture& texture) {
  Impl& d = *impl_;
  if (!d.haveFrame) return false;
  const int w = d.frame->width, h = d.frame->height;
  // Reuses the converter while size and pixel format stay the same, and replaces it when the
  // stream changes either.
  d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                  AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
  if (d.scaler == nullptr) return false;
  // The converter writes whole vector blocks, past a row's last pixel: it gets rows of its own, padded
  // and aligned, and the rows are then laid into the texture's order (bottom row first).
  const size_t stride = ((static_cast<size_t>(w) * 4 + 63) / 64) * 64 + 64;
  // At a width of 270 a row is 1080 bytes, rounded up to 1088 and padded to a stride of 1152. The
  // extra row and 64 bytes leave room for the aligned start and for writes past the last row.
  d.converted.resize(stride * (static_cast<size_t>(h) + 1) + 64);
  uint8_t* base = d.converted.data();
  // A buffer starting 16 bytes past a boundary moves on by 48; the outer modulo turns a shift of
  // 64 into 0 when it is already aligned.
  base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
  uint8_t* destination[4] = {base, nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(stride), 0, 0, 0};
  sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, destination, strides);
  d.scratch.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int row = 0; row < h; ++row) {
    // The target offset counts pixels, the source offset bytes. With h = 480, source row 0 lands
    // in row 479.
    std::memcpy(d.scratch.data() + static_cast<size_t>(h - 1 - row) * w, base + stride * row,
                static_cast<size_t>(w) * 4);
  }
  if (texture.Width() != w || texture.Height() != h) texture.Resize(w, h);
  if (!texture.SetPixels32(d.scratch)) return false;
  texture.Apply();
  return true;
}

bool VideoDecoder::Rewind() {
  Impl& d = *impl_;
  if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // The codec still holds pictures from before the seek, and once drained it takes no new packets
  // until it is flushed.
  avcodec_flush_buffers(d.codec);
  d.draining = false;
  d.haveFrame = false;
  return true;
}

}  // namespace engine
