/*
 * Turns script text into a list of checked commands. Each pass of the loop reads one bounded line,
 * splits it into words and lets the first word choose the branch that checks the rest and fills
 * one command. Key names, ranges and dates are settled here, while whether an object to tap exists
 * is left to the run. The first bad line ends the parse with an error and an empty list, so a
 * caller tests the error before using the commands.
 */
#include "engine/app/Script.h"

#include <charconv>
#include <cmath>

#include "engine/input/Key.h"

namespace engine {
namespace {

// Blanks part words, and a quote that opens a word keeps the blanks up to the next quote: tap
// "Play Again" gives two words. There is no escape for a quote, and one inside an unquoted word is
// an ordinary character. An empty pair of quotes gives an empty word.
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

// A finite decimal number within [low, high]; "nan", "inf" and 1e300 are not numbers a script means.
bool Number(const std::string& text, double& out, double low, double high) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty() && std::isfinite(out) && out >= low && out <= high;
}

// The same whole-text test as Number, so 12x fails. Being unsigned, from_chars also refuses a
// minus sign, and a value past 64 bits is an error rather than wrapped.
bool WholeNumber(const std::string& text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

enum class LineRead { Line, End, TooLong };

// Reads one line, but never more than the limit: a stream of zero bytes must not be read for ever.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  // Read from the buffer directly, which sets no stream state, hence the end flag set by hand
  // below.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return LineRead::End;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line with no newline still counts; the next call then finds nothing and reports the
      // end.
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    // Tested after the newline, so a line of exactly 4096 bytes passes and one byte more fails.
    if (line.size() == ScriptLimits::kLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

ScriptParse ParseScript(std::istream& in) {
  static const double kClockSpan =
      static_cast<double>(LocalDateTime::Latest().seconds - LocalDateTime::Earliest().seconds);
  ScriptParse result;
  std::string line;
  int lineNo = 0;
  for (LineRead read; (read = ReadLine(in, line)) != LineRead::End;) {
    ++lineNo;
    auto fail = [&](const std::string& why) {
      // Both may quote the line's own words: shown printable, so a script cannot drive the terminal.
      result.error = "line " + std::to_string(lineNo) + ": " +
                     PrintableLine(why, 2 * ScriptLimits::kEchoChars) + " (\"" + PrintableLine(line) + "\")";
      // Drops the commands of the good lines before this one, so half a script can never run.
      result.commands.clear();
      return result;
    };
    if (read == LineRead::TooLong) {
      return fail("longer than " + std::to_string(ScriptLimits::kLineBytes) + " bytes");
    }
    std::string error;
    std::vector<std::string> w = Words(line, error);
    if (!error.empty()) return fail(error);
    // Blank and comment lines are skipped but already counted, so the numbers in errors match the
    // file. A # opens a comment only at the start of the first word: quit # now is three words and
    // fails.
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
      const double far = ScriptLimits::kPointerPixels;
      if (!need(4) || !Number(w[1], x, -far, far) || !Number(w[2], y, -far, far) ||
          (w[3] != "down" && w[3] != "up")) {
        return fail("pointer takes X Y down|up, X and Y canvas pixels");
      }
      c.op = ScriptOp::Pointer;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      c.down = w[3] == "down";
    } else if (verb == "wait") {
      if (!need(2) || !Number(w[1], c.number, 0, ScriptLimits::kWaitSeconds)) {
        return fail("wait takes seconds, from 0 to " +
                    std::to_string(static_cast<long>(ScriptLimits::kWaitSeconds)));
      }
      c.op = ScriptOp::Wait;
    } else if (verb == "frames") {
      // 1e3 passes as 1000, while 2.5 fails the floor test.
      if (!need(2) || !Number(w[1], c.number, 0, ScriptLimits::kFrames) || c.number != std::floor(c.number)) {
        return fail("frames takes a whole number from 0 to " +
                    std::to_string(static_cast<long>(ScriptLimits::kFrames)));
      }
      c.op = ScriptOp::Frames;
    } else if (verb == "clock") {
      // The date and time must be quoted to make one word, giving three in all. For a shift the
      // sign is required: substr drops a plus, which from_chars refuses, and keeps a minus, so +90
      // is read as 90 and -90 as it stands.
      if (w.size() == 3 && w[1] == "set") {
        const auto when = LocalDateTime::Parse(w[2]);
        if (!when || when->seconds < LocalDateTime::Earliest().seconds ||
            when->seconds > LocalDateTime::Latest().seconds) {
          return fail("clock set takes \"YYYY-MM-DD HH:MM:SS\", from the year 1970 to 9999");
        }
        c.op = ScriptOp::ClockSet;
        c.when = *when;
      } else if (w.size() == 2 && (w[1][0] == '+' || w[1][0] == '-') &&
                 Number(w[1].substr(w[1][0] == '+'), c.number, -kClockSpan, kClockSpan)) {
        c.op = ScriptOp::ClockAdd;  // the clock itself stops at the ends of its range
      } else {
        return fail("clock takes set \"YYYY-MM-DD HH:MM:SS\" or +SECONDS");
      }
    } else if (verb == "seed") {
      if (!need(2) || !WholeNumber(w[1], c.seed)) return fail("seed takes a whole number, 0 or more");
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
