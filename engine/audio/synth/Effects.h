#pragma once
// The game's sound effects, each a mono signal of `length` seconds at 44100 Hz (not yet normalised).
// Their timing is fixed; `length` is where the buffer ends, past the last of the sound.
#include "engine/audio/synth/Buffer.h"

namespace engine::synth {

Mono LevelCompleteArpeggio(float length);  // short, happy, rising
Mono ThreeStarFanfare(float length);       // longer, triumphant
Mono CoinChime(float length);              // bright two-note chime
Mono HitThud(float length);                // dull thud, then a falling buzz
Mono BallBurst(float length);              // punchy pop of a ball splitting
Mono HarpoonZip(float length);             // quick rising whoosh of a shot
Mono SoftClick(float length);              // a button
Mono GameOverPhrase(float length);         // sad, falling
Mono BubblePop(float length);

}  // namespace engine::synth
