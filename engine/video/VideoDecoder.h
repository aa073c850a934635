#pragma once
// Decodes a video file frame by frame (FFmpeg's libavformat and libavcodec) and converts a decoded
// frame into a texture's RGBA pixels (libswscale), bottom row first as textures keep them. One decoder
// reads one file; it is not shared between threads.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class VideoDecoder {
 public:
  /// Opens the file and its first video stream; null with `error` set when it cannot be decoded.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string* error = nullptr);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int Width() const;
  int Height() const;
  /// Seconds; 0 when the file does not tell.
  double Duration() const;
  /// Frames per second of the stream; 0 when the file does not tell.
  double FrameRate() const;

  /// Decodes the next frame; false at the end of the stream (or on a damaged one, logged).
  bool DecodeNext();
  /// The presentation time of the last decoded frame in seconds.
  double FrameTime() const;
  /// Converts the last decoded frame into the texture (resized to the video's size when it differs) and
  /// marks it for upload; false when no frame was decoded yet.
  bool CopyFrameTo(Texture& texture);
  /// Back to the first frame.
  bool Rewind();

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
