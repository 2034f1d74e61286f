/*
 * Runs each download on a thread of its own. start() checks the URL and target, makes a
 * DownloadState shared by the thread and every DownloadTask, and starts Run. Run streams the body
 * through a libcurl multi handle into a hidden file beside the target and renames it over the
 * target only on success. The callbacks update the state's byte counters and watch its cancel
 * flag, while cancel() wakes the loop through the multi handle that Run publishes under the
 * state's mutex. joinFinished() and the destructor join the threads.
 */
#include "network/Downloader.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "vxl/Log.hpp"

namespace vxl {
namespace {

// libcurl's global set-up is not thread-safe: done once, before the first transfer's thread.
void InitCurlOnce() {
  // A function-local static is initialised once even when several threads arrive together, so
  // curl_global_init runs a single time before the first transfer.
  static const bool ready [[maybe_unused]] = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
}

// A state that is Failed from the start and has no thread, so its task reports done at once, with
// the reason.
std::shared_ptr<DownloadState> FailedState(const std::filesystem::path& target, std::string why) {
  auto state = std::make_shared<DownloadState>();
  state->target = target;
  state->fail(std::move(why));
  return state;
}

// Context for both callbacks, passed as their user pointer; it lives on Run's stack and outlives
// the easy handle.
struct Transfer {
  DownloadState* state;
  std::FILE* file;
  std::int64_t maxBytes;
  bool tooLarge = false;
  bool writeFailed = false;
};

// Returning fewer bytes than given makes libcurl end the transfer with a write error, and the
// flags tell Run which cause it was. The limit is checked before writing, so the file never
// exceeds maxBytes: with 268435456, 268435000 received and a 1000-byte chunk gives 268436000, so
// the transfer stops.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  const std::int64_t received = transfer->state->received.load(std::memory_order_relaxed);
  if (received + static_cast<std::int64_t>(bytes) > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
    transfer->writeFailed = true;
    return 0;
  }
  transfer->state->received.store(received + static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
  return bytes;
}

// A nonzero return aborts the transfer, so a cancel is seen here as well as in Run's loop. libcurl
// reports a total of 0 while it is unknown, which leaves the stored -1 in place.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (total > 0) transfer->state->total.store(total, std::memory_order_relaxed);
  return transfer->state->cancelled.load() ? 1 : 0;
}

// The body goes to a file made beside the target, renamed over it only when complete: a reader
// of the target never sees half a file, and a failure leaves the target as it was.
void Run(std::shared_ptr<DownloadState> state, std::string url, DownloadLimits limits) {
  const std::filesystem::path target = state->target;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // For "dl/a.zip" this gives "dl/.a.zip.part-XXXXXX". Because the file sits in the target's
  // folder, the final rename stays on one filesystem. mkostemp rewrites the X's in place, and
  // O_CLOEXEC keeps the descriptor out of processes spawned meanwhile.
  std::string temporary = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) {
    state->fail("cannot create a file in " + folder.string());
    return;
  }
  // On success the FILE owns the descriptor and fclose closes it. On failure it must be closed by
  // hand.
  std::FILE* file = fdopen(descriptor, "wb");
  if (!file) {
    close(descriptor);
    unlink(temporary.c_str());
    state->fail("cannot write " + temporary);
    return;
  }

  Transfer transfer{state.get(), file, limits.maxBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  // Other schemes are refused, both for the URL and for any redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);  // an error page is not the file
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  // An empty string accepts every encoding libcurl supports, and the body reaches WriteBody
  // already decoded, so maxBytes counts decoded bytes.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Voxil/2014.5");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // One more authority beside the system's (a test server's own); the system's directory of
  // authorities stays in use.
  if (const char* extra = std::getenv("VOXIL_CA_FILE"); extra && *extra) curl_easy_setopt(easy, CURLOPT_CAINFO, extra);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

  // The multi interface is used rather than a blocking perform so that cancel() can wake the loop
  // with curl_multi_wakeup.
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, easy);
  {
    // cancel() reads this pointer under the same mutex, so it never wakes a handle after it has
    // been cleared and freed below.
    std::lock_guard lock(state->mutex);
    state->multi = multi;
  }
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // The transfer's own result code comes only from its DONE message.
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      break;
    }
    if (state->cancelled.load()) break;
    // Woken by the socket, by cancel() (curl_multi_wakeup), or after a second at the latest
    // for the stall limit's clock.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  {
    std::lock_guard lock(state->mutex);
    state->multi = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  curl_easy_cleanup(easy);

  // The data is flushed and synced before the rename makes this file the target.
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  std::string why;
  // Cancellation is tested first, and the callback flags before the curl result, because each of
  // those aborts also surfaces as a curl error.
  if (state->cancelled.load()) why = "cancelled";
  else if (transfer.tooLarge) why = "the body is larger than " + std::to_string(limits.maxBytes) + " bytes";
  else if (transfer.writeFailed) why = "cannot write " + temporary;
  else if (result != CURLE_OK) why = errorText[0] ? errorText : curl_easy_strerror(result);
  else if (!flushed || !closed) why = "cannot write " + temporary;
  if (why.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
    why = "cannot rename the download to " + target.string();
  if (!why.empty()) {
    unlink(temporary.c_str());
    // Only a placeholder is removed; a caller's existing file is left as it was.
    if (state->removeTargetOnFailure) unlink(target.c_str());
    state->fail(std::move(why));
    return;
  }
  // This is the thread's last step, which is why joinFinished() can join any non-Running job
  // without waiting long.
  state->phase.store(DownloadPhase::Succeeded);
}

}  // namespace

