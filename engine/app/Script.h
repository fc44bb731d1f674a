#pragma once
// The automation script: parsed whole before anything runs, so a bad line changes nothing.
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScriptOp { Tap, Press, Hold, Release, Pointer, Wait, Frames, ClockSet, ClockAdd, Seed, Dump, Screenshot, Quit };

struct ScriptCommand {
  ScriptOp op;
  int line = 0;
  std::string text;   // tap: object name; screenshot: file; press/hold/release: key name
  int key = 0;        // engine::Key value
  Vec2 point{};       // pointer, canvas reference pixels
  bool down = false;  // pointer
  double number = 0;  // wait seconds, frames, clock seconds, seed
  LocalDateTime when{};
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when a line is bad
};

ScriptParse ParseScript(std::istream& in);

}  // namespace engine
