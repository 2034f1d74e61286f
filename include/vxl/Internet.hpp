#pragma once
// Downloads over HTTP and HTTPS, off the game's thread, and web pages opened in the browser.
#include <cstdint>
#include <memory>

#include "vxl/String.hpp"

namespace vxl {

struct DownloadState;

/// One download, running on a thread of its own. Copies share the download; letting every copy
/// go does not stop it (cancel() does). The file appears at path() only once it is complete: it
/// is written to a temporary file beside it first, and a failed or cancelled download leaves
/// nothing behind.
///
/// HTTPS servers are always verified against the system's certificate authorities (a test can
/// add one with the VOXIL_CA_FILE environment variable; nothing turns verification off).
/// Redirects are followed up to 10 times, to http and https only; bodies over 256 MiB, and
/// servers that send nothing for 30 seconds, fail the download.
class DownloadTask {
 public:
  DownloadTask() = default;  ///< no download: done and failed
  explicit DownloadTask(std::shared_ptr<DownloadState> state);  ///< the engine's side of a download

  bool isDone() const;                ///< finished, failed or cancelled
  bool succeeded() const;             ///< done, and the file is at path()
  double progress() const;            ///< 0..1; 0 while the size is unknown, 1 when succeeded
  std::int64_t bytesReceived() const;  ///< body bytes so far
  void cancel();                      ///< stops it soon; it then fails
  String path() const;                ///< where the file is (or will be)
  String error() const;               ///< why it failed; empty otherwise

 private:
  std::shared_ptr<DownloadState> m_state;
};

namespace Internet {
/// Downloads `url` (http or https) to the file `path`, creating its folder if needed. Another
/// scheme gives a task that has failed already.
DownloadTask Download(const String& url, const String& path);
/// The same into a new file in the temporary folder (see DownloadTask::path()).
DownloadTask DownloadToTemp(const String& url);
/// Opens an http or https URL in the desktop's web browser (xdg-open); false for any other
/// URL or when the browser could not be started.
bool LaunchWebBrowser(const String& url);
}  // namespace Internet

}  // namespace vxl
