#include "core/Profiler.hpp"

#include <algorithm>
#include <chrono>

#include "core/Config.hpp"
#include "core/VoxilEngine.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

constexpr const char* kChurnText =
    "アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。"
    "この動作が意図的であり、アプリを終了させたくない場合は engine/config.ini の [Asset] "
    "bEnableWarning を false に設定してください。";
constexpr const char* kChurnCaption = "Voxil アセットエラー";

// Milliseconds of a monotonic clock, wrapping at 2^32 like the system's millisecond counter.
std::uint32_t NowMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

bool CProfiler::init() {
  if (IVoxilConfig* config = VoxilEngine::GetConfig())
    m_assetWarning = config->getBool("Asset.bEnableWarning", true);
  return true;
}

void CProfiler::tick() { tickAt(NowMilliseconds()); }

void CProfiler::tickAt(std::uint32_t milliseconds) {
  if (milliseconds - m_windowStart < 1000) {
    ++m_framesInSecond;
    return;
  }
  m_fps = m_framesInSecond;
  m_framesInSecond = 1;
  m_windowStart = milliseconds;
}

bool CProfiler::checkAssetChurn() {
  const bool churning = *std::min_element(m_created.begin(), m_created.end()) > 0 &&
                        *std::min_element(m_released.begin(), m_released.end()) > 0;
  if (m_assetWarning && churning) {
    Log(LogLevel::Error, kChurnText);
    platform::ShowMessageBox(kChurnText, kChurnCaption);
    return false;
  }
  std::shift_right(m_created.begin(), m_created.end(), 1);
  std::shift_right(m_released.begin(), m_released.end(), 1);
  m_created[0] = 0;
  m_released[0] = 0;
  return true;
}

std::unique_ptr<IVoxilProfiler> CreateProfiler() { return std::make_unique<CProfiler>(); }

}  // namespace vxl
