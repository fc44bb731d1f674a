#pragma once
// The music's instruments. A note is rendered alone, at unit level, as a pure function of its
// pitch and how long it is held, so a loop renders each distinct note once (NoteCache) and places
// copies: a 16 s loop repeats the same few dozen notes many times.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/audio/synth/Buffer.h"

namespace engine::synth {

using Instrument = Mono (*)(float note, float held);

Mono ElectricPiano(float note, float held);  // FM bell-piano, rings on after release
Mono Pad(float note, float held);            // slow, soft chord voice
Mono RoundBass(float note, float held);      // warm sine bass
Mono DriveBass(float note, float held);      // plucky filtered saw for eighth-note drive
Mono Lead(float note, float held);           // square-ish lead with delayed vibrato
Mono Arp(float note, float held);            // short bright blip

Mono Kick(float punch);  // punch 0 (soft, round) .. 1 (tight, clicky)
Mono Snare();
Mono Brush();  // a soft snare for the calm loop
Mono Hat(float decay, std::uint32_t seed);
Mono Shaker();

class NoteCache {
 public:
  explicit NoteCache(Instrument instrument) : instrument_(instrument) {}
  const Mono& Get(float note, float held);

 private:
  Instrument instrument_;
  std::map<std::pair<float, float>, Mono> notes_;
};

}  // namespace engine::synth
