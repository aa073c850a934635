#pragma once
// Writes a short MPEG-4 video from pictures painted in code (FFmpeg's libavcodec and libavformat): for
// the content generator's video offers and for tests and benchmarks that need a real video file.

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct VideoEncodeSettings {
  int width = 270;
  int height = 480;
  int frames = 60;
  int framesPerSecond = 30;
  /// Bits per second of the picture.
  int bitRate = 800000;
};

/// The colour of pixel (x, y) of frame `frame`, top-left origin.
using VideoPainter = std::function<Color32(int frame, int x, int y)>;

/// Writes the video; "" on success, else the reason.
std::string EncodeVideo(const std::string& path, const VideoEncodeSettings& settings,
                        const VideoPainter& paint);

}  // namespace engine
