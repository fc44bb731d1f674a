/*
 * Keeps one back end for the whole process, and the table of voice numbers that outlives it. Init
 * and Shutdown swap the back end through Install, which gives the new one the voice count and
 * pause already in force. Nothing here locks, so calls belong on the main thread.
 */
#include "engine/audio/Audio.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
  bool silent = true;
  bool paused = false;
  // Indexed by voice number. It never shrinks, so numbers held by sources stay valid across a
  // swap.
  std::vector<bool> voiceInUse;
};

AudioState& State() {
  // Built on first use, so a source with static storage can take a voice before main and still
  // release it at exit.
  static AudioState state;
  return state;
}

void Install(std::unique_ptr<AudioBackend> backend, bool silent) {
  AudioState& s = State();
  s.backend.reset();  // the old device closes before a new one opens
  s.backend = std::move(backend);
  s.silent = silent;
  s.backend->Reserve(static_cast<int>(s.voiceInUse.size()));
  if (s.paused) s.backend->SetPaused(true);
}

}  // namespace

void Audio::Init(bool headless) {
  if (headless) {
    Install(std::make_unique<SilentBackend>(), true);
    return;
  }
  // Open runs before Install, so the old device must close here. The pointer stays null until one
  // of the Install calls below.
  State().backend.reset();
  std::string error;
  if (std::unique_ptr<MixerBackend> mixer = MixerBackend::Open(error)) {
    Install(std::move(mixer), false);
    return;
  }
  Log::Info("audio: no sound device could be opened (" + error + "); playing silently");
  Install(std::make_unique<SilentBackend>(), true);
}

void Audio::Shutdown() {
  Install(std::make_unique<SilentBackend>(), true);
}

void Audio::Update(double realSeconds) {
  State().backend->Update(realSeconds);
}

AudioBackend& Audio::backend() {
  return *State().backend;
}

bool Audio::silent() {
  return State().silent;
}

void Audio::SetPaused(bool paused) {
  AudioState& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  s.backend->SetPaused(paused);
}

bool Audio::paused() {
  return State().paused;
}

void Audio::Reset() {
  SetPaused(false);
}

int Audio::AcquireVoice() {
  AudioState& s = State();
  // The lowest free number is reused: with 0 and 2 taken, the next is 1 and the back end need not
  // grow.
  for (std::size_t i = 0; i < s.voiceInUse.size(); ++i) {
    if (!s.voiceInUse[i]) {
      s.voiceInUse[i] = true;
      return static_cast<int>(i);
    }
  }
  s.voiceInUse.push_back(true);
  s.backend->Reserve(static_cast<int>(s.voiceInUse.size()));
  return static_cast<int>(s.voiceInUse.size() - 1);
}

void Audio::ReleaseVoice(int voice) {
  AudioState& s = State();
  if (voice < 0 || voice >= static_cast<int>(s.voiceInUse.size())) return;
  // Stopped before it is marked free, so the next owner gets a quiet voice.
  s.backend->Stop(voice);
  s.voiceInUse[static_cast<std::size_t>(voice)] = false;
}

}  // namespace engine
