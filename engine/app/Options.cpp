/*
 * Turns the command line into an Options value in two passes. The first walks the words from left
 * to right and returns at the first one it cannot use. The second looks at the finished set for
 * options that exclude each other, so their order on the command line does not matter. Callers
 * must test the error text first, since the options may be only partly filled when it is set.
 */
#include "engine/app/Options.h"

#include <charconv>

#include "engine/app/PrintableText.h"

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so p must have reached the end:
  // "12x" leaves p on the x and is refused. Leading spaces, a plus sign and numbers too large for
  // T fail as well.
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

std::string UsageText() {
  return "Usage: splitshot [options]\n"
         "  --level N          start level N (1 to 30) at its start screen\n"
         "  --duel             start a duel\n"
         "  --fullscreen       open the window full screen (F11 or Alt+Enter toggles)\n"
         "  --windowed         open a window even if the game was left full screen\n"
         "  --headless         run without a window or sound, at 1/60 s per frame, as fast as possible\n"
         "  --script FILE|-    play an automation script (one command a line; - reads standard input)\n"
         "  --autoplay         let the built-in bot play\n"
         "  --data-dir DIR     keep saved progress and logs in DIR\n"
         "  --seed N           fix the random draw\n"
         "  --replay FILE      play a recorded run (Space pauses, 1, 2 and 4 set the speed, Escape leaves);\n"
         "                     with --headless, check that it plays as recorded\n"
         "  --verify FILE      re-play a recording headless, print its points; exit 0 when it reproduces\n"
         "  --verbose          also log the game's debug lines (stderr and the log file)\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "Script commands: tap NAME | press KEY | hold KEY | release KEY | pointer X Y down|up |\n"
         "  wait SECONDS | frames N | clock set \"YYYY-MM-DD HH:MM:SS\" | clock +SECONDS | seed N |\n"
         "  dump | screenshot FILE | quit\n";
}

// Expects the arguments without the program name, which would be refused as an unknown option.
// Given twice, an option that takes a value keeps the last one. --help does not stop the walk, so
// a bad word after it is still an error.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A value that is empty or is the next option is missing: `--data-dir --headless` must not
    // take "--headless" for a folder, nor `--data-dir ""` fall back to the real data folder.
    auto value = [&](const char* what) -> const std::string* {
      // Only a double dash marks the next option, so the lone "-" of --script gets through, and so
      // does "-5", which the number checks then refuse.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
        r.error = a + " needs " + what;
        return nullptr;
      }
      // Moves the loop past the value too, so it is not read again as an option.
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--duel") {
      o.duel = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--level") {
      const std::string* v = value("a level number");
      if (!v) return r;
      // 0 must be refused here because Options uses it for "no level asked for".
      if (!ParseNumber(*v, o.level) || o.level < 1 || o.level > 30) {
        r.error = "--level takes a level number from 1 to 30, not '" + PrintableLine(*v) + "'";
        return r;
      }
    } else if (a == "--script") {
      const std::string* v = value("a file name or -");
      if (!v) return r;
      o.script = *v;
    } else if (a == "--replay" || a == "--verify") {
      const std::string* v = value("a replay file");
      if (!v) return r;
      (a == "--replay" ? o.replay : o.verify) = *v;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return r;
      o.dataDir = *v;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return r;
      // Parsed into a local so that o.seed is set only by a good number; 0 is a valid seed,
      // distinct from none given.
      std::uint64_t seed = 0;
      if (!ParseNumber(*v, seed)) {
        r.error = "--seed takes a whole number, not '" + PrintableLine(*v) + "'";
        return r;
      }
      o.seed = seed;
    } else {
      r.error = "unknown option '" + PrintableLine(a) + "'";
      return r;
    }
  }
  // These checks do not return, so the last one that fails supplies the message: --replay,
  // --verify and --level together report the clash with --level.
  if (o.duel && o.level) r.error = "--level and --duel cannot be used together";
  if (o.replay && o.verify) r.error = "--replay and --verify cannot be used together";
  if ((o.replay || o.verify) && (o.level || o.duel || o.autoplay)) {
    r.error = std::string(o.replay ? "--replay" : "--verify") +
              " plays what was recorded: it cannot be used with --level, --duel or --autoplay";
  }
  // A replay in a window may still have a script.
  if (o.script && (o.verify || (o.replay && o.headless))) {
    r.error =
        "a script drives a replay's window only: --script cannot be used with --verify or a headless "
        "--replay";
  }
  if (o.verify) o.headless = true;
  if (o.fullscreen && o.windowed) r.error = "--fullscreen and --windowed cannot be used together";
  return r;
}

}  // namespace engine
