#pragma once
// What a source needs from whatever makes the sound. Timing is not the back end's business:
// sources keep their own clock from AudioSystem::Update, so every back end behaves the same for
// game logic and a back end only renders (or pretends to render) the voices it is told about.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

/// Identifies one playing voice in a back end; 0 means "no voice".
using AudioVoiceId = std::uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Short name for logs ("mixer", "silent").
  virtual std::string_view Name() const = 0;
  /// Starts `clip` from its beginning at `volume` (0..1); `loop` repeats it until stopped.
  /// The back end keeps what it needs of the clip alive while the voice plays. Returns 0 when
  /// the voice could not be started (the source still keeps time).
  virtual AudioVoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  /// Ends a voice now; unknown or already finished ids are ignored.
  virtual void StopVoice(AudioVoiceId voice) = 0;
  /// The source is done with a voice that plays once: it may sound out its last buffer on the
  /// device rather than being cut, and the id is never used again.
  virtual void ReleaseVoice(AudioVoiceId voice) = 0;
  virtual void SetVoiceVolume(AudioVoiceId voice, float volume) = 0;
  virtual void SetVoicePaused(AudioVoiceId voice, bool paused) = 0;
  /// Pauses or resumes every voice at once (the application going to the background).
  virtual void SetAllPaused(bool paused) = 0;
  /// Housekeeping once per frame (releasing what finished voices held).
  virtual void Update() {}
  /// Voices started and not yet stopped or finished.
  virtual std::size_t ActiveVoiceCount() const = 0;
};

}  // namespace engine
