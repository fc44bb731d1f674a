#include "engine/app/Script.h"

#include <charconv>
#include <sstream>

#include "engine/input/Key.h"

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unclosed quote";
        return {};
      }
      words.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
      words.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return words;
}

bool Number(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

ScriptParse ParseScript(std::istream& in) {
  ScriptParse result;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string error;
    std::vector<std::string> w = Words(line, error);
    auto fail = [&](const std::string& why) {
      result.error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")";
      result.commands.clear();
      return result;
    };
    if (!error.empty()) return fail(error);
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c{};
    c.line = lineNo;
    const std::string& verb = w[0];
    auto need = [&](size_t n) { return w.size() == n; };
    if (verb == "tap") {
      if (!need(2)) return fail("tap takes one object name");
      c.op = ScriptOp::Tap;
      c.text = w[1];
    } else if (verb == "press" || verb == "hold" || verb == "release") {
      if (!need(2)) return fail(verb + " takes one key name");
      const auto key = KeyFromName(w[1]);
      if (!key) return fail("unknown key '" + w[1] + "'");
      c.op = verb == "press" ? ScriptOp::Press : verb == "hold" ? ScriptOp::Hold : ScriptOp::Release;
      c.text = w[1];
      c.key = static_cast<int>(*key);
    } else if (verb == "pointer") {
      double x, y;
      if (!need(4) || !Number(w[1], x) || !Number(w[2], y) || (w[3] != "down" && w[3] != "up")) {
        return fail("pointer takes X Y down|up");
      }
      c.op = ScriptOp::Pointer;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      c.down = w[3] == "down";
    } else if (verb == "wait") {
      if (!need(2) || !Number(w[1], c.number) || c.number < 0) return fail("wait takes seconds, 0 or more");
      c.op = ScriptOp::Wait;
    } else if (verb == "frames") {
      if (!need(2) || !Number(w[1], c.number) || c.number < 0 || c.number != static_cast<long long>(c.number)) {
        return fail("frames takes a whole number, 0 or more");
      }
      c.op = ScriptOp::Frames;
    } else if (verb == "clock") {
      if (w.size() == 3 && w[1] == "set") {
        const auto when = LocalDateTime::Parse(w[2]);
        if (!when) return fail("clock set takes \"YYYY-MM-DD HH:MM:SS\"");
        c.op = ScriptOp::ClockSet;
        c.when = *when;
      } else if (w.size() == 2 && (w[1][0] == '+' || w[1][0] == '-') && Number(w[1].substr(w[1][0] == '+'), c.number)) {
        c.op = ScriptOp::ClockAdd;
      } else {
        return fail("clock takes set \"YYYY-MM-DD HH:MM:SS\" or +SECONDS");
      }
    } else if (verb == "seed") {
      if (!need(2) || !Number(w[1], c.number) || c.number < 0) return fail("seed takes a whole number");
      c.op = ScriptOp::Seed;
    } else if (verb == "dump") {
      if (!need(1)) return fail("dump takes nothing");
      c.op = ScriptOp::Dump;
    } else if (verb == "screenshot") {
      if (!need(2)) return fail("screenshot takes one file name");
      c.op = ScriptOp::Screenshot;
      c.text = w[1];
    } else if (verb == "quit") {
      if (!need(1)) return fail("quit takes nothing");
      c.op = ScriptOp::Quit;
    } else {
      return fail("unknown command '" + verb + "'");
    }
    result.commands.push_back(std::move(c));
  }
  return result;
}

}  // namespace engine
