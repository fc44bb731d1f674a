/*
 * Mixes a loop on demand from a list of placed sounds. Sum picks out the parts of each sound that
 * fall in a window, RunEcho passes the echoed bus through a feedback ring, and Render adds the two
 * buses and the echo. LoopPcm renders a whole lap to find the scale, then renders again in order
 * as Read asks. Placing sounds and setting the echo must come before LoopPcm is built, because it
 * fixes the scale and the warmed echo then.
 */
#include "engine/audio/synth/Loop.h"

#include <algorithm>
#include <numbers>

namespace engine::synth {

NoteCache& Loop::Notes(Instrument instrument) {
  // Held by pointer so that the returned reference survives the vector growing. Each call makes a
  // new cache, even for the same instrument, so callers should hold on to the reference.
  return *notes_.emplace_back(std::make_unique<NoteCache>(instrument));
}

const Mono& Loop::Keep(Mono sound) {
  // Adding at the end of a deque leaves its elements where they are, which the pointers in Placed
  // depend on.
  return kept_.emplace_back(std::move(sound));
}

void Loop::Place(Bus bus, std::size_t start, const Mono& sound, float gain, float pan) {
  if (frames_ == 0) return;
  // Pan maps to 0 .. pi/2. The sqrt2 gives the centre a gain of 1 on both sides; hard left gives
  // 1.41 and 0.
  const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  const float gl = gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
  const float gr = gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
  (bus == Bus::Dry ? dry_ : echoed_).push_back({&sound, start % frames_, gl, gr});
}

void Loop::SetEcho(std::size_t delay, float feedback, float wet) {
  // Keeps the delay below the loop's length, as WarmEcho subtracts it from frames_. A whole number
  // of loops becomes 0, which means no echo.
  delay_ = frames_ ? delay % frames_ : 0;
  feedback_ = feedback;
  wet_ = wet;
}

void Loop::Sum(const std::vector<Placed>& bus, std::size_t first, std::size_t count, float* left,
               float* right) const {
  std::fill_n(left, count, 0.0f);
  std::fill_n(right, count, 0.0f);
  const std::size_t n = frames_;
  // At most two stretches of the loop: up to its end, then on from its start.
  for (std::size_t offset = 0; offset < count;) {
    // Needs a loop that isn't empty. With n = 10, first = 8 and count = 5, the stretches are 8 to
    // 10, then 0 to 3.
    const std::size_t begin = (first + offset) % n;
    const std::size_t end = begin + std::min(count - offset, n - begin);
    for (const Placed& p : bus) {
      // A sound's pieces in the order a whole-loop buffer adds them: from its start to the end of
      // the loop, then round again.
      const std::size_t length = p.sound->size();
      std::size_t done = 0, at = p.start;
      while (done < length) {
        // A sound may be longer than the loop: 25 frames placed at 8 in a loop of 10 give pieces
        // of 2, 10, 10 and 3.
        const std::size_t piece = std::min(length - done, n - at);
        const std::size_t lo = std::max(at, begin), hi = std::min(at + piece, end);
        if (lo < hi) {
          const float* from = p.sound->data() + done + (lo - at);
          float* l = left + offset + (lo - begin);
          float* r = right + offset + (lo - begin);
          for (std::size_t i = 0; i < hi - lo; ++i) {
            l[i] += p.left * from[i];
            r[i] += p.right * from[i];
          }
        }
        done += piece;
        at = 0;
      }
    }
    offset += end - begin;
  }
}

void Loop::RunEcho(EchoState& echo, std::size_t count, float* left, float* right) const {
  std::array<float, kBlock> inLeft, inRight;
  const std::size_t d = delay_;
  for (std::size_t done = 0; done < count;) {
    const std::size_t step = std::min(kBlock, count - done);
    // Each step reads what was written `d` steps before (the first lap starts from silence), so a
    // ring of `d` frames gives the same sums as buffers of the whole loop.
    Sum(echoed_, echo.from, step, inLeft.data(), inRight.data());
    for (std::size_t i = 0; i < step; ++i) {
      const float in = 0.5f * (inLeft[i] + inRight[i]);
      // Both sides are computed before either is stored, so each hears the other from `d` steps
      // ago. Input enters on the left only, which makes the echoes alternate.
      const float l = echo.tone.Process(in + feedback_ * echo.right[echo.ring]);
      const float r = feedback_ * echo.left[echo.ring];
      echo.left[echo.ring] = l;
      echo.right[echo.ring] = r;
      if (left) {
        left[done + i] += wet_ * l;
        right[done + i] += wet_ * r;
      }
      if (++echo.ring == d) echo.ring = 0;
    }
    echo.from = (echo.from + step) % frames_;
    done += step;
  }
}

Loop::EchoState Loop::WarmEcho() const {
  EchoState echo;
  if (delay_ == 0) return echo;
  echo.left.assign(delay_, 0.0f);
  echo.right.assign(delay_, 0.0f);
  // The echo reads the bus `delay_` frames behind the mix: with 100 frames and a delay of 30, mix
  // frame 0 hears frame 70. One full lap brings `from` back here, ready for frame 0.
  echo.from = frames_ - delay_;
  RunEcho(echo, frames_, nullptr, nullptr);
  return echo;
}

void Loop::Render(std::size_t first, std::size_t count, EchoState& echo, float* left, float* right) const {
  std::array<float, kBlock> busLeft, busRight;
  for (std::size_t done = 0; done < count;) {
    const std::size_t step = std::min(kBlock, count - done);
    float* l = left + done;
    float* r = right + done;
    Sum(dry_, first + done, step, l, r);
    Sum(echoed_, first + done, step, busLeft.data(), busRight.data());
    for (std::size_t i = 0; i < step; ++i) {
      l[i] += busLeft[i];
      r[i] += busRight[i];
    }
    // Comes last because it adds to what l and r already hold. It sums the echoed bus again, as
    // its window lags behind this one.
    if (delay_ != 0) RunEcho(echo, step, l, r);
    done += step;
  }
}

LoopPcm::LoopPcm(const Loop& loop, float peak) : loop_(loop), warm_(loop.WarmEcho()), echo_(warm_) {
  float loudest = 0.0f;
  for (std::size_t first = 0; first < loop.frames(); first += Loop::kBlock) {
    const std::size_t count = std::min(Loop::kBlock, loop.frames() - first);
    loop.Render(first, count, echo_, left_.data(), right_.data());
    for (std::size_t i = 0; i < count; ++i)
      loudest = std::max(loudest, std::max(std::fabs(left_[i]), std::fabs(right_[i])));
  }
  scale_ = PcmScale(loudest, peak);
  // The measuring lap used up this copy, so playback starts again from the warmed state.
  echo_ = warm_;
}

void LoopPcm::Read(std::int16_t* out, std::size_t frames) {
  const std::size_t n = loop_.frames();
  if (n == 0) {
    std::fill_n(out, 2 * frames, std::int16_t{0});
    return;
  }
  while (frames > 0) {
    if (at_ == n) {
      at_ = 0;
      // Restoring the state, instead of letting the echo run on, makes each lap the same as the
      // one measured for the scale.
      echo_ = warm_;
    }
    // at_ is below n here, so at least one frame is made on each pass.
    const std::size_t count = std::min({frames, Loop::kBlock, n - at_});
    loop_.Render(at_, count, echo_, left_.data(), right_.data());
    for (std::size_t i = 0; i < count; ++i) {
      out[2 * i] = ToSample(left_[i], scale_);
      out[2 * i + 1] = ToSample(right_[i], scale_);
    }
    out += 2 * count;
    at_ += count;
    frames -= count;
  }
}

}  // namespace engine::synth
