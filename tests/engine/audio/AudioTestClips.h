#pragma once
// Small clips and back-end set-up shared by the audio tests.
#include <SDL.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace engine::testing {

// A quiet mono square wave `seconds` long, `period` samples per cycle.
inline AudioClip ToneClip(std::string name, double seconds, int period = 100) {
  AudioClip::Samples samples(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i / static_cast<std::size_t>(period / 2)) % 2 ? 2000 : -2000;
  return AudioClip(std::move(name), 1, std::move(samples));
}

enum class Device { Silent, Mixer };

inline const char* DeviceName(Device d) {
  return d == Device::Silent ? "silent" : "SDL_mixer";
}

// Starts the back end under test. The mixer runs on SDL's dummy driver: real SDL_mixer channels,
// no sound card, nothing audible.
inline void StartAudio(Device device) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::Init(device == Device::Silent);
}

}  // namespace engine::testing
