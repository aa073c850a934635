/*
 * Plays voices on SDL_mixer channels, where the index into channels_ is the mixer's channel
 * number. Open brings up the device, and StartVoice converts the clip to the device format through
 * ChunkFor, picks a channel and gives the voice an id. The other voice calls look that id up with
 * Find and ignore one that is gone. Each busy slot shares ownership of its chunk, and Update
 * clears slots whose channel has ended and drops cache entries of clips no longer alive.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct AudioStreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

int MixVolume(float volume) {
  // MIX_MAX_VOLUME is 128, so a volume of 0.5 gives 64.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Mix_QuickLoad_RAW does not take the buffer, so the chunk and its samples live and die together.
struct MixerAudioBackend::Chunk {
  // The mixer reads these bytes in place, so the vector must not be resized once the chunk has
  // been made from it.
  std::vector<Uint8> samples;
  Mix_Chunk* chunk = nullptr;

  Chunk() = default;
  // A copy would free the same Mix_Chunk twice.
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk() {
    // The destructor body runs before the samples are destroyed, so no channel still reads them
    // when they go.
    if (chunk != nullptr) Mix_FreeChunk(chunk);  // also halts any channel still using it
  }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  return Open(error, Options{});
}

// Each failure undoes the steps already taken, in reverse order, and returns null with the reason
// in error.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error, const Options& options) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Mix_QuerySpec returns how often the device has been opened. Anything but 0 means other code
  // holds it, and this class closes the device in its destructor.
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
    error = "the audio device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio could not start: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, options.channels, options.bufferFrames) != 0) {
    error = std::string("the audio device could not be opened: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device may have settled on another rate or channel count than requested, so the actual
  // values are read back; ChunkFor converts to these.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
    error = std::string("the audio device reports no format: ") + Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const int mixChannels = std::clamp(options.mixChannels, 1, kMaxMixChannels);
  auto backend =
      std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels, mixChannels));
  PlatformLog::Info("audio: device opened (" +
                    std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
                    std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels)");
  return backend;
}

MixerAudioBackend::MixerAudioBackend(int frequency, std::uint16_t format, int channels, int mixChannels)
    : deviceFrequency_(frequency), deviceFormat_(format), deviceChannels_(channels) {
  // The table is sized by what the mixer really allocated, which keeps its indexes equal to
  // channel numbers.
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(mixChannels)));
}

MixerAudioBackend::~MixerAudioBackend() {
  // The order matters: channels stop first, then slots and cache drop their chunks while the mixer
  // is still open, and only then are the device and the subsystem closed. Left to member
  // destruction, the chunks would be freed after Mix_CloseAudio.
  Mix_HaltChannel(-1);
  channels_.clear();
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts a clip once and shares the result between all voices that play it. The cache is keyed
// by the clip's address and does not keep the clip alive. Null means the conversion failed and has
// been logged.
std::shared_ptr<MixerAudioBackend::Chunk> MixerAudioBackend::ChunkFor(
    const std::shared_ptr<const AudioClip>& clip) {
  auto it = cache_.find(clip.get());
  // An expired entry may share the address of a new clip, so only a live one is reused.
  if (it != cache_.end() && !it->second.clip.expired()) return it->second.chunk;

  AudioStreamPtr stream(SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()),
                                           clip->Frequency(), deviceFormat_,
                                           static_cast<Uint8>(deviceChannels_), deviceFrequency_));
  if (!stream) {
    PlatformLog::Warning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
    return nullptr;
  }
  const auto& pcm = clip->Pcm();
  const auto inputBytes = static_cast<int>(pcm.size() * sizeof(std::int16_t));
  // The whole clip goes in at once; the flush then makes the converter give out the last samples
  // it would otherwise hold back for more input.
  if (SDL_AudioStreamPut(stream.get(), pcm.data(), inputBytes) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0) {
    PlatformLog::Warning("audio: cannot convert clip '" + clip->Name() + "': " + SDL_GetError());
    return nullptr;
  }
  auto chunk = std::make_shared<Chunk>();
  chunk->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
  const int got =
      SDL_AudioStreamGet(stream.get(), chunk->samples.data(), static_cast<int>(chunk->samples.size()));
  if (got <= 0) {
    PlatformLog::Warning("audio: clip '" + clip->Name() + "' converted to nothing");
    return nullptr;
  }
  // The buffer is cut to the bytes received before the mixer is given its address and size.
  chunk->samples.resize(static_cast<std::size_t>(got));
  chunk->chunk = Mix_QuickLoad_RAW(chunk->samples.data(), static_cast<Uint32>(chunk->samples.size()));
  if (chunk->chunk == nullptr) {
    PlatformLog::Warning("audio: cannot load clip '" + clip->Name() + "': " + Mix_GetError());
    return nullptr;
  }
  // Only a success is stored, so a failed clip is tried again at its next start. The assignment
  // also replaces an expired entry at the same address.
  cache_[clip.get()] = CacheEntry{clip, chunk};
  return chunk;
}

int MixerAudioBackend::FreeChannel() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // Mix_Playing also reports a paused channel as playing, so a paused voice does not lose its
    // channel.
    if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
  }
  if (channels_.size() >= static_cast<std::size_t>(kMaxMixChannels)) return -1;
  const int first = static_cast<int>(channels_.size());
  // The channel count doubles up to the limit: with 8 busy channels 16 are requested, and channel
  // 8, the first new one, is returned. If the mixer allocates no more than before, the result is
  // -1.
  const int wanted = std::min(first * 2, kMaxMixChannels);
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(wanted)));
  return static_cast<int>(channels_.size()) > first ? first : -1;
}

AudioVoiceId MixerAudioBackend::StartVoice(const std::shared_ptr<const AudioClip>& clip, bool loop,
                                           float volume) {
  if (!clip || clip->Samples() == 0) return 0;
  std::shared_ptr<Chunk> chunk = ChunkFor(clip);
  if (!chunk) return 0;
  const int channel = FreeChannel();
  if (channel < 0) {
    PlatformLog::Warning("audio: every mixer channel is busy; '" + clip->Name() + "' is not heard");
    return 0;
  }
  // The volume is set before the start, so the first buffer does not sound at the level of the
  // channel's previous voice.
  Mix_Volume(channel, MixVolume(volume));
  // The mixer counts repeats after the first pass: -1 repeats without end, 0 plays once.
  if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) {
    PlatformLog::Warning("audio: cannot play '" + clip->Name() + "': " + Mix_GetError());
    return 0;
  }
  // A voice started during a global pause waits on its channel; its own paused flag stays false,
  // so SetAllPaused(false) starts it.
  if (allPaused_) Mix_Pause(channel);
  ChannelVoice& slot = channels_[static_cast<std::size_t>(channel)];
  // Overwriting the slot also drops the share in the chunk of a finished voice that Update has not
  // yet cleared.
  slot = ChannelVoice{nextId_++, std::move(chunk), false};
  // When the counter wraps round to 0 it skips to 1, because 0 means no voice.
  if (nextId_ == 0) nextId_ = 1;
  return slot.id;
}

MixerAudioBackend::ChannelVoice* MixerAudioBackend::Find(AudioVoiceId voice, int* channel) {
  // Free slots carry id 0, so a search for 0 would match one of them. On a miss, channel is left
  // unchanged.
  if (voice == 0) return nullptr;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].id == voice) {
      *channel = static_cast<int>(i);
      return &channels_[i];
    }
  }
  return nullptr;
}

void MixerAudioBackend::Release(int channel) {
  channels_[static_cast<std::size_t>(channel)] = ChannelVoice{};
}

void MixerAudioBackend::StopVoice(AudioVoiceId voice) {
  int channel = -1;
  if (Find(voice, &channel) == nullptr) return;
  // The channel is halted before the slot lets go of the chunk, which may be the last owner of the
  // samples.
  Mix_HaltChannel(channel);
  Release(channel);
}

void MixerAudioBackend::SetVoiceVolume(AudioVoiceId voice, float volume) {
  int channel = -1;
  if (Find(voice, &channel) != nullptr) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioBackend::SetVoicePaused(AudioVoiceId voice, bool paused) {
  int channel = -1;
  ChannelVoice* slot = Find(voice, &channel);
  if (slot == nullptr || slot->paused == paused) return;
  // The wish is recorded even during a global pause. A voice paused in that time stays paused
  // afterwards, and one unpaused starts with the global resume.
  slot->paused = paused;
  if (allPaused_) return;  // the global resume decides what starts again
  if (paused)
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void MixerAudioBackend::SetAllPaused(bool paused) {
  if (paused == allPaused_) return;
  allPaused_ = paused;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const int channel = static_cast<int>(i);
    // Pausing applies to every channel, but resuming skips voices paused on their own. Of two
    // voices with one paused by its source, only the other starts again.
    if (paused)
      Mix_Pause(channel);
    else if (!channels_[i].paused)
      Mix_Resume(channel);
  }
}

void MixerAudioBackend::Update() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // Clearing the slot makes the finished voice's id unknown, so later calls with it do nothing.
    if (channels_[i].id != 0 && Mix_Playing(static_cast<int>(i)) == 0) Release(static_cast<int>(i));
  }
  // Dropping an entry does not cut a sound still playing, since its slot shares the chunk.
  std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
}

std::size_t MixerAudioBackend::ActiveVoiceCount() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    // The mixer is asked as well, because a voice may have ended since the last Update and still
    // occupy its slot.
    if (channels_[i].id != 0 && Mix_Playing(static_cast<int>(i)) != 0) ++count;
  }
  return count;
}

}  // namespace engine
