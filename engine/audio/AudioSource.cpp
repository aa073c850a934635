/*
 * Keeps the playing state of one source and mirrors it to voices in the back end. The main clip
 * and each one-shot are a Voice with its own elapsed time, which Advance moves on and compares
 * with the clip length. A backendId of 0 means nothing sounds, yet the voice still counts time and
 * ends as usual. AudioSystem drives Advance, RefreshVolumes and Detach; after Detach there is no
 * system, and Play and PlayOneShot do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Frame times are sums of floats; without a little slack a clip of exactly 30 frames could need 31.
constexpr double kEndTolerance = 1e-6;

// Thirty steps of 1/30 s may add up to 0.9999999 instead of 1.0; the tolerance lets that count as
// the end of a one second clip.
bool Reached(double elapsed, double length) {
  return elapsed + kEndTolerance >= length;
}

}  // namespace

AudioSource::AudioSource(AudioSystem& system) : system_(&system) {
  system.Register(this);
}

AudioSource::~AudioSource() {
  // A null system means Detach has already stopped the voices, and the system may no longer exist.
  if (system_ == nullptr) return;
  Stop();
  system_->Unregister(this);
}

AudioBackend* AudioSource::Backend() const {
  return system_ ? &system_->Backend() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
  if (mute_ || system_ == nullptr) return 0.0f;
  // A one-shot scale may be above 1, so the product is clamped, not the scale: listener 1, volume
  // 0.5 and scale 3 give 1.5, which becomes 1.
  return std::clamp(system_->ListenerVolume() * volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::StartBackendVoice(Voice& voice, bool loop) {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  // Advance calls this for a voice that may still have a device voice, so the old one is stopped
  // before its id is overwritten. The elapsed time is left alone.
  if (voice.backendId != 0) backend->StopVoice(voice.backendId);
  voice.backendId = backend->StartVoice(voice.clip, loop, EffectiveVolume(voice.scale));
  voice.backendLoops = loop;
  if (paused_ && voice.backendId != 0) backend->SetVoicePaused(voice.backendId, true);
}

void AudioSource::StopVoice(Voice& voice) {
  if (AudioBackend* backend = Backend(); backend != nullptr && voice.backendId != 0) {
    backend->StopVoice(voice.backendId);
  }
  voice.backendId = 0;
}

void AudioSource::FinishVoice(Voice& voice) {
  // The test is on how the device voice was started, not on loop_. After SetLoop(false) the device
  // still repeats the clip, and a mere release would leave it sounding on.
  if (voice.backendLoops) {
    StopVoice(voice);
    return;
  }
  if (AudioBackend* backend = Backend(); backend != nullptr && voice.backendId != 0) {
    backend->ReleaseVoice(voice.backendId);
  }
  voice.backendId = 0;
}

void AudioSource::StopMain() {
  if (main_) StopVoice(*main_);
  main_.reset();
}

void AudioSource::ResumeIfPaused() {
  if (paused_) UnPause();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again must not interrupt it, so only a different pointer stops the main
  // clip.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  StopMain();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  // Elapsed time is not wrapped while looping, so switching off folds it into the current pass: 5
  // s into a 2 s clip becomes 1 s, leaving 1 s to play. Unfolded, the next Advance would end the
  // clip at once. Switching on changes only the flag; Advance starts the looping voice when the
  // pass ends.
  loop_ = loop;
  // The voice keeps looping on the device until Advance ends it after the current pass.
  if (!loop && main_) main_->elapsed = std::fmod(main_->elapsed, main_->clip->LengthSeconds());
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  RefreshVolumes();
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would let NaN through, so non-finite values become 0 first.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  RefreshVolumes();
}

void AudioSource::RefreshVolumes() {
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  if (main_ && main_->backendId != 0)
    backend->SetVoiceVolume(main_->backendId, EffectiveVolume(main_->scale));
  for (const Voice& shot : oneShots_) {
    if (shot.backendId != 0) backend->SetVoiceVolume(shot.backendId, EffectiveVolume(shot.scale));
  }
}

void AudioSource::Play() {
  if (system_ == nullptr) return;
  // Resuming comes before the new voice starts; otherwise StartBackendVoice would pause it
  // straight away.
  ResumeIfPaused();
  StopMain();
  if (!clip_ || clip_->Samples() == 0) return;
  main_ = Voice{clip_};
  StartBackendVoice(*main_, loop_);
}

void AudioSource::Stop() {
  StopMain();
  for (Voice& shot : oneShots_) StopVoice(shot);
  oneShots_.clear();
  // No voice is left to resume, so the flag is cleared without calling UnPause.
  paused_ = false;
}

void AudioSource::Pause() {
  // An idle source does not become paused, so paused_ is set only while there is a voice to hold.
  if (paused_ || !IsPlaying()) return;
  paused_ = true;
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  if (main_ && main_->backendId != 0) backend->SetVoicePaused(main_->backendId, true);
  for (const Voice& shot : oneShots_) {
    if (shot.backendId != 0) backend->SetVoicePaused(shot.backendId, true);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioBackend* backend = Backend();
  if (backend == nullptr) return;
  if (main_ && main_->backendId != 0) backend->SetVoicePaused(main_->backendId, false);
  for (const Voice& shot : oneShots_) {
    if (shot.backendId != 0) backend->SetVoicePaused(shot.backendId, false);
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (system_ == nullptr) return;
  if (!clip) {
    PlatformLog::Warning("AudioSource.PlayOneShot was called without a clip");
    return;
  }
  // A null clip has returned by now and leaves a paused source paused, while an empty clip still
  // resumes it.
  ResumeIfPaused();
  if (clip->Samples() == 0) return;
  Voice shot{std::move(clip)};
  shot.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  StartBackendVoice(shot, false);
  // The shot is kept even when the back end returned 0, so IsPlaying and OneShotCount cover its
  // full length.
  oneShots_.push_back(std::move(shot));
}

bool AudioSource::IsPlaying() const {
  return !paused_ && (main_.has_value() || !oneShots_.empty());
}

float AudioSource::Time() const {
  if (!main_) return 0.0f;
  const double length = main_->clip->LengthSeconds();
  // With a 2 s clip and 5 s elapsed, looping gives 1 s. Length is never 0 here because Play
  // refuses empty clips.
  const double position = loop_ ? std::fmod(main_->elapsed, length) : std::min(main_->elapsed, length);
  return static_cast<float>(position);
}

void AudioSource::Advance(double seconds) {
  if (paused_) return;
  if (main_) {
    Voice& voice = *main_;
    voice.elapsed += seconds;
    const double length = voice.clip->LengthSeconds();
    // A single pass ends here. In the looping case a restart happens only while backendLoops is
    // false; StartBackendVoice sets it even when no voice could be started, so the restart is
    // tried once and not on every frame.
    if (!loop_) {
      if (Reached(voice.elapsed, length)) {
        FinishVoice(voice);
        main_.reset();
      }
    } else if (!voice.backendLoops && Reached(voice.elapsed, length)) {
      // Looping was switched on during a single pass: the device voice is ending, so start a looping one.
      StartBackendVoice(voice, true);
    }
  }
  for (Voice& shot : oneShots_) {
    shot.elapsed += seconds;
    if (Reached(shot.elapsed, shot.clip->LengthSeconds())) FinishVoice(shot);
  }
  // This repeats the test of the loop above on unchanged elapsed times, so exactly the shots that
  // were just finished are removed.
  std::erase_if(oneShots_,
                [](const Voice& shot) { return Reached(shot.elapsed, shot.clip->LengthSeconds()); });
}

void AudioSource::Detach() {
  // Stop reaches the back end through system_, so it must run before the pointer is cleared.
  Stop();
  system_ = nullptr;
}

}  // namespace engine
