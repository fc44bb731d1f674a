#pragma once
// The automation script: parsed whole before anything runs, so a bad line changes nothing.
#include <cstdint>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "engine/app/PrintableText.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScriptOp {
  Tap,
  Press,
  Hold,
  Release,
  Pointer,
  Wait,
  Frames,
  ClockSet,
  ClockAdd,
  Seed,
  Dump,
  Screenshot,
  Quit
};

struct ScriptCommand {
  ScriptOp op;
  int line = 0;
  std::string text;   // tap: object name; screenshot: file; press/hold/release: key name
  int key = 0;        // engine::Key value
  Vec2 point{};       // pointer, canvas reference pixels
  bool down = false;  // pointer
  double number = 0;  // wait seconds, frames, clock seconds
  std::uint64_t seed = 0;
  LocalDateTime when{};
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when a line is bad
};

// Limits of a script line's values; anything outside is a bad line.
struct ScriptLimits {
  static constexpr std::size_t kLineBytes = 4096;    // a longer line is bad, and reading stops there
  static constexpr double kWaitSeconds = 86400;      // one day of game time
  static constexpr double kFrames = 10'000'000;      // about 46 hours at 60 frames a second
  static constexpr double kPointerPixels = 100'000;  // either way from the canvas origin
  static constexpr std::size_t kEchoChars = 80;      // of a bad line shown back (PrintableLine's default)
};

ScriptParse ParseScript(std::istream& in);

}  // namespace engine
