#pragma once
// The synthesiser's building blocks, all in one include.
#include "engine/audio/synth/Envelopes.h"
#include "engine/audio/synth/FastMath.h"
#include "engine/audio/synth/Filters.h"
#include "engine/audio/synth/Oscillators.h"
