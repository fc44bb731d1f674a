#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PackedPcm.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Chunks are converted to the device format when loaded, so a chunk belongs to one open device:
// every MixerBackend is a new session and reloads.
std::uint64_t NextSession() {
  static std::uint64_t session = 0;
  return ++session;
}

class ChunkHandle final : public ClipHandle {
 public:
  explicit ChunkHandle(Mix_Chunk* chunk, std::shared_ptr<const AudioClip::Samples> borrowed = nullptr)
      : chunk_(chunk), borrowed_(std::move(borrowed)) {}
  // Safe after the device is closed; while open, it also halts channels still playing the chunk.
  ~ChunkHandle() override {
    if (chunk_) Mix_FreeChunk(chunk_);
  }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;                                    // null: the clip failed to load; not retried
  std::shared_ptr<const AudioClip::Samples> borrowed_;  // the chunk plays these in place
};

// True when the device plays the clip's samples as they are, so a chunk can use them in place
// rather than keep a converted copy (a music loop is megabytes).
bool PlaysAsIs(const AudioClip& clip) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == clip.sampleRate() &&
         format == AUDIO_S16SYS && channels == clip.channels();
}

// A packed loop plays as a looping silent chunk that this effect overwrites with the unpacked
// samples: the mixer applies the channel's volume after effects, so it sounds as the whole chunk would.
void Unpack(int, void* stream, int len, void* reader) {
  static_cast<PackedPcm::Reader*>(reader)->Read(static_cast<std::int16_t*>(stream),
                                                static_cast<std::size_t>(len) / (2 * sizeof(std::int16_t)));
}

// Long enough that the effect runs once per device buffer, not once per few frames.
constexpr std::size_t kSilenceFrames = 4096;

int ToMixerVolume(float volume) {
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<MixerBackend>(new MixerBackend());
}

MixerBackend::MixerBackend() : session_(NextSession()), silence_(2 * kSilenceFrames, 0) {
  silenceChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                    static_cast<Uint32>(silence_.size() * sizeof(std::int16_t)));
}

MixerBackend::~MixerBackend() {
  Mix_HaltChannel(-1);
  for (std::size_t voice = 0; voice < streams_.size(); ++voice)
    Mix_UnregisterAllEffects(static_cast<int>(voice));
  streams_.clear();
  if (silenceChunk_) Mix_FreeChunk(silenceChunk_);
  Mix_CloseAudio();
  if (oggReady_) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerBackend::Reserve(int voices) {
  if (voices <= static_cast<int>(clips_.size())) return;
  clips_.resize(static_cast<std::size_t>(voices), nullptr);
  streams_.resize(static_cast<std::size_t>(voices));
  waiting_.resize(static_cast<std::size_t>(voices));
  if (Mix_AllocateChannels(-1) < voices) Mix_AllocateChannels(voices);
  // Reserved channels are never picked by a Mix_PlayChannel(-1), so nothing else steals a source's.
  Mix_ReserveChannels(voices);
}

bool MixerBackend::Streams(const AudioClip& clip, bool loop) const {
  return clip.packs() && loop && silenceChunk_ && PlaysAsIs(clip);
}

void MixerBackend::Prepare(const AudioClip& clip) {
  // Music is streamed when it loops; a one-off play of it loads it whole then.
  if (!Streams(clip, true)) Load(clip);
}

void MixerBackend::Load(const AudioClip& clip) {
  if (clip.handle(session_)) return;
  if (!clip.fromFile() && PlaysAsIs(clip)) {
    std::shared_ptr<const AudioClip::Samples> samples = clip.samples();
    Mix_Chunk* chunk =
        samples->empty()
            ? nullptr
            : Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples->data())),
                                static_cast<Uint32>(samples->size() * sizeof(std::int16_t)));
    if (chunk) {
      clip.SetHandle(session_, std::make_unique<ChunkHandle>(chunk, std::move(samples)));
      return;
    }
  }
  const std::vector<std::uint8_t> wav = clip.fromFile()
                                            ? std::vector<std::uint8_t>{}
                                            : EncodeWav(*clip.samples(), clip.channels(), clip.sampleRate());
  const std::vector<std::uint8_t>& bytes = clip.fromFile() ? *clip.encoded() : wav;
  if (clip.fromFile() && !oggReady_ && bytes.size() >= 4 && SDL_memcmp(bytes.data(), "OggS", 4) == 0) {
    oggReady_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  }
  // Mix_LoadWAV_RW converts and copies, so neither buffer needs to outlive this call.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) Log::Error("audio: cannot load clip " + clip.name() + ": " + Mix_GetError());
  clip.SetHandle(session_, std::make_unique<ChunkHandle>(chunk));
}

