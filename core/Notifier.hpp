#pragma once
// The request box (slot 6): the main thread asks the UI thread for work that must happen there.
#include <cstdint>
#include <memory>

namespace vxl {

// Request codes and the work the UI thread does for each.
enum class Request : std::int32_t {
  None = 0,
  CloseSplash = 1,
  OpenFileDialog = 2,
  SaveFileDialog = 3,
  ColorDialog = 4,
  FolderDialog = 5,
  FontDialog = 6,
  OpenWebcam = 7,
  ShowMessageBox = 8,
};

struct PollResult {
  bool ready = false;
  std::int32_t value = 0;
};

class IVoxilNotifier {
 public:
  virtual ~IVoxilNotifier() = default;
  virtual void post(Request code) = 0;             // main thread
  virtual Request pendingRequest() const = 0;          // UI thread
  virtual void complete(std::int32_t value) = 0;        // UI thread
  virtual PollResult poll() const = 0;                  // main thread
};

// The box itself is three process-wide atomics; the object has no fields.
class CNotifier final : public IVoxilNotifier {
 public:
  CNotifier();  // resets the box: a new engine starts idle
  void post(Request code) override;
  Request pendingRequest() const override;
  void complete(std::int32_t value) override;
  PollResult poll() const override;
};

std::unique_ptr<IVoxilNotifier> CreateNotifier();

// Main thread: posts `code` and polls every 25 ms until the UI thread has answered.
std::int32_t RequestAndWait(Request code);
// UI thread, once per loop pass: does the pending request's work and posts its result.
void ServeRequestBox();

}  // namespace vxl
