#pragma once
// Every clip the game plays, made in code: deterministic, normalised so that nothing clips and
// effects sit above the music.
#include <array>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
 public:
  // The clip of that name, synthesised now; nullopt for a name the game does not use.
  static std::optional<AudioClip> Make(std::string_view name);
  // The same clip, synthesised the first time its samples are asked for (possibly on another
  // thread); its name, channels and length are there at once. Music is held packed (PackedPcm).
  static std::optional<AudioClip> MakeLazy(std::string_view name);
  // Every name Make knows: nine effects, then the two music loops.
  static const std::array<std::string_view, 11>& Names();
  static bool IsMusic(std::string_view name);

  // Peak levels, as fractions of full scale.
  static constexpr float kEffectPeak = 0.8f;
  static constexpr float kMusicPeak = 0.45f;
};

}  // namespace engine
