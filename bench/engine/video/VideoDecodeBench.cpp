// One 1080 x 1920 frame of a video offer: decoded and converted into the offer's texture (what the
// full-screen offer does per frame), beside FFmpeg's own decode of the same frames with no conversion,
// and the conversion alone. The video is an MPEG-4 file made once at start, 30 frames of a moving
// picture.

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoEncoder.h"

namespace {

namespace fs = std::filesystem;
// Times video decoding on one generated file in three ways: FFmpeg's libraries called directly,
// the engine's decoder with the copy into a texture, and that copy alone. The file is encoded on
// the first request for its path, and an empty path tells each benchmark to skip. Both decoding
// loops go back to the start when the frames run out, so the number of iterations is not tied to
// the 30 frames of the file.
constexpr int kWidth = 1080, kHeight = 1920, kFrames = 30;

const std::string& OfferVideo() {
  // A static local, so the encoding runs once per process. A failure is kept as well: later calls
  // return the same empty path without trying again.
  static const std::string path = [] {
    const fs::path folder = fs::temp_directory_path() / "video-bench";
    fs::create_directories(folder);
    const std::string file = (folder / "offer-1080x1920.mp4").string();
    const std::string error = engine::EncodeVideo(
        file,
        {.width = kWidth, .height = kHeight, .frames = kFrames, .framesPerSecond = 30, .bitRate = 8000000},
        [](int frame, int x, int y) -> engine::Color32 {
          // The disc moves 20 pixels a frame, from x = 200 to 200 + 29 * 20 = 780. With a radius
          // of 150 it stays within the width of 1080.
          const int cx = 200 + frame * 20, cy = 900;
          const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 150 * 150;
          if (disc) return {255, 90, 160, 255};
          // The gradients stay within a byte: at the far corner they reach 120 + 119 = 239, 80 +
          // 107 = 187 and 200 - 95 = 105, so no cast wraps.
          return {static_cast<uint8_t>(120 + y / 16), static_cast<uint8_t>(80 + x / 10),
                  static_cast<uint8_t>(200 - y / 20), 255};
        });
    return error.empty() ? file : std::string();
  }();
  return path;
}

/// FFmpeg's own frame decode: demux the next packet of the stream and decode it, nothing more.
class RawDecoder {
 public:
  // Any failed step returns early with ok_ still false. Members not yet reached stay null, which
  // FFmpeg's free functions accept, so the destructor can clean up after a partial opening.
  explicit RawDecoder(const std::string& path) {
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) return;
    if (avformat_find_stream_info(format_, nullptr) < 0) return;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0) return;
    context_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context_, format_->streams[stream_]->codecpar);
    if (avcodec_open2(context_, codec, nullptr) < 0) return;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    ok_ = true;
  }
  ~RawDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
    avformat_close_input(&format_);
  }
  bool ok() const { return ok_; }
  /// The next frame, from the start again after the last.
  bool Next() {
    // Each pass returns a frame, rewinds, or reads at most one packet. The limit of 4 * 30 = 120
    // passes ends the search with false if the stream yields no frame.
    for (int guard = 0; guard < 4 * kFrames; ++guard) {
      // Asks for a finished frame before feeding more input, because one packet need not give one
      // frame at once. A packet is read only when the decoder has nothing ready.
      const int received = avcodec_receive_frame(context_, frame_);
      if (received == 0) return true;
      // The end is reported only after the decoder has been drained. Seeking moves the demuxer
      // back, and the flush is needed as well, since a drained decoder accepts no new packets
      // until its state is reset.
      if (received == AVERROR_EOF) {
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(context_);
        continue;
      }
      if (av_read_frame(format_, packet_) < 0) {
        // A null packet starts draining: the frames the decoder still holds come out on the next
        // passes, followed by AVERROR_EOF, which triggers the rewind above.
        avcodec_send_packet(context_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(context_, packet_);
      // Releases the packet's data on each successful read, including packets of other streams.
      // The decoder keeps its own reference to what it was sent.
      av_packet_unref(packet_);
    }
    return false;
  }

 private:
  AVFormatContext* format_ = nullptr;
  AVCodecContext* context_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  bool ok_ = false;
};

// Decodes one frame, rewinding once if none is left. It returns false if the rewind fails or if
// there is still no frame after it.
bool NextFrame(engine::VideoDecoder& decoder) {
  if (decoder.DecodeNext()) return true;
  return decoder.Rewind() && decoder.DecodeNext();
}

void BM_FfmpegDecodeFrame(benchmark::State& state) {
  if (OfferVideo().empty()) {
    state.SkipWithError("the benchmark's video could not be made");
    return;
  }
  RawDecoder decoder(OfferVideo());
  if (!decoder.ok()) {
    state.SkipWithError("FFmpeg cannot open the video");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(decoder.Next());
}
BENCHMARK(BM_FfmpegDecodeFrame)->Unit(benchmark::kMillisecond);

void BM_DecodeFrameIntoOfferTexture(benchmark::State& state) {
  if (OfferVideo().empty()) {
    state.SkipWithError("the benchmark's video could not be made");
    return;
  }
  std::unique_ptr<engine::VideoDecoder> decoder = engine::VideoDecoder::Open(OfferVideo());
  auto texture = engine::Texture::Create(kWidth, kHeight);
  for (auto _ : state) {
    NextFrame(*decoder);
    benchmark::DoNotOptimize(decoder->CopyFrameTo(*texture));
  }
}
BENCHMARK(BM_DecodeFrameIntoOfferTexture)->Unit(benchmark::kMillisecond);

void BM_ConvertFrameIntoOfferTexture(benchmark::State& state) {
  if (OfferVideo().empty()) {
    state.SkipWithError("the benchmark's video could not be made");
    return;
  }
  std::unique_ptr<engine::VideoDecoder> decoder = engine::VideoDecoder::Open(OfferVideo());
  auto texture = engine::Texture::Create(kWidth, kHeight);
  // One frame is decoded before timing starts, and each iteration copies that same frame, which
  // keeps decoding out of the figure.
  NextFrame(*decoder);
  for (auto _ : state) benchmark::DoNotOptimize(decoder->CopyFrameTo(*texture));
}
BENCHMARK(BM_ConvertFrameIntoOfferTexture)->Unit(benchmark::kMillisecond);

}  // namespace
