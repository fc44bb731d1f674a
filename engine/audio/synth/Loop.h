#pragma once
// A music loop held as the sounds placed in it, not as samples: it is rendered a block at a time,
// in a fixed amount of memory whatever its length. Two buses: dry, and one that also feeds a
// ping-pong echo. Every frame sums the same terms in the same order as one whole-loop buffer would.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/synth/Buffer.h"
#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Instruments.h"

namespace engine::synth {

class Loop {
 public:
  enum class Bus { Dry, Echoed };
  static constexpr std::size_t kBlock = 4096;

  explicit Loop(std::size_t frames) : frames_(frames) {}
  Loop(Loop&&) = default;
  Loop& operator=(Loop&&) = default;

  std::size_t frames() const { return frames_; }

  // The loop keeps what it is placed from: notes from its own caches, other sounds kept here.
  NoteCache& Notes(Instrument instrument);
  const Mono& Keep(Mono sound);

  // Adds `sound` from frame `start`, panned (-1 left .. 1 right, equal power). What runs past the
  // end of the loop comes in again at its start, so the loop joins seamlessly.
  void Place(Bus bus, std::size_t start, const Mono& sound, float gain, float pan);

  // Echoes of the echoed bus: left after `delay` frames, right after twice that, each `feedback`
  // times the last. Computed round the loop, so echoes of the end sound at the start.
  void SetEcho(std::size_t delay, float feedback, float wet);

  // The ring the echo keeps, and where it stands: what it has heard decides what it plays next.
  struct EchoState {
    std::vector<float> left, right;
    OnePoleLowpass tone{3500.0f};  // each repeat a little darker, like a tape echo
    std::size_t ring = 0, from = 0;
  };
  // The echo as it stands at the loop's start once it has gone round once (what the end of the
  // loop feeds into its start).
  EchoState WarmEcho() const;
  // Frames [first, first + count) of the mix, both buses and the echo; `echo` advances by
  // `count`, so blocks are rendered in order from frame 0 with the state WarmEcho gave.
  void Render(std::size_t first, std::size_t count, EchoState& echo, float* left, float* right) const;

 private:
  struct Placed {
    const Mono* sound;
    std::size_t start;
    float left, right;  // gains
  };
  // The bus alone over [first, first + count), which may run past the end of the loop and round.
  void Sum(const std::vector<Placed>& bus, std::size_t first, std::size_t count, float* left,
           float* right) const;
  // Runs the echo over `count` frames of the echoed bus; adds its output when `left` is set.
  void RunEcho(EchoState& echo, std::size_t count, float* left, float* right) const;

  std::size_t frames_;
  std::vector<Placed> dry_, echoed_;
  std::size_t delay_ = 0;
  float feedback_ = 0.0f, wet_ = 0.0f;
  std::vector<std::unique_ptr<NoteCache>> notes_;
  std::deque<Mono> kept_;
};

// A loop as 16-bit interleaved stereo, made in order a block at a time, its loudest sample at
// `peak` (fraction of full scale). Finding the loudest sample renders the loop once through.
class LoopPcm {
 public:
  LoopPcm(const Loop& loop, float peak);
  // The next `frames` frames; after the last frame of the loop comes the first again.
  void Read(std::int16_t* out, std::size_t frames);

 private:
  const Loop& loop_;
  Loop::EchoState warm_, echo_;
  float scale_ = 0.0f;
  std::size_t at_ = 0;
  std::array<float, Loop::kBlock> left_{}, right_{};
};

}  // namespace engine::synth
