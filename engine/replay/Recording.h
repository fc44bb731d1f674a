#pragma once
// One recorded run: where it started and everything fed into it afterwards. The game decides from
// nothing else (no random draw in play, physics on a fixed step), so playing the frames back with
// the same input from the same start runs the same game. See RecordingFile.h for the bytes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputOp.h"

namespace engine {

// Bump on any change that makes old recordings play differently (the format, or game rules that
// change what a recorded input does); older files are refused with a clear message.
inline constexpr std::uint32_t kReplayFormatVersion = 1;

struct RecordedFrame {
  double seconds = 0;         // the frame time given to the frame loop
  std::uint32_t firstOp = 0;  // into Recording::ops
  std::uint32_t opCount = 0;  // the input applied just before this frame
};

// A digest of the play state, taken when another second of game time has gone by.
struct Checkpoint {
  std::uint32_t second = 0;  // game seconds since the start; 0 is the final one, at the run's end
  std::uint32_t frame = 0;   // index of the frame after which it was taken
  std::uint64_t hash = 0;
};

// The frame loop's clocks where the recording starts, restored exactly before playing it.
struct StartClocks {
  double time = 0, realtime = 0, accumulator = 0;
  long long frameCount = 0;
  float timeScale = 1;
  std::string localTime;  // "YYYY-MM-DD HH:MM:SS"
};

struct Recording {
  std::uint32_t formatVersion = kReplayFormatVersion;
  std::string gameVersion;
  nlohmann::ordered_json run = nlohmann::ordered_json::object();     // the game's: what to set up
  nlohmann::ordered_json store = nlohmann::ordered_json::object();   // every preference at the start
  nlohmann::ordered_json result = nlohmann::ordered_json::object();  // the game's: how it ended
  std::uint64_t seed = 0;
  StartClocks clocks;
  std::vector<InputOp> held;  // what was held at the start
  std::vector<RecordedFrame> frames;
  std::vector<InputOp> ops;
  std::vector<Checkpoint> checkpoints;

  double Seconds() const {
    double s = 0;
    for (const RecordedFrame& f : frames) s += f.seconds;
    return s;
  }
};

}  // namespace engine
