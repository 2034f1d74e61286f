/*
 * Starts and supervises other processes for tests. ChildProcess forks and execs a program with its
 * standard output and error sent to files in its work folder, polls for its exit with waitpid, and
 * kills it on timeout or destruction. Shell and WaitForWindowOf run shell commands such as xdotool
 * and poll their output until a visible, named window of a process appears. XServer launches a
 * private Xvfb and learns its display number through a pipe handed over with -displayfd.
 * LinesMatching filters text by substrings.
 */
#include "support/Process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace vxl::test {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workDir,
                           const std::map<std::string, std::string>& env) {
  errPath_ = workDir / "stderr.txt";
  pid_ = fork();
  // In the child, a failed chdir or exec ends it with exit code 127, which wait() then returns, so
  // the forked copy never goes on to run the test's own code.
  if (pid_ == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(127);
    const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open((workDir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    dup2(out, 1);
    // Overwrites inherited variables of the same name; execl passes this environment on to the
    // program.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::running() {
  // status_ holds the exit once the child is reaped, since a pid can be waited for only once.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // Example: a child killed by SIGKILL (9) gives 137, as a shell would report it.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      // The pid stays: a -1 here once turned a test's later kill(pid()) into a signal to
      // every process of the user.
      status_ = 128 + SIGKILL;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

std::string ChildProcess::errorOutput() const {
  std::ifstream file(errPath_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string WaitForWindowOf(pid_t pid, std::chrono::milliseconds timeout, const std::string& display) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string prefix = display.empty() ? "" : "DISPLAY=" + display + " ";
  while (std::chrono::steady_clock::now() < deadline) {
    // The start-up splash has no name: the program's window is the named one.
    std::istringstream ids(Shell(prefix + "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && !Shell(prefix + "xdotool getwindowname " + id + " 2>/dev/null").empty()) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

XServer::XServer() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(pipeFds[1]);
    // -noreset: by default the server resets when its last client leaves, and the program
    // connecting during that reset (SDL probes the display once, then opens it again; the
    // test's window search comes and goes too) finds no server at all.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  // The server writes its display number once it accepts connections.
  char number[16] = {};
  std::size_t got = 0;
  // Reads until a newline or 15 bytes, so a zero always ends the buffer for strlen. Example:
  // "99\n" becomes the display ":99".
  while (got < sizeof number - 1) {
    const ssize_t n = read(pipeFds[0], number + got, sizeof number - 1 - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (number[got - 1] == '\n') break;
  }
  close(pipeFds[0]);
  // If Xvfb cannot be run, the child exits without writing, read returns 0, and display_ stays
  // empty.
  if (got > 0 && number[0] >= '0' && number[0] <= '9') display_ = ":" + std::string(number, std::strlen(number) - 1);
}

XServer::~XServer() { kill(); }

void XServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // Reset so that a second kill, or the destructor after an explicit kill, does nothing.
  pid_ = -1;
}

std::vector<std::string> LinesMatching(const std::string& text, const std::vector<std::string>& needles) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    for (const std::string& needle : needles)
      if (line.find(needle) != std::string::npos) {
        lines.push_back(line);
        // Stops at the first needle that matches, so a line matching several needles is added
        // once.
        break;
      }
  return lines;
}

}  // namespace vxl::test
