#pragma once
// Child processes for process-level tests: start a program with its output captured, wait
// with a deadline, and run the X tools (xdotool) against its window.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vxl::test {

class ChildProcess {
 public:
  // Starts `program` in `workDir` with extra environment variables; standard error and
  // output go to files inside workDir.
  ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workDir,
               const std::map<std::string, std::string>& env = {});
  ~ChildProcess();  // kills the child if it is still running

  // The exit code (0..255), or nothing when the child did not end in time (it is then killed).
  std::optional<int> wait(std::chrono::milliseconds timeout);
  bool running();
  pid_t pid() const { return pid_; }
  std::string errorOutput() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path errPath_;
};

// Runs a shell command, returns its standard output (trailing newline removed).
std::string Shell(const std::string& command);

// Waits until the visible main window of `pid` exists (not its nameless splash); returns its X
// id, or "" after the timeout.
// `display` (":N") names another X server than $DISPLAY.
std::string WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout, const std::string& display = "");

// A private X server (Xvfb) for a test that does things to the server itself; ended with
// the object, or earlier by kill().
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }  // ":N", empty when it did not start
  void kill();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The lines of `text` containing any of `needles`, in order.
std::vector<std::string> LinesMatching(const std::string& text, const std::vector<std::string>& needles);

}  // namespace vxl::test
