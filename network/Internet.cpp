/*
 * Gives the public Internet functions, which pass downloads to the engine's internet component, or
 * return an already failed task when the engine is not running. CInternet wraps a Downloader, logs
 * downloads refused at once, and on each update joins finished download threads and reaps browser
 * processes. Browsers are started with posix_spawnp, and their pids are kept in a mutex-guarded
 * list until waitpid reports them.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <vector>

#include "core/VoxilEngine.hpp"
#include "network/InternetComponent.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Internet.hpp"
#include "vxl/Log.hpp"

// Passed to posix_spawnp so the browser inherits the game's environment.
extern char** environ;

namespace vxl {
namespace {

std::mutex gBrowsersMutex;
std::vector<pid_t> gBrowsers;  // launched, not yet reaped

DownloadTask Start(const String& url, const String& path, bool placeholder) {
  IVoxilInternet* internet = VoxilEngine::GetInternet();
  if (!internet) {
    LogOnce(LogLevel::Warning, "Internet: the engine is not running; nothing is downloaded.");
    auto state = std::make_shared<DownloadState>();
    state->target = StringToUtf8(path);
    state->fail("the engine is not running");
    return DownloadTask(state);
  }
  return internet->download(StringToUtf8(url), std::filesystem::path(StringToUtf8(path)), placeholder);
}

}  // namespace

void CInternet::update() {
  m_downloader.joinFinished();
  ReapBrowsers();
}

// Only refusals that are known at start are logged here; later failures are reported through the
// task.
DownloadTask CInternet::download(const std::string& url, const std::filesystem::path& target, bool placeholderTarget) {
  DownloadTask task = m_downloader.start(url, target, placeholderTarget);
  if (task.isDone() && !task.succeeded())
    Log(LogLevel::Warning, u"Internet: " + task.error() + u": " + Utf8ToString(url));
  return task;
}

std::unique_ptr<IVoxilInternet> CreateInternet() { return std::make_unique<CInternet>(); }

bool LaunchBrowser(const std::string& url) {
  ReapBrowsers();
  if (!IsWebUrl(url)) return false;
  // The URL is one argument of the program itself: no shell sees it, so nothing in it is run.
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program and returns nonzero when it cannot start it.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  std::lock_guard lock(gBrowsersMutex);
  gBrowsers.push_back(pid);
  return true;
}

void ReapBrowsers() {
  std::lock_guard lock(gBrowsersMutex);
  // With WNOHANG, waitpid returns 0 while the child still runs. A reaped pid, or an error, drops
  // the entry.
  std::erase_if(gBrowsers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

namespace Internet {

DownloadTask Download(const String& url, const String& path) { return Start(url, path, false); }

// The temp path is passed as a placeholder, so a failed download removes it.
DownloadTask DownloadToTemp(const String& url) {
  if (!IsWebUrl(StringToUtf8(url))) return Start(url, u"", false);  // refused, nothing made
  const String path = FileSystem::TempFilePath();
  // An empty path makes the download fail with "the target has no file name" instead of writing
  // anywhere.
  if (path.empty()) return Start(url, u"", false);
  return Start(url, path, true);
}

bool LaunchWebBrowser(const String& url) {
  const bool launched = LaunchBrowser(StringToUtf8(url));
  if (!launched) Log(LogLevel::Warning, u"Internet: the browser was not opened for " + url);
  return launched;
}

}  // namespace Internet
}  // namespace vxl
