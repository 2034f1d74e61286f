#pragma once
// Downloads on libcurl, each on a thread of its own, and the limits they run under.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "vxl/Internet.hpp"

namespace vxl {

struct DownloadLimits {
  std::int64_t maxBytes = std::int64_t{256} << 20;  // the body, after decompression
  long maxRedirects = 10;
  long stallSeconds = 30;    // fails when less than one byte a second arrives for this long
  long connectSeconds = 30;
};

enum class DownloadPhase : int { Running, Succeeded, Failed };

// Shared by the download's thread and every DownloadTask copy.
struct DownloadState {
  std::atomic<DownloadPhase> phase{DownloadPhase::Running};
  std::atomic<std::int64_t> received{0};
  std::atomic<std::int64_t> total{-1};  // -1 while unknown
  std::atomic<bool> cancelled{false};
  std::filesystem::path target;
  bool removeTargetOnFailure = false;  // a placeholder made for it, not the caller's file
  mutable std::mutex mutex;  // guards the two below
  std::string error;         // UTF-8
  void* multi = nullptr;     // the transfer's curl multi handle while it runs, for cancel()'s wake-up

  void fail(std::string why);
};

// An http:// or https:// URL (either case) without spaces or control characters.
bool IsWebUrl(std::string_view url);

class Downloader {
 public:
  explicit Downloader(DownloadLimits limits = {});
  ~Downloader();  // cancels what still runs and waits for it
  Downloader(const Downloader&) = delete;
  Downloader& operator=(const Downloader&) = delete;

  // Starts downloading `url` into `target`. A URL of another scheme, or a target that cannot be
  // written, gives a task that has failed already.
  DownloadTask start(const std::string& url, const std::filesystem::path& target, bool placeholderTarget = false);
  void joinFinished();

 private:
  struct Job {
    std::shared_ptr<DownloadState> state;
    std::thread thread;
  };
  DownloadLimits m_limits;
  std::mutex m_mutex;
  std::vector<Job> m_jobs;
};

// Starts the desktop's browser on `url` (xdg-open, no shell); false for a URL that is not
// IsWebUrl() or when it could not be started. Browsers that have returned are reaped by
// ReapBrowsers(), and by the next launch.
bool LaunchBrowser(const std::string& url);
void ReapBrowsers();

}  // namespace vxl