void MixerBackend::Play(int voice, const AudioClip& clip, float volume, bool loop) {
  if (!Valid(voice)) return;
  waiting_[static_cast<std::size_t>(voice)] = {};
  if (loop && !clip.ready() && !clip.handle(session_)) {
    Mix_HaltChannel(voice);
    Mix_Volume(voice, ToMixerVolume(volume));
    clips_[static_cast<std::size_t>(voice)] = &clip;
    waiting_[static_cast<std::size_t>(voice)] = {&clip, volume};
    return;
  }
  Start(voice, clip, volume, loop);
}

void MixerBackend::Update(double) {
  for (std::size_t voice = 0; voice < waiting_.size(); ++voice) {
    const Waiting w = waiting_[voice];
    if (!w.clip || !w.clip->ready()) continue;
    waiting_[voice] = {};
    Start(static_cast<int>(voice), *w.clip, Volume(static_cast<int>(voice)), true);
  }
}

void MixerBackend::Start(int voice, const AudioClip& clip, float volume, bool loop) {
  const bool streamed = Streams(clip, loop);
  Mix_Chunk* chunk = silenceChunk_;
  if (!streamed) {
    Load(clip);
    const auto* handle = static_cast<const ChunkHandle*>(clip.handle(session_));
    chunk = handle ? handle->chunk() : nullptr;
  }
  Mix_HaltChannel(voice);
  Mix_UnregisterAllEffects(voice);  // the old stream is no longer read
  streams_[static_cast<std::size_t>(voice)].reset();
  clips_[static_cast<std::size_t>(voice)] = nullptr;
  if (!chunk) return;
  if (streamed) {
    auto& stream = streams_[static_cast<std::size_t>(voice)];
    stream = std::make_unique<PackedPcm::Reader>(*clip.packed());
    // Registered before the channel starts, so its first frames are already the music's.
    if (Mix_RegisterEffect(voice, Unpack, nullptr, stream.get()) == 0) {
      stream.reset();
      return;
    }
  }
  Mix_Volume(voice, ToMixerVolume(volume));
  if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) == voice) clips_[static_cast<std::size_t>(voice)] = &clip;
  // Starting a channel unpauses it; a sound started while paused waits like the others.
  if (paused_) Mix_Pause(voice);
}

void MixerBackend::Stop(int voice) {
  if (!Valid(voice)) return;
  waiting_[static_cast<std::size_t>(voice)] = {};
  Mix_HaltChannel(voice);
  Mix_UnregisterAllEffects(voice);
  streams_[static_cast<std::size_t>(voice)].reset();
  clips_[static_cast<std::size_t>(voice)] = nullptr;
}

void MixerBackend::SetVolume(int voice, float volume) {
  if (Valid(voice)) Mix_Volume(voice, ToMixerVolume(volume));
}

bool MixerBackend::IsPlaying(int voice) const {
  return Valid(voice) && (Mix_Playing(voice) != 0 || waiting_[static_cast<std::size_t>(voice)].clip);
}

const AudioClip* MixerBackend::PlayingClip(int voice) const {
  return IsPlaying(voice) ? clips_[static_cast<std::size_t>(voice)] : nullptr;
}

float MixerBackend::Volume(int voice) const {
  return Valid(voice) ? static_cast<float>(Mix_Volume(voice, -1)) / MIX_MAX_VOLUME : 0.0f;
}

void MixerBackend::SetPaused(bool paused) {
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

int MixerBackend::ActiveVoices() const {
  return Mix_Playing(-1);
}

}  // namespace engine