// The reason is stored before Failed is published, so a reader that sees Failed and then takes the
// lock finds the reason.
void DownloadState::fail(std::string why) {
  {
    std::lock_guard lock(mutex);
    error = std::move(why);
  }
  phase.store(DownloadPhase::Failed);
}

bool IsWebUrl(std::string_view url) {
  const auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if ((url[i] | 0x20) != scheme[i] && url[i] != scheme[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // Space, control bytes and DEL are refused. Bytes of 0x80 and above, as in UTF-8, pass.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  return true;
}

Downloader::Downloader(DownloadLimits limits) : m_limits(limits) {}

// The jobs are taken out under the lock. Every job is cancelled before any is joined, so the
// threads wind down together.
Downloader::~Downloader() {
  std::vector<Job> jobs;
  {
    std::lock_guard lock(m_mutex);
    jobs.swap(m_jobs);
  }
  for (Job& job : jobs) DownloadTask(job.state).cancel();
  for (Job& job : jobs) job.thread.join();
}

// A failed create_directories is not reported here; it surfaces as Run's "cannot create a file"
// failure.
DownloadTask Downloader::start(const std::string& url, const std::filesystem::path& target, bool placeholderTarget) {
  if (!IsWebUrl(url)) return DownloadTask(FailedState(target, "only http and https URLs are downloaded"));
  if (target.filename().empty()) return DownloadTask(FailedState(target, "the target has no file name"));
  std::error_code error;
  if (!target.parent_path().empty()) std::filesystem::create_directories(target.parent_path(), error);
  InitCurlOnce();
  auto state = std::make_shared<DownloadState>();
  state->target = target;
  state->removeTargetOnFailure = placeholderTarget;
  // This keeps m_jobs from piling up finished threads between frames.
  joinFinished();
  std::lock_guard lock(m_mutex);
  m_jobs.push_back({state, std::thread(Run, state, url, m_limits)});
  return DownloadTask(state);
}

// The jobs are moved out under the lock and joined outside it, so start() and other callers are
// not blocked by the joins.
void Downloader::joinFinished() {
  std::vector<Job> finished;
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
      if (it->state->phase.load() != DownloadPhase::Running) {
        finished.push_back(std::move(*it));
        it = m_jobs.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The phase is set as the thread's last step: these joins wait a moment at most.
  for (Job& job : finished) job.thread.join();
}

// ---- DownloadTask ----

DownloadTask::DownloadTask(std::shared_ptr<DownloadState> state) : m_state(std::move(state)) {}

// A task without state counts as done and not succeeded.
bool DownloadTask::isDone() const { return !m_state || m_state->phase.load() != DownloadPhase::Running; }

bool DownloadTask::succeeded() const { return m_state && m_state->phase.load() == DownloadPhase::Succeeded; }

// With 50 bytes received of 200 the progress is 0.25. The clamp keeps the result within 0..1.
double DownloadTask::progress() const {
  if (!m_state) return 0;
  if (succeeded()) return 1;
  const std::int64_t total = m_state->total.load();
  if (total <= 0) return 0;
  const double done = static_cast<double>(m_state->received.load()) / static_cast<double>(total);
  return done < 0 ? 0 : done > 1 ? 1 : done;
}

std::int64_t DownloadTask::bytesReceived() const { return m_state ? m_state->received.load() : 0; }

// Holding the lock keeps `multi` valid for the wake-up.
void DownloadTask::cancel() {
  if (!m_state) return;
  std::lock_guard lock(m_state->mutex);
  m_state->cancelled.store(true);
  if (m_state->multi) curl_multi_wakeup(static_cast<CURLM*>(m_state->multi));
}

String DownloadTask::path() const { return m_state ? Utf8ToString(m_state->target.string()) : String(); }

String DownloadTask::error() const {
  if (!m_state) return u"no download";
  std::lock_guard lock(m_state->mutex);
  return Utf8ToString(m_state->error);
}

}  // namespace vxl
