/*
 * Makes clips by name from a fixed table of recipes. Make renders the samples at once, while
 * MakeLazy gives the clip its length and a function that renders them later. Whether a recipe has
 * a music function decides between mono and stereo, and in MakeLazy between plain and packed
 * samples.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/PackedPcm.h"
#include "engine/audio/synth/Effects.h"
#include "engine/audio/synth/Music.h"

namespace engine {
namespace {

// Exactly one of `effect` and `music` is set. An effect is rendered for `seconds`; a loop sets its
// own length, so for music `seconds` only feeds the length MakeLazy announces and must agree with
// the loop.
struct Recipe {
  std::string_view name;
  float seconds;
  synth::Mono (*effect)(float length);
  synth::Loop (*music)();
  float peak;
};

// Music loops are as long as their bars; the button click is quiet on purpose, it sounds on every tap.
constexpr Recipe kRecipes[] = {
    {"_bonus", 0.85f, synth::LevelCompleteArpeggio, nullptr, Synth::kEffectPeak},
    {"_winwithThreeStars", 2.6f, synth::ThreeStarFanfare, nullptr, Synth::kEffectPeak},
    {"_Coincollect", 0.5f, synth::CoinChime, nullptr, Synth::kEffectPeak},
    {"_GetHit", 0.65f, synth::HitThud, nullptr, Synth::kEffectPeak},
    {"Ballhit", 0.3f, synth::BallBurst, nullptr, Synth::kEffectPeak},
    {"Attack", 0.25f, synth::HarpoonZip, nullptr, Synth::kEffectPeak * 0.85f},
    {"ButtonClick", 0.06f, synth::SoftClick, nullptr, Synth::kEffectPeak * 0.7f},
    {"GameOver", 1.5f, synth::GameOverPhrase, nullptr, Synth::kEffectPeak},
    {"Pop", 0.12f, synth::BubblePop, nullptr, Synth::kEffectPeak},
    {"MenuSound", 16.0f, nullptr, synth::CalmMenuLoop, Synth::kMusicPeak},
    {"GamePlaySound", 16.0f, nullptr, synth::DrivingPlayLoop, Synth::kMusicPeak},
};

// Filled at compile time in table order. The size 11 must follow the table: with fewer recipes
// this does not compile, and with more the last names would be left out.
constexpr std::array<std::string_view, 11> kNames = [] {
  std::array<std::string_view, 11> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].name;
  return names;
}();

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

int Channels(const Recipe& r) {
  return r.music ? 2 : 1;
}

AudioClip::Samples Synthesise(const Recipe& r) {
  if (!r.music) return synth::ToPcm(r.effect(r.seconds), r.peak);
  const synth::Loop loop = r.music();
  synth::LoopPcm pcm(loop, r.peak);
  // Two samples for each frame, as loops are stereo.
  AudioClip::Samples out(2 * loop.frames());
  pcm.Read(out.data(), loop.frames());
  return out;
}

// A music loop packed as it is rendered: never a whole buffer of it, in floats or in PCM.
std::unique_ptr<const PackedPcm> SynthesisePacked(const Recipe& r) {
  // The source below refers to these locals, which works because PackedPcm calls it only inside
  // its constructor.
  const synth::Loop loop = r.music();
  synth::LoopPcm pcm(loop, r.peak);
  return std::make_unique<const PackedPcm>(
      2, loop.frames(), [&pcm](std::int16_t* out, std::size_t frames) { pcm.Read(out, frames); });
}

}  // namespace

std::optional<AudioClip> Synth::Make(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) return std::nullopt;
  return AudioClip(std::string(name), Channels(*r), Synthesise(*r));
}

std::optional<AudioClip> Synth::MakeLazy(std::string_view name) {
  const Recipe* r = Find(name);
  if (!r) return std::nullopt;
  if (r->music)
    return AudioClip(std::string(name), 2, synth::Frames(r->seconds), [r] { return SynthesisePacked(*r); });
  // The captured pointer leads into the static table, so it is still valid whenever the samples
  // are asked for.
  return AudioClip(std::string(name), 1, synth::Frames(r->seconds), [r] { return Synthesise(*r); });
}

const std::array<std::string_view, 11>& Synth::Names() {
  return kNames;
}

bool Synth::IsMusic(std::string_view name) {
  const Recipe* r = Find(name);
  return r && r->music;
}

}  // namespace engine
