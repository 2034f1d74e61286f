#include "core/Notifier.hpp"

#include <atomic>

#include "core/OptionalComponents.hpp"
#include "desktop/DesktopComponents.hpp"
#include "core/Splash.hpp"
#include "core/VoxilEngine.hpp"
#include "platform/UiCalls.hpp"

namespace vxl {
namespace {

std::atomic<std::int32_t> gPending{0};
std::atomic<std::int32_t> gRequestCode{0};
std::atomic<std::int32_t> gResult{0};

std::int32_t DoRequest(Request code) {
  switch (code) {
    case Request::CloseSplash:
      VoxilEngine::GetSplash()->close(true);
      return 0;
    case Request::OpenFileDialog:
      VoxilEngine::GetDialog()->openFile();
      return 0;
    case Request::SaveFileDialog:
      VoxilEngine::GetDialog()->saveFile();
      return 0;
    case Request::ColorDialog:
      VoxilEngine::GetDialog()->chooseColor();
      return 0;
    case Request::FolderDialog:
      VoxilEngine::GetDialog()->chooseFolder();
      return 0;
    case Request::FontDialog:
      VoxilEngine::GetDialog()->chooseFont();
      return 0;
    case Request::OpenWebcam:
      return VoxilEngine::GetWebcam()->open() ? 1 : 0;
    case Request::ShowMessageBox:
      return VoxilEngine::GetMessageBox()->show();
    default:
      return 0;
  }
}

}  // namespace

// The order of the exchanges is the protocol: the code is in place before `pending` says so,
// and the result is in place before `pending` is cleared. `post` marks the result busy before
// raising `pending`, so that a quick answer from the UI thread is never overwritten.
CNotifier::CNotifier() {
  gRequestCode.exchange(0);
  gResult.exchange(0);
  gPending.exchange(0);
}

void CNotifier::post(Request code) {
  gRequestCode.exchange(static_cast<std::int32_t>(code));
  gResult.exchange(1);
  gPending.exchange(1);
  platform::UiCalls::Wake();
}

Request CNotifier::pendingRequest() const {
  return gPending.load() ? static_cast<Request>(gRequestCode.load()) : Request::None;
}

void CNotifier::complete(std::int32_t value) {
  gRequestCode.exchange(0);
  gResult.exchange(value);
  gPending.exchange(0);
  gPending.notify_all();  // the main thread waits on it in RequestAndWait
}

PollResult CNotifier::poll() const {
  if (gPending.load()) return {};
  return {true, gResult.load()};
}

std::unique_ptr<IVoxilNotifier> CreateNotifier() { return std::make_unique<CNotifier>(); }

std::int32_t RequestAndWait(Request code) {
  IVoxilNotifier* box = VoxilEngine::GetNotifier();
  box->post(code);
  if (platform::UiCalls::OnUiThread()) ServeRequestBox();  // nobody else would answer
  for (;;) {
    const PollResult result = box->poll();
    if (result.ready) return result.value;
    // Woken as soon as the answer is in: a polling interval here delayed the first frame (which
    // waits for the splash to close) by a whole interval.
    gPending.wait(1);
  }
}

void ServeRequestBox() {
  IVoxilNotifier* box = VoxilEngine::GetNotifier();
  const Request code = box->pendingRequest();
  if (code == Request::None) return;
  box->complete(DoRequest(code));
}

}  // namespace vxl
