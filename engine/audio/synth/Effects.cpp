/*
 * Builds one-shot sounds by handing a per-sample lambda to Render and, for the longer effects,
 * mixing several such voices into one buffer with AddAt. Each lambda owns its phases, noise and
 * filters, so it has to run once per sample in time order, and a new call starts from fresh state.
 * Pitch is integrated through Advance where it moves, then shaped by an envelope that brings the
 * voice to zero at its end. Start times and noise seeds are constants, which is why `length`
 * doesn't stretch the music.
 */
#include "engine/audio/synth/Effects.h"

#include <algorithm>
#include <map>

namespace engine::synth {
namespace {

// A chiptune-ish tone: pulse plus a triangle an octave down for body, plucked.
Mono Plucked(float note, float length, float decay, float width) {
  const float hz = MidiHz(note);
  return Render(length, [=, phase = 0.0f, sub = 0.0f](float t) mutable {
    // Sine counts in cycles, so this is a 6 Hz wobble. Its depth grows to 0.4% over 0.25 s; a 0.2
    // s note only gets to 80% of that.
    const float vibrato = 1.0f + 0.004f * std::min(t * 4.0f, 1.0f) * Sine(t * 6.0f);
    phase = Advance(phase, hz * vibrato);
    sub = Advance(sub, 0.5f * hz * vibrato);
    const float s = 0.55f * Pulse(phase, hz * kInvRate, width) + 0.45f * Triangle(sub);
    // The tail needs its fade: at 0.2 s with decay 0.12 the pluck is still at about 0.19. A
    // fade-in of 0 never takes that branch, and Pluck already starts from zero.
    return s * Pluck(t, 0.003f, decay) * Edges(t, length, 0.0f, 0.02f);
  });
}

// A brass-like voice: three detuned saws through a lowpass that opens on the attack.
Mono Brass(float note, float length) {
  const float hz = MidiHz(note);
  // A 0.12 s hit releases over 0.048 s, leaving the gate at 0.072 s. A flat 0.12 s release would
  // put the gate at 0, and AdsrSteps, which releases from the last held value, would give silence.
  const float release = std::min(0.12f, 0.4f * length);  // short pick-ups still sound
  // The phases start about a third of a cycle apart so that the saws don't all jump together on
  // the attack.
  return Render(
      length, [=, a = 0.0f, b = 0.33f, c = 0.67f, filter = StateVariable(), opening = FallSteps(0.25f),
               amp = AdsrSteps(0.02f, 0.2f, 0.75f, length - release, release)](float t) mutable {
        // Vibrato waits 0.25 s, so hits of 0.12 and 0.15 s stay straight.
        const float vibrato = 1.0f + 0.006f * std::clamp((t - 0.25f) * 3.0f, 0.0f, 1.0f) * Sine(t * 5.5f);
        const float f = hz * vibrato;
        a = Advance(a, f);
        b = Advance(b, f * 1.004f);
        c = Advance(c, f * 0.996f);
        const float dt = f * kInvRate;
        const float s = (Saw(a, dt) + Saw(b, dt) + Saw(c, dt)) * (1.0f / 3.0f);
        // The linear rise and the exponential fall run together: at 0.03 s `opening` is already
        // about 0.89, so the cutoff peaks near 4440 Hz, not 4800, then sinks back towards 1600.
        const float cutoff = 1600.0f + 3200.0f * std::min(t * (1.0f / 0.03f), 1.0f) * opening.Next();
        return filter.Process(s, cutoff, 0.9f).low * amp.Next();
      });
}

Mono Bell(float note, float length) {
  const float hz = MidiHz(note);
  return Render(
      length, [=, p = 0.0f, q = 0.0f, ring = FallSteps(0.35f), partial = FallSteps(0.08f)](float t) mutable {
        p = Advance(p, hz);
        // This partial needs its own phase: 2.76 * p would jump whenever p wrapped by a cycle. It
        // fades in 0.08 s against the ring's 0.35 s, leaving a plain sine.
        q = Advance(q, 2.76f * hz);  // a bell's inharmonic partial
        const float s = Sine(p) + 0.4f * Sine(q) * partial.Next();
        return s * std::min(t * (1.0f / 0.002f), 1.0f) * ring.Next() * Edges(t, length, 0.0f, 0.05f);
      });
}

// A soft timpani: a low sine that sags in pitch, with a felt-mallet thump of noise.
Mono Timpani(float note, std::uint32_t seed) {
  const float hz = MidiHz(note);
  return Render(0.9f, [=, phase = 0.0f, noise = Noise(seed), felt = OnePoleLowpass(500.0f)](float t) mutable {
    // The strike is 15% sharp; 50 ms later about 5.5% is left.
    phase = Advance(phase, hz * (1.0f + 0.15f * FastExp(-t * (1.0f / 0.05f))));
    const float body = Sine(phase) * Pluck(t, 0.002f, 0.3f);
    const float thump = felt.Process(noise.Next()) * Pluck(t, 0.001f, 0.03f);
    return (body + 1.5f * thump) * Edges(t, 0.9f, 0.0f, 0.1f);
  });
}

void Soften(Mono& signal, float hz) {
  OnePoleLowpass filter(hz);
  for (float& s : signal) s = filter.Process(s);
}

}  // namespace

Mono LevelCompleteArpeggio(float length) {
  Mono out(Frames(length));
  struct Step {
    float note, start, length, decay;
  };
  // Notes start 0.085 s apart but last 0.2 s or more, so up to three overlap, plus the bell. The
  // last one ends at 0.845 s, which `length` has to cover.
  const Step steps[] = {
      {72, 0.000f, 0.20f, 0.12f},  // C5
      {76, 0.085f, 0.20f, 0.12f},  // E5
      {79, 0.170f, 0.20f, 0.12f},  // G5
      {84, 0.255f, 0.59f, 0.22f},  // C6, held
  };
  for (const Step& s : steps) AddAt(out, s.start, Plucked(s.note, s.length, s.decay, 0.25f), 0.5f);
  AddAt(out, 0.255f, Bell(91, 0.59f), 0.18f);  // G6 sparkle over the last note
  Soften(out, 7000.0f);
  return out;
}

Mono ThreeStarFanfare(float length) {
  Mono out(Frames(length));
  struct Hit {
    float start, length;
    float notes[3];
  };
  // "ta-ta-ta taaa, ta ta TAAA": triplet pick-ups, then the tonic chord held.
  const Hit hits[] = {
      {0.00f, 0.12f, {67, 64, 60}}, {0.13f, 0.12f, {67, 64, 60}}, {0.26f, 0.12f, {67, 64, 60}},
      {0.39f, 0.42f, {72, 67, 64}}, {0.83f, 0.15f, {76, 72, 67}}, {0.99f, 0.15f, {79, 76, 72}},
      {1.15f, 1.40f, {84, 79, 76}},
  };
  std::map<std::pair<float, float>, Mono> voices;  // the pick-ups repeat; render them once
  for (const Hit& h : hits) {
    for (int i = 0; i < 3; ++i) {
      // Length is part of the key because Brass shapes its envelope from it: note 76 is rendered
      // once for 0.15 s and again for 1.40 s. Exact float keys work here as equal values come from
      // equal literals. The 21 placements need 13 renders.
      auto [it, added] = voices.try_emplace({h.notes[i], h.length});
      if (added) it->second = Brass(h.notes[i], h.length);
      // notes[0] is the top of each chord, so the melody stands above the harmony. Keep that order
      // when editing `hits`.
      AddAt(out, h.start, it->second, i == 0 ? 0.5f : 0.32f);
    }
  }
  AddAt(out, 0.39f, Timpani(36, 11), 0.7f);
  AddAt(out, 1.15f, Timpani(36, 12), 0.9f);
  const float sparkle[] = {96, 100, 103, 108};  // C7 E7 G7 C8, running up over the held chord
  for (int i = 0; i < 4; ++i)
    AddAt(out, 1.25f + 0.08f * static_cast<float>(i), Bell(sparkle[i], 1.0f), 0.12f);
  return out;
}

Mono CoinChime(float length) {
  // B5 then E6: a fourth up, the classic "got it" interval.
  const float first = MidiHz(83), second = MidiHz(88);
  // One phase serves both notes, so the wave carries on through the switch at 0.075 s instead of
  // restarting.
  Mono out = Render(length, [=, phase = 0.0f](float t) mutable {
    const bool high = t >= 0.075f;
    const float hz = high ? second : first;
    phase = Advance(phase, hz);
    const float tone = 0.6f * Pulse(phase, hz * kInvRate, 0.25f) + 0.4f * Sine(phase * 2.0f);
    // The first note holds level; the second enters at 1 and is down to about 0.37 by 0.215 s.
    const float amp = high ? FastExp((0.075f - t) * (1.0f / 0.14f)) : 0.85f;
    return tone * amp * Edges(t, length, 0.001f, 0.03f);
  });
  Soften(out, 9000.0f);
  return out;
}

// `length` must exceed 0.06 s, as the second voice is rendered that much shorter to end with the
// buffer. The thud is zero from 0.35 s on, and the buzz from 0.06 + 0.4 + 0.15 = 0.61 s.
Mono HitThud(float length) {
  Mono out = Render(length, [body = 0.0f, noise = Noise(7), dull = OnePoleLowpass(400.0f)](float t) mutable {
    body = Advance(body, 45.0f + 70.0f * FastExp(-t * (1.0f / 0.04f)));
    const float thud = Sine(body) * Pluck(t, 0.001f, 0.09f);
    const float knock = dull.Process(noise.Next()) * Pluck(t, 0.0005f, 0.035f);
    return (thud + 2.0f * knock) * Edges(t, 0.35f, 0.0f, 0.05f);
  });
  // The "ouch": a buzzy tone falling an octave and a half, wobbling.
  const Mono ouch = Render(length - 0.06f, [a = 0.0f, b = 0.0f, filter = StateVariable()](float t) mutable {
    const float hz = 330.0f * FastExp(-t * 2.4f);
    a = Advance(a, hz);
    b = Advance(b, hz * 1.01f);
    const float buzz = 0.5f * Saw(a, hz * kInvRate) + 0.5f * Pulse(b, hz * kInvRate, 0.3f);
    // Swings between 0.5 and 1, so the buzz flutters without cutting out.
    const float wobble = 0.75f + 0.25f * Sine(t * 28.0f);
    return filter.Process(buzz, 1600.0f, 0.8f).low * wobble * Adsr(t, 0.01f, 0.2f, 0.7f, 0.4f, 0.15f);
  });
  AddAt(out, 0.06f, ouch, 0.45f);
  return out;
}

Mono BallBurst(float length) {
  return Render(length, [=, body = 0.0f, noise = Noise(3), band = StateVariable()](float t) mutable {
    body = Advance(body, 120.0f + 420.0f * FastExp(-t * (1.0f / 0.025f)));
    const float pop = Sine(body) * Pluck(t, 0.001f, 0.07f);
    // The noise band slides from 3100 down towards 900 Hz, following the falling body.
    const float burst =
        band.Process(noise.Next(), 900.0f + 2200.0f * FastExp(-t * (1.0f / 0.03f)), 1.5f).band *
        Pluck(t, 0.0005f, 0.03f);
    return (pop + 1.4f * burst) * Edges(t, length, 0.0f, 0.05f);
  });
}

Mono HarpoonZip(float length) {
  return Render(length, [zip = 0.0f, noise = Noise(5), band = StateVariable(),
                         smooth = OnePoleLowpass(6000.0f)](float t) mutable {
    const float sweep = std::min(t * (1.0f / 0.18f), 1.0f);
    // Squaring the sweep makes it start slowly: 2075 Hz halfway at 0.09 s, 6200 Hz at 0.18 s. That
    // stays under the 7000 Hz at which StateVariable clamps its cutoff.
    const float whoosh = band.Process(noise.Next(), 700.0f + 5500.0f * sweep * sweep, 2.5f).band;
    // A linear ramp in the exponent climbs equal intervals in equal times: 2.7 octaves, from 250
    // to about 1625 Hz.
    const float hz = 250.0f * FastExp2(std::min(t * (1.0f / 0.12f), 1.0f) * 2.7f);
    zip = Advance(zip, hz);
    const float tone = Pulse(zip, hz * kInvRate, 0.5f) * FastExp(-t * (1.0f / 0.06f));
    const float amp = Adsr(t, 0.008f, 0.06f, 0.5f, 0.17f, 0.08f);
    // The envelope comes after the lowpass, so the output is exactly zero from 0.25 s and needs no
    // Edges.
    return smooth.Process(1.3f * whoosh + 0.25f * tone) * amp;
  });
}

Mono SoftClick(float length) {
  return Render(length, [=, noise = Noise(9), soft = OnePoleLowpass(3000.0f)](float t) mutable {
    // With a constant pitch the phase is simply hz * t; a moving pitch would need Advance.
    const float tick = Sine(1800.0f * t) * Pluck(t, 0.0004f, 0.006f);
    const float knock = Sine(900.0f * t) * Pluck(t, 0.0006f, 0.012f);
    const float grit = soft.Process(noise.Next()) * Pluck(t, 0.0002f, 0.003f);
    return (0.6f * tick + 0.8f * knock + 0.8f * grit) * Edges(t, length, 0.0f, 0.01f);
  });
}

Mono GameOverPhrase(float length) {
  Mono out(Frames(length));
  struct Wah {
    float note, start, length;
  };
  // "wah wah wah waaah": G4, F#4, F4, then E4 sagging with a slow, sad vibrato.
  const Wah wahs[] = {{67, 0.0f, 0.3f}, {66, 0.32f, 0.3f}, {65, 0.64f, 0.3f}, {64, 0.96f, 0.54f}};
  for (const Wah& w : wahs) {
    // The last note is recognised by its pitch, so transposing it or adding another 64 changes
    // which notes sag.
    const bool last = w.note == 64;
    const float base = MidiHz(w.note);
    const Mono wah = Render(w.length, [=, a = 0.0f, b = 0.0f, filter = StateVariable()](float t) mutable {
      // The rate is half a semitone per second, so the 0.54 s note ends about 0.27 of a semitone
      // flat.
      const float sag = last ? FastExp2(-0.5f * t / 12.0f) : 1.0f;  // half a semitone down
      const float vibrato = last ? 1.0f + 0.012f * std::min(t * 4.0f, 1.0f) * Sine(t * 5.0f) : 1.0f;
      const float hz = base * sag * vibrato;
      a = Advance(a, hz);
      b = Advance(b, hz * 0.5f);
      const float tone = 0.7f * Saw(a, hz * kInvRate) + 0.3f * Square(b, 0.5f * hz * kInvRate);
      // The muted-trumpet "wah": the filter opens and closes over each note.
      const float open = Sine(0.5f * std::min(t / (w.length * 0.8f), 1.0f));
      // Gate plus release equals the note's length, so each wah reaches zero just as its buffer
      // ends.
      const float amp = Adsr(t, 0.02f, 0.2f, 0.8f, w.length - 0.06f, 0.06f);
      // The half sine takes the cutoff from 350 to 1850 Hz and back; in a 0.3 s note it peaks at
      // 0.12 s and is closed from 0.24 s.
      return filter.Process(tone, 350.0f + 1500.0f * open, 1.8f).low * amp;
    });
    AddAt(out, w.start, wah, 0.8f);
  }
  return out;
}

Mono BubblePop(float length) {
  return Render(length, [=, phase = 0.0f, noise = Noise(13)](float t) mutable {
    // A bubble's ring rises in pitch as it collapses.
    phase = Advance(phase, 450.0f + 1100.0f * std::min(t * (1.0f / 0.03f), 1.0f));
    // The ring has dropped to about 0.3 when the pitch tops out at 1550 Hz after 30 ms, so the
    // rise fills most of what is heard.
    const float ring = Sine(phase) * Pluck(t, 0.0005f, 0.025f);
    const float tick = noise.Next() * Pluck(t, 0.0001f, 0.0015f);
    return (ring + 0.3f * tick) * Edges(t, length, 0.0f, 0.02f);
  });
}

}  // namespace engine::synth
