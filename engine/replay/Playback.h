#pragma once
// Plays a recording back through the input layer: restores the clocks, the seed and what was held
// where the recording starts, then before each frame applies that frame's ops and gives the frame
// its recorded time. After each frame the play state's digest is compared with the recorded one
// whenever another second of game time has gone by; the first difference stops the playback.
#include <cstdint>
#include <string>

#include "engine/replay/Recording.h"

namespace engine {

class Playback {
 public:
  explicit Playback(Recording recording) : rec_(std::move(recording)) {}

  // Call right before the game sets the run up: the set-up then happens at the recorded game time,
  // so what it schedules (a level's clock, delayed calls) falls due when it did in the recording.
  void PrepareClocks() const;
  // Call once the game has set the run up (as the recorded run was), right before the first frame.
  // Holds the input for the playback: live input changes nothing until Release().
  void Start();
  void Release();

  bool finished() const { return next_ >= rec_.frames.size() || failed(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The time to give the next frame; FeedNextFrame applies its input first.
  double NextFrameSeconds() const { return rec_.frames[next_].seconds; }
  void FeedNextFrame();
  // After the frame has run: false on a difference (error() names the second).
  bool AfterFrame();

  const Recording& recording() const { return rec_; }
  std::size_t framesPlayed() const { return next_; }
  std::size_t frameCount() const { return rec_.frames.size(); }
  double secondsPlayed() const { return played_; }
  double Progress() const {
    return rec_.frames.empty() ? 1.0 : static_cast<double>(next_) / static_cast<double>(rec_.frames.size());
  }

 private:
  bool Differs(std::uint32_t second, const std::string& what);

  Recording rec_;
  std::size_t next_ = 0;
  std::size_t nextCheck_ = 0;
  std::uint32_t nextSecond_ = 1;
  double played_ = 0;
  std::string error_;
};

}  // namespace engine
