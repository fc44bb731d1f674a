/*
 * Checks the script parser, the runner that carries out its commands frame by frame, and the
 * limits of the clock that scripts can set. Text goes through ParseScript, which gives either a
 * command list or an error naming the line; the runner tests pass that list to a ScriptRunner with
 * hooks standing in for the engine. The clock is shared by the whole process, so the test that
 * changes it puts the system clock back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/input/Key.h"

using engine::ScriptLimits;
using engine::ScriptOp;

namespace {
engine::ScriptParse Parse(const std::string& text) {
  std::istringstream in(text);
  return engine::ParseScript(in);
}
}  // namespace

TEST(ScriptTest, ParsesEveryCommand) {
  // Fifteen lines give thirteen commands: the comment and the blank line add none.
  const auto p = Parse(
      "tap playbutton\npress Space\nhold Left\nrelease Left\npointer 960 540 down\nwait 1.5\nframes 3\n"
      "clock set \"2026-12-23 10:00:00\"\nclock +3600\nseed 9\n# a comment\n\ndump\nscreenshot "
      "a.png\nquit\n");
  ASSERT_EQ(p.error, "");
  const ScriptOp ops[] = {ScriptOp::Tap,      ScriptOp::Press, ScriptOp::Hold,   ScriptOp::Release,
                          ScriptOp::Pointer,  ScriptOp::Wait,  ScriptOp::Frames, ScriptOp::ClockSet,
                          ScriptOp::ClockAdd, ScriptOp::Seed,  ScriptOp::Dump,   ScriptOp::Screenshot,
                          ScriptOp::Quit};
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(p.commands.size(), std::size(ops));
  for (size_t i = 0; i < std::size(ops); ++i) EXPECT_EQ(p.commands[i].op, ops[i]) << i;
  EXPECT_EQ(p.commands[0].text, "playbutton");
  EXPECT_EQ(p.commands[1].key, static_cast<int>(engine::Key::Space));
  EXPECT_FLOAT_EQ(p.commands[4].point.x, 960);
  EXPECT_TRUE(p.commands[4].down);
  EXPECT_EQ(p.commands[7].when.ToString(), "2026-12-23 10:00:00");
  EXPECT_DOUBLE_EQ(p.commands[8].number, 3600);
}

TEST(ScriptTest, ABadLineIsReportedWithItsNumberAndNothingIsKept) {
  // Several values sit one step past a limit: 10000001 frames, 86401 seconds, and the seed
  // 18446744073709551616, which is 2^64. February 30 has the right form but is no real date.
  const std::vector<std::string> bad = {
      "jump", "tap", "press Enter", "pointer 1 2", "pointer a b up", "wait -1", "wait soon", "frames 1.5",
      "clock set \"2026-02-30 00:00:00\"", "clock later", "dump now", "screenshot", "tap \"unclosed",
      // numbers out of range, or not numbers at all
      "frames nan", "frames 1e300", "frames inf", "frames 10000001", "frames -0.5", "wait inf", "wait nan",
      "wait 1e300", "wait 86401", "seed inf", "seed -1", "seed 1.5", "seed 18446744073709551616",
      "clock +inf", "clock -inf", "clock +nan", "clock +1e300", "clock set \"1969-12-31 23:59:59\"",
      "clock set \"0000-01-01 00:00:00\"", "pointer nan 10 down", "pointer 10 inf up", "pointer 1e9 10 down"};
  for (const std::string& line : bad) {
    // The good line in front shows that the number is counted and that commands already parsed are
    // dropped too.
    const auto p = Parse("dump\n" + line + "\n");
    // rfind from position 0 matches only at the start of the text.
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line << " -> " << p.error;
    EXPECT_TRUE(p.commands.empty()) << line;
  }
}

TEST(ScriptTest, RunnerSpendsFramesAsTheCommandsSay) {
  const auto p = Parse("press Space\nwait 0.5\ndump\nframes 2\n");
  std::vector<std::string> events;
  engine::ScriptHooks hooks;
  // Records each key change as the key's number followed by v for down or ^ for up.
  hooks.key = [&](int k, bool down) { events.push_back(std::to_string(k) + (down ? "v" : "^")); };
  hooks.dump = [&] { return std::string("{}"); };
  std::ostringstream out;
  engine::ScriptRunner runner(p.commands, hooks, out);
  int frames = 0;
  while (runner.BeforeFrame(1.0 / 60)) ++frames;
  // The dump spends no frame, so the sum is 34.
  EXPECT_EQ(frames, 2 + 30 + 2) << "press: two frames; wait 0.5: 30 frames; frames 2";
  EXPECT_EQ(out.str(), "{}\n");
  EXPECT_EQ(events, (std::vector<std::string>{"0v", "0^"}));
  EXPECT_TRUE(runner.error().empty());
}

TEST(ScriptTest, TappingSomethingMissingFailsTheRun) {
  const auto p = Parse("tap NoSuchButton\n");
  // With no hooks set, nothing can be tapped. BeforeFrame returns false both at the normal end and
  // on failure; error() tells them apart.
  engine::ScriptHooks hooks;
  std::ostringstream out;
  engine::ScriptRunner runner(p.commands, hooks, out);
  EXPECT_FALSE(runner.BeforeFrame(1.0 / 60));
  EXPECT_NE(runner.error().find("NoSuchButton"), std::string::npos);
}

TEST(ScriptTest, NumbersAtTheEndsOfTheirRangesAreGood) {
  const auto p = Parse(
      "frames 10000000\nwait 86400\nseed 18446744073709551615\nclock set \"1970-01-01 00:00:00\"\n"
      "clock set \"9999-12-31 23:59:59\"\nclock -100\npointer -5 2000 up\n");
  ASSERT_EQ(p.error, "");
  // 2^64 - 1 has no exact double, so going through a floating-point number would change it.
  EXPECT_EQ(p.commands[2].seed, 18446744073709551615u) << "a seed is read as the whole number it is";
  EXPECT_DOUBLE_EQ(p.commands[5].number, -100);
}

TEST(ScriptTest, ALineLongerThanTheLimitIsBadAndReadingStopsThere) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a long command", "dump\ntap " + std::string(ScriptLimits::kLineBytes, 'x') + "\ndump\n"},
      {"zero bytes with no end of line", "dump\n" + std::string(ScriptLimits::kLineBytes * 4, '\0')},
  };
  for (const Case& c : cases) {
    // Uses a stream of its own, because the position after parsing is checked below.
    std::istringstream in(c.text);
    const auto p = engine::ParseScript(in);
    EXPECT_EQ(p.error.rfind("line 2: longer than 4096 bytes", 0), 0u)
        << c.name << ": " << p.error.substr(0, 80);
    EXPECT_LT(p.error.size(), 200u) << c.name;
    // 5 bytes for "dump\n", 4096 for the limit and one more to notice the excess: at most 4102. On
    // a failed stream tellg gives -1, which the cast turns into a huge number, so that fails as
    // well.
    EXPECT_LE(static_cast<std::size_t>(in.tellg()), 5 + ScriptLimits::kLineBytes + 1)
        << c.name << ": read no further";
  }
  // "tap " takes 4 bytes and the letters 4092, exactly 4096 together.
  EXPECT_EQ(Parse("tap " + std::string(ScriptLimits::kLineBytes - 4, 'x') + "\n").error, "")
      << "the limit itself is fine";
}

TEST(ScriptTest, ABadLineIsEchoedPrintableAndShort) {
  struct Case {
    std::string line;
    std::string echoed;
  };
  // The echo is cut at 80 shown characters: "jump " plus 75 letters, or 20 control bytes at four
  // characters each. The string with a zero byte needs its length given, or it would end at "nul".
  const Case cases[] = {
      {"jump \x1b[31mred\x07", "jump \\x1b[31mred\\x07"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"caf\xc3\xa9 \t\r", "caf\\xc3\\xa9 \\x09\\x0d"},
      {"jump " + std::string(500, 'y'), "jump " + std::string(75, 'y') + "..."},
      {std::string(300, '\x01'),
       [] {
         std::string twenty;
         for (int i = 0; i < 20; ++i) twenty += "\\x01";
         return twenty + "...";  // cut by what is shown, not by what was read
       }()},
  };
  for (const Case& c : cases) {
    const auto p = Parse(c.line + "\n");
    EXPECT_NE(p.error.find("(\"" + c.echoed + "\")"), std::string::npos) << p.error;
    // The whole message must be printable ASCII, not just the echoed part.
    for (const char ch : p.error)
      EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "byte " << int(ch) << " in " << p.error;
  }
}

TEST(ScriptTest, TheClockStaysWithinItsYears) {
  using engine::Clock;
  using engine::LocalDateTime;
  Clock::Set(LocalDateTime::FromFields(9999, 12, 31, 23, 0, 0));
  // About 31,700 years, far past the end, so the clock stops at its last second; Tick is held
  // there too.
  Clock::Advance(1e12);
  EXPECT_EQ(Clock::Now().ToString(), "9999-12-31 23:59:59");
  Clock::Tick(10);
  EXPECT_EQ(Clock::Now().ToString(), "9999-12-31 23:59:59");
  Clock::Advance(-1e15);
  EXPECT_EQ(Clock::Now().ToString(), "1970-01-01 00:00:00");
  // Infinity and NaN are ignored: infinity doesn't push the clock to its upper end.
  Clock::Advance(std::numeric_limits<double>::infinity());
  Clock::Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(Clock::Now().ToString(), "1970-01-01 00:00:00");
  Clock::Set(LocalDateTime{-86400});
  EXPECT_EQ(Clock::Now().ToString(), "1970-01-01 00:00:00");
  // Without this, later tests in the process would run on the changed clock.
  Clock::UseSystemClock();
}
