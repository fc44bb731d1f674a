#pragma once
// The two music loops, 16 s each, stereo, seamless end to start (not yet normalised).
#include "engine/audio/synth/Loop.h"

namespace engine::synth {

Loop CalmMenuLoop();     // F major, 120 BPM: electric piano tune over pad, round bass, light kit
Loop DrivingPlayLoop();  // A minor, 150 BPM: square lead, arpeggio, eighth-note bass, full kit

}  // namespace engine::synth
