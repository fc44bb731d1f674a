/*
 * Builds two pieces of music by writing notes and drum hits at positions counted in beats. Each
 * function makes a Grid, sizes a Loop from it, and asks that loop for note caches and kept drum
 * sounds. The melody is stamped first from a table spanning the whole loop, then the accompaniment
 * is laid down bar by bar. Stamp turns beats into frames, so a position depends on tempo only
 * through the Grid. Melodies go to the echoed bus and everything else to the dry one.
 */
#include "engine/audio/synth/Music.h"

#include "engine/audio/synth/Instruments.h"

namespace engine::synth {
namespace {

// A loop's time grid: beats to frames, and one place that knows the loop's length.
struct Grid {
  float secondsPerBeat;
  int bars;
  // Each position is converted from the loop's start, not summed from steps, so rounding to whole
  // frames cannot build up over the bars.
  std::size_t At(float beat) const { return Frames(beat * secondsPerBeat); }
  float Seconds(float beats) const { return beats * secondsPerBeat; }
  // Assumes four beats to a bar, as the bar offsets in both loops do.
  std::size_t frames() const { return At(4.0f * static_cast<float>(bars)); }
};

// The table's reader decides the unit of `beat` and `beats`: the calm tune and its bass walk count
// beats, the driving riff counts eighths.
struct Note {
  float beat, beats, note;
};

constexpr Loop::Bus kDry = Loop::Bus::Dry, kEchoed = Loop::Bus::Echoed;

void Stamp(Loop& loop, Loop::Bus bus, const Grid& grid, const Mono& sound, float beat, float gain,
           float pan) {
  loop.Place(bus, grid.At(beat), sound, gain, pan);
}

}  // namespace

Loop CalmMenuLoop() {
  const Grid grid{0.5f, 8};  // 120 BPM, 8 bars = 16 s
  Loop loop(grid.frames());

  // F - Dm - Bb - C, twice; the tune answers itself in the second half.
  const float chords[4][3] = {{57, 60, 65}, {57, 62, 65}, {58, 62, 65}, {55, 60, 64}};
  // One root per chord row, sharing its index; notes are MIDI numbers, where 69 is 440 Hz.
  const float roots[4] = {41, 38, 34, 36};
  const Note tune[] = {
      {0, 1, 69},     {1, 0.5f, 72},     {1.5f, 0.5f, 69},  {2, 1, 67},     {3, 1, 65},  // bar 1
      {4, 1.5f, 74},  {5.5f, 0.5f, 72},  {6, 2, 69},                                     // bar 2
      {8, 0.5f, 65},  {8.5f, 0.5f, 67},  {9, 1, 69},        {10, 0.5f, 70}, {10.5f, 0.5f, 69},
      {11, 1, 67},                                                                        // bar 3
      {12, 1, 64},    {13, 1, 67},       {14, 2, 72},                                     // bar 4
      {16, 1, 69},    {17, 0.5f, 72},    {17.5f, 0.5f, 69}, {18, 1, 77},    {19, 1, 76},  // bar 5
      {20, 1.5f, 74}, {21.5f, 0.5f, 76}, {22, 1, 77},       {23, 1, 74},                  // bar 6
      {24, 0.5f, 72}, {24.5f, 0.5f, 70}, {25, 1, 69},       {26, 1, 67},    {27, 1, 65},  // bar 7
      {28, 1.5f, 67}, {29.5f, 0.5f, 69}, {30, 1, 67},       {31, 1, 64},                  // bar 8
  };
  NoteCache &piano = loop.Notes(ElectricPiano), &pad = loop.Notes(Pad), &bass = loop.Notes(RoundBass);
  // Notes sound for 90% of their written length, so a one-beat note lasts 0.45 s of its 0.5 s and
  // repeated pitches stay apart.
  for (const Note& n : tune)
    Stamp(loop, kEchoed, grid, piano.Get(n.note, grid.Seconds(n.beats) * 0.9f), n.beat, 0.34f, -0.15f);

  // Each drum is synthesised once and its reference reused in all the bars.
  const Mono &kick = loop.Keep(Kick(0.2f)), &brush = loop.Keep(Brush()), &shaker = loop.Keep(Shaker());
  for (int bar = 0; bar < grid.bars; ++bar) {
    const int chord = bar % 4;
    const float b = 4.0f * static_cast<float>(bar);
    for (int v = 0; v < 3; ++v) {
      // Spreads the three chord notes across the stereo field: -0.5, 0 and 0.5.
      const float pan = (static_cast<float>(v) - 1.0f) * 0.5f;
      // The pad is asked for 1.7 s of the 2 s bar, which leaves 0.3 s before the next chord.
      Stamp(loop, kDry, grid, pad.Get(chords[chord][v], grid.Seconds(4.0f) - 0.3f), b, 0.09f, pan);
    }
    // Root, root, fifth, octave: a gentle walk that leans into the next bar.
    const float root = roots[chord];
    // Starts are relative to the bar, so `b` is added when stamping. Each length stops short of
    // the next start: 1.4 before 1.5, 1.9 before 2, 2.9 before 3.5.
    const Note walk[] = {{0, 1.4f, root}, {1.5f, 0.4f, root}, {2, 0.9f, root + 7}, {3.5f, 0.4f, root + 12}};
    for (const Note& n : walk)
      Stamp(loop, kDry, grid, bass.Get(n.note, grid.Seconds(n.beats)), b + n.beat, 0.5f, 0.0f);

    Stamp(loop, kDry, grid, kick, b, 0.55f, 0.0f);
    Stamp(loop, kDry, grid, kick, b + 2.5f, 0.35f, 0.0f);
    Stamp(loop, kDry, grid, brush, b + 1, 0.35f, 0.1f);
    Stamp(loop, kDry, grid, brush, b + 3, 0.35f, 0.1f);
    for (int e = 0; e < 8; ++e) {
      // Odd eighths, the off-beats, are the louder ones.
      Stamp(loop, kDry, grid, shaker, b + 0.5f * static_cast<float>(e), e % 2 ? 0.22f : 0.12f, 0.35f);
    }
  }

  loop.SetEcho(grid.At(0.75f), 0.35f, 0.35f);  // dotted-eighth echo
  return loop;
}

Loop DrivingPlayLoop() {
  const Grid grid{0.4f, 10};  // 150 BPM, 10 bars = 16 s
  Loop loop(grid.frames());

  // Am F C G, Am F C G, then Dm E to turn round to the top.
  const int progression[10] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5};
  // Indexed by the values in `progression`, not by bar, as is `arps`; a new chord needs a row in
  // both.
  const float roots[6] = {45, 41, 36, 43, 38, 40};
  const float arps[6][4] = {{69, 72, 76, 81}, {65, 69, 72, 77}, {64, 67, 72, 76},
                            {67, 71, 74, 79}, {62, 65, 69, 74}, {64, 68, 71, 76}};
  // The riff, in eighths: {start, length, note}.
  const Note riff[] = {
      {0, 1, 69},  {1, 1, 72},  {2, 2, 76},  {4, 1, 74},  {5, 1, 72},  {6, 1, 74},  {7, 1, 76},   // Am
      {8, 2, 77},  {10, 1, 76}, {11, 1, 74}, {12, 2, 72}, {14, 2, 69},                            // F
      {16, 1, 67}, {17, 1, 72}, {18, 2, 76}, {20, 2, 79}, {22, 1, 76}, {23, 1, 72},               // C
      {24, 3, 74}, {27, 1, 71}, {28, 2, 67}, {30, 1, 71}, {31, 1, 74},                            // G
      {32, 2, 81}, {34, 1, 79}, {35, 1, 76}, {36, 2, 81}, {38, 1, 79}, {39, 1, 76},               // Am
      {40, 1, 77}, {41, 1, 76}, {42, 1, 74}, {43, 1, 72}, {44, 2, 74}, {46, 2, 77},               // F
      {48, 2, 76}, {50, 2, 79}, {52, 2, 84}, {54, 1, 79}, {55, 1, 76},                            // C
      {56, 2, 74}, {58, 1, 71}, {59, 1, 74}, {60, 2, 79}, {62, 1, 77}, {63, 1, 74},               // G
      {64, 1, 74}, {65, 1, 77}, {66, 2, 81}, {68, 1, 79}, {69, 1, 77}, {70, 1, 76}, {71, 1, 74},  // Dm
      {72, 2, 76}, {74, 2, 80}, {76, 2, 83}, {78, 1, 80}, {79, 1, 76},                            // E
  };
  NoteCache &leadNotes = loop.Notes(Lead), &bass = loop.Notes(DriveBass), &arp = loop.Notes(Arp);
  // The table is in eighths, so starts and lengths are halved into beats: the note at 24 with
  // length 3 starts on beat 12 and lasts 1.5 beats, cut to 0.51 s by the 0.85.
  for (const Note& n : riff) {
    Stamp(loop, kEchoed, grid, leadNotes.Get(n.note, grid.Seconds(0.5f * n.beats) * 0.85f), 0.5f * n.beat,
          0.3f, -0.1f);
  }

