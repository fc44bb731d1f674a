#pragma once
// A helper program of ours run to its end while the game goes on (the replay check): no shell, the
// arguments passed as they are, its standard output collected, and polled once a frame instead of
// waited for. Destroying a running one stops it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ChildProcess {
 public:
  // Starts ARGV[0] (a path; not looked up) with ARGV; null with the reason when it cannot.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, std::string& error);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what it wrote so far and whether it has ended; true once it has.
  bool Poll();
  // Blocks until it has ended.
  void Wait();
  // Its exit code once ended (-1 when a signal ended it); nullopt while it runs.
  std::optional<int> exitCode() const { return exitCode_; }
  const std::string& output() const { return output_; }

 private:
  ChildProcess() = default;
  void Drain();

  int pid_ = -1;
  int out_ = -1;
  std::optional<int> exitCode_;
  std::string output_;
};

}  // namespace engine
