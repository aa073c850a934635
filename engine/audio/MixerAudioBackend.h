#pragma once
// The real device, through SDL_mixer. Clips are converted once to the device's format and kept
// while the clip lives (or a channel still plays them); every SDL and mixer handle is released by
// the destructor. SDL_mixer has one device per process, so only one of these may be open at a time.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  struct Options {
    int frequency = 44100;  ///< requested; the device may choose another
    int channels = 2;
    int bufferFrames = 1024;
    int mixChannels = 32;  ///< voices mixed at once to start with; grows on demand up to kMaxMixChannels
  };
  static constexpr int kMaxMixChannels = 256;

  /// Opens the default audio device. Returns null and sets `error` when there is none (or one is open).
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error, const Options& options);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view Name() const override { return "mixer"; }
  AudioVoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void StopVoice(AudioVoiceId voice) override;
  /// Nothing to do: Update frees the channel once the mixer has played the voice out.
  void ReleaseVoice(AudioVoiceId) override {}
  void SetVoiceVolume(AudioVoiceId voice, float volume) override;
  void SetVoicePaused(AudioVoiceId voice, bool paused) override;
  void SetAllPaused(bool paused) override;
  void Update() override;
  std::size_t ActiveVoiceCount() const override;

  int DeviceFrequency() const { return deviceFrequency_; }
  int DeviceChannels() const { return deviceChannels_; }
  /// Clips converted to the device format and still held.
  std::size_t CachedClipCount() const { return cache_.size(); }

 private:
  struct Chunk;
  struct CacheEntry {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<Chunk> chunk;
  };
  struct ChannelVoice {
    AudioVoiceId id = 0;
    std::shared_ptr<Chunk> chunk;  // keeps the samples alive while the channel may read them
    bool paused = false;
  };

  MixerAudioBackend(int frequency, std::uint16_t format, int channels, int mixChannels);
  std::shared_ptr<Chunk> ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  ChannelVoice* Find(AudioVoiceId voice, int* channel);
  void Release(int channel);

  int deviceFrequency_;
  std::uint16_t deviceFormat_;
  int deviceChannels_;
  std::vector<ChannelVoice> channels_;
  std::unordered_map<const AudioClip*, CacheEntry> cache_;
  AudioVoiceId nextId_ = 1;
  bool allPaused_ = false;
};

}  // namespace engine
