#pragma once
// A scene component that plays a video file into a texture by the frame clock: prepare (open the file),
// play, and each frame shows the last frame due at the time played so far. It tells when it is
// prepared, when it has started and when it has reached the end; a file that cannot be opened is logged
// and never reports prepared.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Texture;
class VideoDecoder;

class VideoPlayer : public ComponentT<VideoPlayer> {
 public:
  VideoPlayer();
  /// A copy keeps the settings, not the file being played.
  VideoPlayer(const VideoPlayer& other);
  ~VideoPlayer() override;

  /// A "file://" address or a plain path.
  std::string url;
  bool isLooping = false;

  /// Each handler runs once per event; set them before preparing.
  std::function<void(VideoPlayer&)> prepareCompleted;
  std::function<void(VideoPlayer&)> started;
  std::function<void(VideoPlayer&)> loopPointReached;

  /// Opens the file; `prepareCompleted` runs at the next update.
  void Prepare();
  void Play();
  void Stop();
  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  /// The picture frames are drawn into; made when the video is prepared.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Seconds played.
  double time() const { return time_; }
  /// Frames drawn into the texture so far.
  int framesShown() const { return framesShown_; }

  void Update() override;
  void OnDisable() override;

 private:
  void ShowDue();

  std::unique_ptr<VideoDecoder> decoder_;
  std::shared_ptr<Texture> texture_;
  bool prepared_ = false;
  bool preparedReported_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool startedReported_ = false;
  /// A decoded frame waits in the decoder until its time comes.
  bool held_ = false;
  double time_ = 0;
  int framesShown_ = 0;
};

}  // namespace engine
