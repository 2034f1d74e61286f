#pragma once
// The request box (slot 6): the main thread asks the UI thread for work that must happen there.
#include <cstdint>
#include <memory>

namespace vxl {

// Request codes and the work the UI thread does for each.
namespace Request {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t CloseSplash = 1;
inline constexpr std::int32_t OpenFileDialog = 2;
inline constexpr std::int32_t SaveFileDialog = 3;
inline constexpr std::int32_t ColorDialog = 4;
inline constexpr std::int32_t FolderDialog = 5;
inline constexpr std::int32_t FontDialog = 6;
inline constexpr std::int32_t OpenWebcam = 7;
inline constexpr std::int32_t ShowMessageBox = 8;
}  // namespace Request

struct PollResult {
  bool ready = false;
  std::int32_t value = 0;
};

class IVoxilNotifier {
 public:
  virtual ~IVoxilNotifier() = default;
  virtual void post(std::int32_t code) = 0;             // main thread
  virtual std::int32_t pendingRequest() const = 0;      // UI thread
  virtual void complete(std::int32_t value) = 0;        // UI thread
  virtual PollResult poll() const = 0;                  // main thread
};

// The box itself is three process-wide atomics; the object has no fields.
class CNotifier final : public IVoxilNotifier {
 public:
  CNotifier();  // resets the box: a new engine starts idle
  void post(std::int32_t code) override;
  std::int32_t pendingRequest() const override;
  void complete(std::int32_t value) override;
  PollResult poll() const override;
};

std::unique_ptr<IVoxilNotifier> CreateNotifier();

// Main thread: posts `code` and polls every 25 ms until the UI thread has answered.
std::int32_t RequestAndWait(std::int32_t code);
// UI thread, once per loop pass: does the pending request's work and posts its result.
void ServeRequestBox();

}  // namespace vxl
