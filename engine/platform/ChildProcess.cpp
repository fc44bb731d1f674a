/*
 * Runs a program with its standard output on a pipe and gathers that output. Start spawns it and
 * keeps the non-blocking read end; Poll drains the pipe and asks whether the process has ended;
 * Wait does the same but sleeps in waitpid. Once an exit code is set the pid must not be waited on
 * or killed again, as the system may reuse it.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {
namespace {
// What a check prints is one number; more than this is not something we asked for.
constexpr std::size_t kMaxOutput = 64 * 1024;
}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The database, the audio device and the like stay ours.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    error = std::strerror(rc);
    return nullptr;
  }
  fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  child->pid_ = pid;
  child->out_ = pipeFds[0];
  return child;
}

void ChildProcess::Drain() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got > 0) {
      // The limit is tested before a chunk is added, so the text can reach 65535 + 4096 = 69631
      // bytes. Later chunks are read and dropped, so a talkative child does not block on a full
      // pipe.
      if (output_.size() < kMaxOutput) output_.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return;  // nothing more for now, or its end
  }
}

bool ChildProcess::Poll() {
  if (exitCode_) return true;
  Drain();
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done != pid_) return false;
  // Picks up what was written between the first drain and the exit.
  Drain();
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(out_);
  out_ = -1;
  return true;
}

void ChildProcess::Wait() {
  while (!Poll()) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    if (done == pid_) {
      Drain();
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      close(out_);
      out_ = -1;
      return;
    }
    if (done < 0 && errno != EINTR) {
      // No status can be had, for instance when the child was already reaped elsewhere; -1 ends
      // the wait, and the destructor closes the pipe.
      exitCode_ = -1;
      return;
    }
  }
}

ChildProcess::~ChildProcess() {
  if (!exitCode_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie; a signal only restarts the
    // wait.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (out_ >= 0) close(out_);
}

}  // namespace engine
