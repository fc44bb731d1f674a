#include "engine/audio/ClipLibrary.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<AudioClip> FromSoundFile(std::string_view name, const std::filesystem::path& dir) {
  for (const char* extension : {".wav", ".ogg"}) {
    const std::filesystem::path file = dir / (std::string(name) + extension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (std::optional<AudioClip> clip = AudioClip::FromFile(std::string(name), file)) {
      Log::Info("audio: " + std::string(name) + " from " + file.string());
      return std::make_unique<AudioClip>(std::move(*clip));
    }
  }
  return nullptr;
}

}  // namespace

ClipLibrary::ClipLibrary(const std::filesystem::path& assetDir) {
  const std::filesystem::path sounds = assetDir / "sounds";
  for (std::string_view name : Synth::Names()) {
    std::unique_ptr<AudioClip> clip = FromSoundFile(name, sounds);
    if (!clip) clip = std::make_unique<AudioClip>(std::move(*Synth::MakeLazy(name)));
    clips_.push_back(std::move(clip));
  }
  if (!Audio::silent()) SynthesiseInBackground();
}

ClipLibrary::~ClipLibrary() = default;

const AudioClip* ClipLibrary::Find(std::string_view name) const {
  for (const auto& clip : clips_) {
    if (clip->name() == name) return clip.get();
  }
  return nullptr;
}

void ClipLibrary::SynthesiseInBackground() {
  if (!workers_.empty()) return;
  // One worker, effects first, so the effects are ready soonest and the loops are never made
  // at once.
  std::vector<const AudioClip*> clips;
  for (const auto& clip : clips_) {
    if (!clip->fromFile() && !Synth::IsMusic(clip->name())) clips.push_back(clip.get());
  }
  for (const auto& clip : clips_) {
    if (!clip->fromFile() && Synth::IsMusic(clip->name())) clips.push_back(clip.get());
  }
  // A library going away stops after the clip in hand, so a quick quit does not wait for the rest.
  workers_.emplace_back([clips = std::move(clips)](std::stop_token stop) {
    for (const AudioClip* c : clips) {
      if (stop.stop_requested()) return;
      c->MakeNow();
    }
#if defined(__GLIBC__)
    // The notes the loops were made from are gone, but the allocator keeps their pages in this
    // thread's arena, between the packed clips, for a thread that will not allocate again.
    malloc_trim(0);
#endif
  });
}

}  // namespace engine
