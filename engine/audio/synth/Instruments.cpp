/*
 * Renders single notes and drum hits from per-sample lambdas, and keeps the pitched ones for
 * reuse. The pitched voices other than Arp add a release tail after `held`, so their buffers
 * outlast the time the note is held. Drums have lengths of their own, and their noise seeds are
 * fixed except in Hat, where the caller picks one. The only state that survives a call is
 * NoteCache's map, filled through the instrument function it was given.
 */
#include "engine/audio/synth/Instruments.h"

namespace engine::synth {

// The reference stays good while the cache lives, since inserting into a std::map doesn't move its
// other entries; Loop stores pointers to these sounds. Keys match exactly, so a `held` differing
// by a rounding error renders and stores a second copy.
const Mono& NoteCache::Get(float note, float held) {
  auto [it, added] = notes_.try_emplace({note, held});
  if (added) it->second = instrument_(note, held);
  return it->second;
}

Mono ElectricPiano(float note, float held) {
  const float hz = MidiHz(note);
  constexpr float kRing = 0.35f;
  return Render(held + kRing, [=, phase = 0.0f, tine = 0.0f, bright = FallSteps(0.2f),
                               strike = FallSteps(0.015f),
                               amp = AdsrSteps(0.003f, 0.9f, 0.25f, held, kRing)](float) mutable {
    phase = Advance(phase, hz);
    tine = Advance(tine, hz * 14.0f);
    // The modulation index falls quickly: a bright strike mellowing into a near-sine.
    const float index = 0.25f + 0.9f * bright.Next();
    // The index is in radians and Sine takes cycles, hence 1 / kTwoPi. It falls from 1.15 towards
    // 0.25.
    const float s = Sine(phase + index * Sine(phase) * (1.0f / kTwoPi)) + 0.06f * strike.Next() * Sine(tine);
    return s * amp.Next();
  });
}

Mono Pad(float note, float held) {
  const float hz = MidiHz(note);
  constexpr float kRelease = 0.6f;
  // A note held for less than the 0.35 s attack releases from the level it reached: held 0.175 s,
  // it fades from about half.
  return Render(held + kRelease, [=, a = 0.0f, b = 0.37f, warm = OnePoleLowpass(1400.0f),
                                  amp = AdsrSteps(0.35f, 1.0f, 0.8f, held, kRelease)](float) mutable {
    // The voices lie 0.6% apart, so at 220 Hz they drift in and out of step about 1.3 times a
    // second.
    a = Advance(a, hz * 1.003f);
    b = Advance(b, hz * 0.997f);
    return warm.Process(Triangle(a) + Triangle(b)) * amp.Next();
  });
}

Mono RoundBass(float note, float held) {
  const float hz = MidiHz(note);
  return Render(held + 0.08f,
                [=, phase = 0.0f, amp = AdsrSteps(0.006f, 0.35f, 0.6f, held, 0.08f)](float) mutable {
                  phase = Advance(phase, hz);
                  // Whole multiples of one phase stay continuous when it wraps by a cycle, so the
                  // harmonics need no phases of their own.
                  const float s = Sine(phase) + 0.3f * Sine(2.0f * phase) + 0.1f * Sine(3.0f * phase);
                  return s * amp.Next();
                });
}

Mono DriveBass(float note, float held) {
  const float hz = MidiHz(note);
  return Render(held + 0.03f, [=, saw = 0.0f, sub = 0.0f, filter = StateVariable(), sweep = FallSteps(0.06f),
                               amp = AdsrSteps(0.003f, 0.1f, 0.7f, held, 0.03f)](float) mutable {
    saw = Advance(saw, hz);
    sub = Advance(sub, hz * 0.5f);
    const float s = 0.7f * Saw(saw, hz * kInvRate) + 0.5f * Square(sub, 0.5f * hz * kInvRate);
    // The cutoff drops from 2120 Hz to about 920 in 60 ms, which makes the pluck; the level itself
    // holds up.
    return filter.Process(s, 220.0f + 1900.0f * sweep.Next(), 1.3f).low * amp.Next();
  });
}

Mono Lead(float note, float held) {
  const float hz = MidiHz(note);
  return Render(held + 0.06f, [=, a = 0.0f, b = 0.5f, tone = OnePoleLowpass(4500.0f),
                               amp = AdsrSteps(0.005f, 0.15f, 0.75f, held, 0.06f)](float t) mutable {
    // Starts at 0.18 s and is full by 0.43 s, so quick notes stay steady.
    const float vibrato = 1.0f + 0.005f * std::clamp((t - 0.18f) * 4.0f, 0.0f, 1.0f) * Sine(t * 5.5f);
    const float f = hz * vibrato;
    a = Advance(a, f);
    b = Advance(b, f * 1.004f);
    const float s = 0.6f * Pulse(a, f * kInvRate, 0.35f) + 0.4f * Pulse(b, f * kInvRate, 0.5f);
    return tone.Process(s) * amp.Next();
  });
}

Mono Arp(float note, float held) {
  const float hz = MidiHz(note);
  return Render(held, [=, phase = 0.0f](float t) mutable {
    phase = Advance(phase, hz);
    const float s = 0.6f * Triangle(phase) + 0.4f * Pulse(phase, hz * kInvRate, 0.125f);
    // There is no tail: the fade finishes at `held`, where the buffer ends.
    return s * Pluck(t, 0.002f, 0.05f) * Edges(t, held, 0.0f, 0.01f);
  });
}

Mono Kick(float punch) {
  // Punch 0 falls from 118 Hz with a 45 ms constant, punch 1 from 188 Hz with 25 ms.
  const float drop = 0.045f - 0.02f * punch;
  return Render(0.4f, [=, phase = 0.0f, noise = Noise(21), click = OnePoleLowpass(4000.0f)](float t) mutable {
    phase = Advance(phase, 48.0f + (70.0f + 70.0f * punch) * FastExp(-t / drop));
    const float body = Sine(phase) * Pluck(t, 0.0015f, 0.16f);
    const float snap = click.Process(noise.Next()) * Pluck(t, 0.0005f, 0.003f) * punch;
    return (body + 0.6f * snap) * Edges(t, 0.4f, 0.0f, 0.05f);
  });
}

Mono Snare() {
  return Render(0.25f, [phase = 0.0f, noise = Noise(22), crisp = OnePoleHighpass(1200.0f)](float t) mutable {
    phase = Advance(phase, 185.0f + 40.0f * FastExp(-t * (1.0f / 0.02f)));
    const float drum = Sine(phase) * Pluck(t, 0.001f, 0.05f);
    // The highpass clears the noise from the drum's own range of 185 to 225 Hz.
    const float wires = crisp.Process(noise.Next()) * Pluck(t, 0.001f, 0.08f);
    return (0.7f * drum + 0.8f * wires) * Edges(t, 0.25f, 0.0f, 0.04f);
  });
}

Mono Brush() {
  return Render(0.2f, [noise = Noise(23), band = StateVariable()](float t) mutable {
    const float swish = band.Process(noise.Next(), 2800.0f, 0.8f).band;
    return swish * Pluck(t, 0.004f, 0.06f) * Edges(t, 0.2f, 0.0f, 0.04f);
  });
}

Mono Hat(float decay, std::uint32_t seed) {
  // After five decays under 1% is left. Above a decay of 0.08 s the cap cuts in earlier, and the
  // fade has more to hide.
  const float length = std::min(decay * 5.0f, 0.4f);
  return Render(length, [=, noise = Noise(seed), thin = OnePoleHighpass(6500.0f)](float t) mutable {
    return thin.Process(noise.Next()) * Pluck(t, 0.001f, decay) * Edges(t, length, 0.0f, 0.01f);
  });
}

Mono Shaker() {
  return Render(0.1f, [noise = Noise(24), band = StateVariable()](float t) mutable {
    const float grains = band.Process(noise.Next(), 5500.0f, 1.0f).band;
    // The 8 ms attack makes the grains swell instead of strike.
    return grains * Pluck(t, 0.008f, 0.025f) * Edges(t, 0.1f, 0.0f, 0.02f);
  });
}

}  // namespace engine::synth
