#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Script.h"
#include "engine/app/ScriptRunner.h"
#include "engine/input/Key.h"

using engine::ScriptOp;

namespace {
engine::ScriptParse Parse(const std::string& text) {
  std::istringstream in(text);
  return engine::ParseScript(in);
}
}  // namespace

TEST(ScriptTest, ParsesEveryCommand) {
  const auto p = Parse(
      "tap playbutton\npress Space\nhold Left\nrelease Left\npointer 960 540 down\nwait 1.5\nframes 3\n"
      "clock set \"2026-12-23 10:00:00\"\nclock +3600\nseed 9\n# a comment\n\ndump\nscreenshot a.png\nquit\n");
  ASSERT_EQ(p.error, "");
  const ScriptOp ops[] = {ScriptOp::Tap,   ScriptOp::Press,    ScriptOp::Hold,     ScriptOp::Release,
                          ScriptOp::Pointer, ScriptOp::Wait,   ScriptOp::Frames,   ScriptOp::ClockSet,
                          ScriptOp::ClockAdd, ScriptOp::Seed,  ScriptOp::Dump,     ScriptOp::Screenshot,
                          ScriptOp::Quit};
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
  const std::vector<std::string> bad = {"jump",           "tap",          "press Enter",         "pointer 1 2",
                                        "pointer a b up", "wait -1",      "wait soon",           "frames 1.5",
                                        "clock set \"2026-02-30 00:00:00\"", "clock later", "dump now", "screenshot",
                                        "tap \"unclosed"};
  for (const std::string& line : bad) {
    const auto p = Parse("dump\n" + line + "\n");
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line << " -> " << p.error;
    EXPECT_TRUE(p.commands.empty()) << line;
  }
}

TEST(ScriptTest, RunnerSpendsFramesAsTheCommandsSay) {
  const auto p = Parse("press Space\nwait 0.5\ndump\nframes 2\n");
  std::vector<std::string> events;
  engine::ScriptHooks hooks;
  hooks.key = [&](int k, bool down) { events.push_back(std::to_string(k) + (down ? "v" : "^")); };
  hooks.dump = [&] { return std::string("{}"); };
  std::ostringstream out;
  engine::ScriptRunner runner(p.commands, hooks, out);
  int frames = 0;
  while (runner.BeforeFrame(1.0 / 60)) ++frames;
  EXPECT_EQ(frames, 2 + 30 + 2) << "press: two frames; wait 0.5: 30 frames; frames 2";
  EXPECT_EQ(out.str(), "{}\n");
  EXPECT_EQ(events, (std::vector<std::string>{"0v", "0^"}));
  EXPECT_TRUE(runner.error().empty());
}

TEST(ScriptTest, TappingSomethingMissingFailsTheRun) {
  const auto p = Parse("tap NoSuchButton\n");
  engine::ScriptHooks hooks;
  std::ostringstream out;
  engine::ScriptRunner runner(p.commands, hooks, out);
  EXPECT_FALSE(runner.BeforeFrame(1.0 / 60));
  EXPECT_NE(runner.error().find("NoSuchButton"), std::string::npos);
}
