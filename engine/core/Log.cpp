#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>

namespace engine {
namespace {

constexpr size_t kRecentLimit = 2000;
constexpr std::uintmax_t kRotateBytes = 4u << 20;

struct LogState {
  bool echo = true;
  std::ofstream file;
  std::deque<LogLine> recent;
  Log::Capture* capture = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const char* mark = level == LogLevel::Error ? "error: " : "";
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(text.size()), text.data());
  if (s.file.is_open()) {
    s.file << mark << text << '\n';
    s.file.flush();
  }
  s.recent.push_back({level, std::string(text)});
  if (s.recent.size() > kRecentLimit) s.recent.pop_front();
  if (s.capture) s.capture->lines_.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::OpenFile(const std::filesystem::path& dir) {
  LogState& s = State();
  s.file.close();
  std::error_code ec;
  const auto path = dir / "splitshot.log";
  if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > kRotateBytes) {
    std::filesystem::rename(path, dir / "splitshot.log.1", ec);
  }
  s.file.open(path, std::ios::app);
}

void Log::CloseFile() { State().file.close(); }

std::vector<LogLine> Log::TakeRecent() {
  LogState& s = State();
  std::vector<LogLine> out(s.recent.begin(), s.recent.end());
  s.recent.clear();
  return out;
}

Log::Capture::Capture() : previous_(State().capture) { State().capture = this; }
Log::Capture::~Capture() { State().capture = previous_; }

bool Log::Capture::Contains(std::string_view text, LogLevel level) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text == text) return true;
  }
  return false;
}

}  // namespace engine
