// The automation script: a script the parser accepts is written out again command by command, and
// that text parses to the same commands.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/app/Script.h"

namespace {

using engine::ScriptCommand;
using engine::ScriptOp;

// Seventeen significant digits are enough for any finite double to read back as the same value, so
// Same can compare numbers with == and needs no tolerance. The longest such text has 24
// characters, well inside the buffer.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A word as the parser reads it back: bare when it can be, quoted when it holds blanks.
std::string Word(const std::string& text) {
  // An empty text counts as not bare, because written without quotes it would leave no word on the
  // line at all.
  const bool bare = !text.empty() && text[0] != '"' && text.find_first_of(" \t\r") == std::string::npos;
  return bare ? text : '"' + text + '"';
}

std::string Line(const ScriptCommand& c) {
  switch (c.op) {
    case ScriptOp::Tap:
      return "tap " + Word(c.text);
    case ScriptOp::Press:
      return "press " + c.text;
    case ScriptOp::Hold:
      return "hold " + c.text;
    case ScriptOp::Release:
      return "release " + c.text;
    case ScriptOp::Pointer:
      return "pointer " + Number(c.point.x) + " " + Number(c.point.y) + (c.down ? " down" : " up");
    case ScriptOp::Wait:
      return "wait " + Number(c.number);
    case ScriptOp::Frames:
      return "frames " + Number(c.number);
    case ScriptOp::ClockSet:
      return "clock set \"" + c.when.ToString() + '"';
    case ScriptOp::ClockAdd:
      // The sign bit is tested rather than "less than zero" because printf writes a minus for
      // negative zero too: -0.0 gives "clock -0", where a comparison with zero would give "clock
      // +-0".
      return "clock " + std::string(std::signbit(c.number) ? "" : "+") + Number(c.number);
    case ScriptOp::Seed:
      return "seed " + std::to_string(c.seed);
    case ScriptOp::Dump:
      return "dump";
    case ScriptOp::Screenshot:
      return "screenshot " + Word(c.text);
    case ScriptOp::Quit:
      return "quit";
  }
  return "";
}

// Every field is compared whatever the op, so a field the command does not use must also come back
// with the value the parser first gave it.
bool Same(const ScriptCommand& a, const ScriptCommand& b) {
  return a.op == b.op && a.text == b.text && a.key == b.key && a.point.x == b.point.x &&
         a.point.y == b.point.y && a.down == b.down && a.number == b.number && a.seed == b.seed &&
         a.when.seconds == b.when.seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
  const engine::ScriptParse parsed = engine::ParseScript(in);
  if (!parsed.error.empty()) {
    // A script is taken whole or not at all: one with an error must hand back no commands, not
    // those read before it.
    FUZZ_CHECK(parsed.commands.empty());
    return 0;
  }
  std::string written;
  for (const ScriptCommand& c : parsed.commands) written += Line(c) + '\n';
  std::istringstream again(written);
  const engine::ScriptParse reread = engine::ParseScript(again);
  FUZZ_CHECK(reread.error.empty());
  // The counts must agree before the loop, which indexes both lists with the same i.
  FUZZ_CHECK(reread.commands.size() == parsed.commands.size());
  for (std::size_t i = 0; i < parsed.commands.size(); ++i)
    FUZZ_CHECK(Same(parsed.commands[i], reread.commands[i]));
  return 0;
}
