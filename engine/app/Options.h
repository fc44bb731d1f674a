#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool windowed = false;  // overrides a remembered fullscreen
  bool autoplay = false;
  bool verbose = false;  // debug lines on stderr and in the log file
  bool duel = false;
  int level = 0;                      // 0: none asked for
  std::optional<std::string> script;  // a path, or "-" for standard input
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> replay;  // a recording to play, into a throw-away store
  std::optional<std::string> verify;  // a recording to re-simulate headless; prints the points
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line is good
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace engine
