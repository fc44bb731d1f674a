#pragma once
// The game's log: lines on stderr, in a rotating file of the data folder (each with its time),
// and in memory for the automation script's `dump` and for tests.
// Debug lines (per-frame and per-button diagnostics) reach stderr, the file and `dump` only when
// verbose; a Capture records every line, debug ones included.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Debug };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Debug(std::string_view text);

  // True when a debug line would be kept anywhere; lets a caller skip building one.
  static bool DebugWanted();

  static void SetVerbose(bool verbose);
  static void SetEchoToStderr(bool echo);
  // Starts writing to DIR/splitshot.log. Once the file passes `rotateBytes` (at the start or while
  // writing) it is kept as splitshot.log.1, replacing the one before, and a new file begins.
  static constexpr std::uintmax_t kRotateBytes = 4u << 20;
  static void OpenFile(const std::filesystem::path& dir, std::uintmax_t rotateBytes = kRotateBytes);
  static void CloseFile();

  // Lines written since the previous call (the script's `dump`). Bounded: old lines drop off.
  static std::vector<LogLine> TakeRecent();

  // Records every line written while it lives, whatever the verbosity; for tests.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
    bool ContainsError(std::string_view text) const { return Contains(text, LogLevel::Error); }
    bool ContainsDebug(std::string_view text) const { return Contains(text, LogLevel::Debug); }
    void Clear() { lines_.clear(); }

   private:
    friend class Log;
    std::vector<LogLine> lines_;
    Capture* previous_;
  };

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
