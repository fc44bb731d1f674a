/*
 * Feeds a Recording back into the game and checks that it plays out alike. The caller runs
 * PrepareClocks, the game's set-up and Start, then for each frame FeedNextFrame, the frame itself
 * and AfterFrame. next_ walks the frames and nextCheck_ the checkpoints; a filled error_ marks
 * failure and makes finished() true.
 */
#include "engine/replay/Playback.h"

#include "engine/core/Clock.h"
#include "engine/core/LocalDateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/replay/Recorder.h"

namespace engine {

void Playback::PrepareClocks() const {
  const StartClocks& c = rec_.clocks;
  // The scale stays: the set-up sets its own, and Start() restores the recorded one.
  Time::Restore(c.time, c.realtime, c.frameCount, Time::timeScale());
}

void Playback::Start() {
  const StartClocks& c = rec_.clocks;
  Time::Restore(c.time, c.realtime, c.frameCount, c.timeScale);
  Runtime::RestoreFixedStepPhase(c.accumulator);
  // A local time that does not parse leaves the clock as it is.
  if (const auto when = LocalDateTime::Parse(c.localTime)) Clock::Set(*when);
  Random::Seed(rec_.seed);
  Input::Reset();
  Input::SetPlaybackOnly(true);
  for (const InputOp& op : rec_.held) Input::PlayBack(op);
  // Has to follow the held ops, whose playback would otherwise count as fresh presses in the first
  // frame.
  Input::ClearFrameFlags();  // held, not pressed just now
  next_ = nextCheck_ = 0;
  nextSecond_ = 1;
  played_ = 0;
  error_.clear();
}

void Playback::Release() {
  Input::SetPlaybackOnly(false);
}

// Requires that finished() is false. A frame's ops are a slice of the shared list: firstOp 10 with
// opCount 3 applies ops 10 to 12.
void Playback::FeedNextFrame() {
  const RecordedFrame& f = rec_.frames[next_];
  for (std::uint32_t i = 0; i < f.opCount; ++i) Input::PlayBack(rec_.ops[f.firstOp + i]);
}

bool Playback::Differs(std::uint32_t second, const std::string& what) {
  error_ =
      "the replay parts from the recording at second " + std::to_string(second) + " of play (" + what + ")";
  return false;
}

bool Playback::AfterFrame() {
  played_ += rec_.frames[next_].seconds;
  const auto frame = static_cast<std::uint32_t>(next_++);
  const bool last = next_ == rec_.frames.size();
  // A long frame can pass several seconds: at 3.2 elapsed with second 1 next, this gives 3, and 4
  // is awaited afterwards.
  const std::uint32_t due = DueSecond(Time::time() - rec_.clocks.time, nextSecond_);
  const Checkpoint* expected = nextCheck_ < rec_.checkpoints.size() ? &rec_.checkpoints[nextCheck_] : nullptr;
  const bool expectedNow = expected && expected->frame == frame && expected->second != 0;
  if (due || expectedNow) {
    const std::uint32_t second = due ? due : expected->second;
    // A second must fall due on the recorded frame and with the recorded number; either one
    // without the other means the clocks have parted.
    if (!expectedNow || !due || expected->second != due) return Differs(second, "the game clock differs");
    if (Recorder::Get().StateHash() != expected->hash) return Differs(second, "the play state differs");
    nextSecond_ = due + 1;
    // Moves on at once, because the final checkpoint can belong to this same frame.
    expected = ++nextCheck_ < rec_.checkpoints.size() ? &rec_.checkpoints[nextCheck_] : nullptr;
  }
  if (last && expected && expected->second == 0) {
    if (expected->frame != frame || Recorder::Get().StateHash() != expected->hash) {
      return Differs(DueSecond(Time::time() - rec_.clocks.time, 1), "the play state differs at the end");
    }
    ++nextCheck_;
  }
  return true;
}

}  // namespace engine