  const Mono &kick = loop.Keep(Kick(0.9f)), &snare = loop.Keep(Snare()), &closed = loop.Keep(Hat(0.02f, 31)),
             &open = loop.Keep(Hat(0.09f, 32));
  for (int bar = 0; bar < grid.bars; ++bar) {
    // `progression` needs an entry for each bar of the grid; raising the bar count alone would
    // read past its end.
    const int chord = progression[bar];
    const float b = 4.0f * static_cast<float>(bar);
    for (int e = 0; e < 8; ++e) {
      // Octave jumps on the off-beats keep the bass running forward.
      const float note = roots[chord] + (e % 4 == 3 ? 12.0f : 0.0f);
      // The first 0.42 is a length in beats, 0.168 s of the 0.2 s eighth; the second is the gain.
      Stamp(loop, kDry, grid, bass.Get(note, grid.Seconds(0.42f)), b + 0.5f * static_cast<float>(e), 0.42f,
            0.0f);
    }
    for (int s = 0; s < 16; ++s) {
      // The four-note figure restarts on each beat, one note per sixteenth.
      const float note = arps[chord][s % 4];
      Stamp(loop, kDry, grid, arp.Get(note, grid.Seconds(0.25f)), b + 0.25f * static_cast<float>(s), 0.1f,
            0.45f);
    }
    for (int beat = 0; beat < 4; ++beat)
      Stamp(loop, kDry, grid, kick, b + static_cast<float>(beat), 0.75f, 0.0f);
    Stamp(loop, kDry, grid, snare, b + 1, 0.5f, 0.05f);
    Stamp(loop, kDry, grid, snare, b + 3, 0.5f, 0.05f);
    for (int s = 0; s < 16; ++s) {
      // Steps 2, 6, 10 and 14 fall halfway between the kicks, where the open hat replaces the
      // closed one.
      const bool offBeat = s % 4 == 2;
      Stamp(loop, kDry, grid, offBeat ? open : closed, b + 0.25f * static_cast<float>(s),
            offBeat ? 0.2f : 0.13f, -0.3f);
    }
  }

  // Three quarters of a beat is 0.3 s at this tempo, against 0.375 s in the calm loop.
  loop.SetEcho(grid.At(0.75f), 0.3f, 0.25f);
  return loop;
}

}  // namespace engine::synth
