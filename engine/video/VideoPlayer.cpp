#include "engine/video/VideoPlayer.h"

#include "engine/core/FrameLoop.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {
namespace {

std::string PathOf(const std::string& url) {
  constexpr std::string_view kFile = "file://";
  if (url.rfind(kFile, 0) == 0) return url.substr(kFile.size());
  return url;
}

// A handler may drop or replace itself while it runs: it runs from a copy.
void Notify(const std::function<void(VideoPlayer&)>& handler, VideoPlayer& player) {
  if (!handler) return;
  std::function<void(VideoPlayer&)> call = handler;
  call(player);
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentT<VideoPlayer>(other), url(other.url), isLooping(other.isLooping) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
  Stop();
  std::string error;
  decoder_ = VideoDecoder::Open(PathOf(url), &error);
  if (!decoder_) {
    PlatformLog::Warning("VideoPlayer: " + error);
    return;
  }
  if (!texture_) texture_ = Texture::Create(decoder_->Width(), decoder_->Height(), {0, 0, 0, 0}, "video");
  // The first frame is ready as soon as the player is.
  if (decoder_->DecodeNext()) {
    decoder_->CopyFrameTo(*texture_);
    framesShown_ = 1;
  }
  prepared_ = true;
}

void VideoPlayer::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    return;
  }
  playing_ = true;
}

void VideoPlayer::Stop() {
  decoder_.reset();
  prepared_ = preparedReported_ = playing_ = startedReported_ = playWhenPrepared_ = held_ = false;
  time_ = 0;
  framesShown_ = 0;
}

void VideoPlayer::OnDisable() {
  playing_ = false;
}

void VideoPlayer::ShowDue() {
  // Each frame that has come due is drawn in turn; the first one not yet due waits in the decoder.
  while (true) {
    if (!held_) {
      if (!decoder_->DecodeNext()) {
        if (isLooping && decoder_->Rewind()) {
          time_ = 0;
          return;
        }
        playing_ = false;
        Notify(loopPointReached, *this);
        return;
      }
      held_ = true;
    }
    if (decoder_->FrameTime() > time_) return;
    decoder_->CopyFrameTo(*texture_);
    ++framesShown_;
    held_ = false;
  }
}

void VideoPlayer::Update() {
  if (prepared_ && !preparedReported_) {
    preparedReported_ = true;
    Notify(prepareCompleted, *this);
    if (playWhenPrepared_) playing_ = true;
  }
  if (!playing_ || !decoder_) return;
  if (!startedReported_) {
    startedReported_ = true;
    Notify(started, *this);
  }
  time_ += Time::deltaTime();
  ShowDue();
}

}  // namespace engine
