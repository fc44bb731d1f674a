/*
 * Checks ParseOptions, which turns a list of argument strings into an options value and an error
 * text, where an empty error means the line was accepted. The tests go from lines that must be
 * accepted, through lines that must be refused, to how a refused option is quoted in the message.
 * Nothing here starts the engine or opens a file.
 */
#include <gtest/gtest.h>

#include "engine/app/Options.h"

using engine::ParseOptions;

TEST(OptionsTest, AcceptsEveryListedOption) {
  const auto r = ParseOptions({"--headless", "--script", "-", "--data-dir", "/tmp/d", "--seed", "7",
                               "--level", "30", "--fullscreen", "--autoplay", "--verbose"});
  // Must stop here on an error, since optional values are dereferenced below.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.script, "-");
  EXPECT_EQ(*r.options.dataDir, "/tmp/d");
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_EQ(r.options.level, 30);
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_TRUE(r.options.verbose);
  EXPECT_FALSE(ParseOptions({}).options.verbose);
  EXPECT_TRUE(ParseOptions({"--duel"}).options.duel);
  // A replay may be combined with a script; the same pair with --headless added is refused in the
  // next test.
  EXPECT_EQ(ParseOptions({"--replay", "a.ssr", "--script", "s.txt"}).options.replay, "a.ssr");
  const auto verify = ParseOptions({"--verify", "b.ssr"});
  EXPECT_EQ(verify.options.verify, "b.ssr");
  EXPECT_TRUE(verify.options.headless) << "a check never opens a window";
  EXPECT_TRUE(ParseOptions({"--windowed"}).options.windowed);
  EXPECT_TRUE(ParseOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseOptions({"--version"}).options.version);
}

TEST(OptionsTest, RejectsBadCommandLines) {
  // Covers values just outside 1 to 30, trailing characters as in "4x", missing values, and
  // options that exclude each other.
  const std::vector<std::vector<std::string>> bad = {
      {"--level", "31"},
      {"--level", "0"},
      {"--level", "x"},
      {"--level"},
      {"--nope"},
      {"--seed", "-1"},
      {"--script"},
      {"--data-dir"},
      {"--level", "3", "--duel"},
      {"--level", "4x"},
      // an empty value, or the next option where the value should be
      {"--data-dir", ""},
      {"--data-dir", "--headless"},
      {"--script", ""},
      {"--script", "--headless"},
      {"--level", "--duel"},
      {"--seed", ""},
      {"--fullscreen", "--windowed"},
      {"--replay"},
      {"--verify", "--headless"},
      {"--replay", "a.ssr", "--verify", "a.ssr"},
      {"--replay", "a.ssr", "--level", "2"},
      {"--verify", "a.ssr", "--duel"},
      {"--replay", "a.ssr", "--autoplay"},
      {"--verify", "a.ssr", "--script", "s.txt"},
      {"--replay", "a.ssr", "--headless", "--script", "s.txt"}};
  for (const auto& args : bad) {
    EXPECT_NE(ParseOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

TEST(OptionsTest, AnOptionShownBackInAMessageIsPrintableAndShort) {
  // The escape and bell bytes must come back as text such as \x1b, and the 300 letters must be cut
  // to keep the message under 120 bytes.
  const auto r = ParseOptions({"--\x1b]0;title\x07" + std::string(300, 'z')});
  EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("unknown option '--\\x1b]0;title\\x07zz"), std::string::npos) << r.error;
  EXPECT_LT(r.error.size(), 120u);
}
