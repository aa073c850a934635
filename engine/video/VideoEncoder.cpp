/*
 * Renders frames through the painter callback into an RGBA buffer, converts them to YUV 4:2:0,
 * encodes them and writes them to an mp4 container. EncodeVideo follows the order FFmpeg needs:
 * codec opened, its parameters copied to the stream, file opened, header written, then frames,
 * flush and trailer. Encoder holds the FFmpeg objects, and its Drain moves compressed packets from
 * the codec to the file after each frame.
 */
#include "engine/video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(code, text, sizeof(text));
  return text;
}

// Releases what was built so far on any early return of EncodeVideo. The opened flag records that
// avio_open succeeded; pb must be closed while format, which holds it, still exists.
struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  bool opened = false;
  ~Encoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format != nullptr) {
      if (opened) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
  // Sends one frame, or null to flush, then writes out the packets that are ready. EAGAIN (another
  // frame is wanted) and AVERROR_EOF (flush complete) are the normal ends and become 0; other
  // errors go back to the caller.
  int Drain(AVFrame* input) {
    int code = avcodec_send_frame(codec, input);
    if (code < 0) return code;
    while ((code = avcodec_receive_packet(codec, packet)) == 0) {
      // Every frame lasts one tick; the container would give the last one no time at all otherwise.
      if (packet->duration == 0) packet->duration = 1;
      // The muxer may choose another stream time_base when the header is written, so codec ticks
      // are converted: at 30 frames per second, tick 1 becomes 512 in a 1/15360 base.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av_interleaved_write_frame(format, packet);
      if (written < 0) return written;
    }
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF ? 0 : code;
  }
};

}  // namespace

std::string EncodeVideo(const std::string& path, const VideoEncodeSettings& settings,
                        const VideoPainter& paint) {
  Encoder e;
  int code = avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str());
  if (code < 0 || e.format == nullptr) return "no mp4 writer: " + AvError(code);
  const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (mpeg4 == nullptr) return "no MPEG-4 encoder";
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(mpeg4);
  if (e.stream == nullptr || e.codec == nullptr) return "out of memory";
  e.codec->width = settings.width;
  e.codec->height = settings.height;
  e.codec->time_base = AVRational{1, settings.framesPerSecond};
  e.codec->framerate = AVRational{settings.framesPerSecond, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->bit_rate = settings.bitRate;
  e.codec->gop_size = settings.framesPerSecond;
  // Such containers store the codec's headers once, apart from the packets, and the codec must
  // know this before avcodec_open2.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  code = avcodec_open2(e.codec, mpeg4, nullptr);
  if (code < 0) return "encoder: " + AvError(code);
  code = avcodec_parameters_from_context(e.stream->codecpar, e.codec);
  if (code < 0) return AvError(code);
  e.stream->time_base = e.codec->time_base;
  code = avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) return "cannot write '" + path + "': " + AvError(code);
  e.opened = true;
  code = avformat_write_header(e.format, nullptr);
  if (code < 0) return AvError(code);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  e.frame->format = e.codec->pix_fmt;
  e.frame->width = settings.width;
  e.frame->height = settings.height;
  code = av_frame_get_buffer(e.frame, 0);
  if (code < 0) return AvError(code);
  e.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                            AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (e.scaler == nullptr) return "no colour converter";
  std::vector<Color32> rgba(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
  for (int f = 0; f < settings.frames; ++f) {
    for (int y = 0; y < settings.height; ++y) {
      for (int x = 0; x < settings.width; ++x)
        rgba[static_cast<size_t>(y) * settings.width + x] = paint(f, x, y);
    }
    // The codec may still hold a reference to the previous picture's buffers; this supplies
    // separate ones instead of overwriting them.
    code = av_frame_make_writable(e.frame);
    if (code < 0) return AvError(code);
    const uint8_t* source[4] = {reinterpret_cast<const uint8_t*>(rgba.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {settings.width * 4, 0, 0, 0};
    sws_scale(e.scaler, source, strides, 0, settings.height, e.frame->data, e.frame->linesize);
    // Counted in ticks of 1/framesPerSecond, so frame 45 at 30 per second starts at 1.5 seconds.
    e.frame->pts = f;
    code = e.Drain(e.frame);
    if (code < 0) return "encoding: " + AvError(code);
  }
  // Packets the codec has delayed must reach the file before the trailer completes it.
  code = e.Drain(nullptr);
  if (code < 0) return "encoding: " + AvError(code);
  code = av_write_trailer(e.format);
  if (code < 0) return AvError(code);
  return {};
}

}  // namespace engine
