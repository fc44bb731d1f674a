/*
 * Sends each log line through one function, Write, with all settings and outputs kept in a single
 * LogState. An active Capture takes the line first; the verbosity test then stops quiet debug
 * lines before stderr, the file and the queue of recent lines. The file takes part only between
 * OpenFile and CloseFile, and its folder and size limit are remembered so that Write can rotate
 * and reopen it by itself.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>

#include "engine/platform/SettingsFile.h"

namespace engine {
namespace {

constexpr size_t kRecentLimit = 2000;
constexpr size_t kStampBytes = 24;  // "YYYY-MM-DD HH:MM:SS.mmm "

struct LogState {
  bool echo = true;
  bool verbose = false;
  std::ofstream file;
  std::filesystem::path dir;
  std::uintmax_t fileBytes = 0;
  std::uintmax_t rotateBytes = Log::kRotateBytes;
  std::deque<LogLine> recent;
  Log::Capture* capture = nullptr;
};

// Built on first use, so a line logged during static initialisation already finds it constructed.
LogState& State() {
  static LogState state;
  return state;
}

const char* Mark(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Debug:
      return "debug: ";
    case LogLevel::Info:
      break;
  }
  return "";
}

// Real local time, not the game's settable clock: the file tells when things really happened.
void WriteTimestamp(std::ofstream& file) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[40];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // strftime returns 19 for a four-digit year; the milliseconds overwrite its terminator and bring
  // the stamp to the 24 characters kStampBytes counts.
  std::snprintf(stamp + n, sizeof stamp - n, ".%03d ", static_cast<int>(millis));
  file << stamp;
}

// If EnsureOwnerOnly refuses the path, the file stays closed and Write goes on with its other
// outputs.
void OpenLogFile(LogState& s) {
  s.file.close();
  std::error_code ec;
  const auto path = s.dir / "splitshot.log";
  // Text from earlier runs counts too, because the file is opened for appending.
  s.fileBytes = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  // On failure file_size returns the largest uintmax_t, which would otherwise force a rotation.
  if (ec) s.fileBytes = 0;
  if (s.fileBytes > s.rotateBytes) {
    std::filesystem::rename(path, s.dir / "splitshot.log.1", ec);
    s.fileBytes = 0;
  }
  // The log names the player's files and folders: owner-only, and never written through a link.
  if (!SettingsFile::EnsureOwnerOnly(path)) return;
  s.file.open(path, std::ios::app);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.capture) s.capture->lines_.push_back({level, std::string(text)});
  if (level == LogLevel::Debug && !s.verbose) return;
  const char* mark = Mark(level);
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(text.size()), text.data());
  if (s.file.is_open()) {
    WriteTimestamp(s.file);
    s.file << mark << text << '\n';
    s.file.flush();
    // Counted here rather than asked of the file system: an error line of 10 characters adds 24 +
    // 7 + 10 + 1 = 42 bytes.
    s.fileBytes += kStampBytes + std::strlen(mark) + text.size() + 1;
    if (s.fileBytes > s.rotateBytes) OpenLogFile(s);  // a long verbose run must not fill the disk
  }
  s.recent.push_back({level, std::string(text)});
  if (s.recent.size() > kRecentLimit) s.recent.pop_front();
}

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
void Log::Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
bool Log::DebugWanted() {
  return State().verbose || State().capture;
}
void Log::SetVerbose(bool verbose) {
  State().verbose = verbose;
}
void Log::SetEchoToStderr(bool echo) {
  State().echo = echo;
}

void Log::OpenFile(const std::filesystem::path& dir, std::uintmax_t rotateBytes) {
  LogState& s = State();
  s.dir = dir;
  s.rotateBytes = rotateBytes;
  OpenLogFile(s);
}

void Log::CloseFile() {
  State().file.close();
}

std::vector<LogLine> Log::TakeRecent() {
  LogState& s = State();
  std::vector<LogLine> out(s.recent.begin(), s.recent.end());
  s.recent.clear();
  return out;
}

// Captures nest like a stack: only the newest receives lines, and its destructor hands back to the
// one before, so they must be destroyed in reverse order.
Log::Capture::Capture() : previous_(State().capture) {
  State().capture = this;
}
Log::Capture::~Capture() {
  State().capture = previous_;
}

bool Log::Capture::Contains(std::string_view text, LogLevel level) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text == text) return true;
  }
  return false;
}

}  // namespace engine
