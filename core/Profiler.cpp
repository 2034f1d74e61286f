/*
 * Counts frame updates per second and stops the run when resources are both created and released
 * in every one of the last 30 frames. countCreated and countReleased bump the current frame's
 * slot, and checkAssetChurn tests the whole window before shifting it by one frame. On churn the
 * warning is logged as one line and shown in a message box wrapped to the screen width.
 */
#include "core/Profiler.hpp"

#include <algorithm>
#include <chrono>

#include "core/Config.hpp"
#include "core/VoxilEngine.hpp"
#include "platform/Video.hpp"
#include "vxl/Log.hpp"
#include "vxl/Profiler.hpp"
#include "vxl/String.hpp"
#include "window/MainWindow.hpp"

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
  // Truncating to 32 bits wraps the count; tickAt's unsigned subtraction keeps windows right
  // across the wrap: from a start of 4294967000, a time of 200 is 496 ms later.
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The X message box draws about 8 pixels per column; a box using two thirds of the screen leaves
// room for its margins and stays readable.
constexpr std::int32_t kPixelsPerColumn = 9;
constexpr std::size_t kMinColumns = 20;

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Marks that end a phrase and do not begin a line.
bool ClosesPhrase(char32_t c) {
  return c == U'。' || c == U'、' || c == U'」' || c == U'』' || c == U'）' || c == U'！' || c == U'？' ||
         c == U'ー';
}

std::int32_t BoxScreenWidth() {
  IVoxilWindow* window = VoxilEngine::GetWindow();
  return window ? window->getState()->screenSize.x : 0;
}

}  // namespace

std::size_t BoxColumnsFor(std::int32_t screenWidth) {
  if (screenWidth <= 0) return 80;
  // Two thirds of the screen in 9-pixel columns: 1920 pixels give 1280 / 9 = 142 columns, 200
  // pixels give 14, raised to 20. A width of 0 or less, as with no window, gives 80.
  return std::max(kMinColumns, static_cast<std::size_t>(screenWidth * 2 / 3 / kPixelsPerColumn));
}

std::string WrapForBox(std::string_view utf8, std::size_t maxColumns) {
  const String text = Utf8ToString(utf8);
  String out;
  String line;
  std::size_t columns = 0;
  std::size_t breakAt = String::npos;  // where `line` may be cut
  std::size_t columnsAtBreak = 0;
  bool breakSkipsBlank = false;
  const auto finishLine = [&] {
    out += line;
    line.clear();
    columns = 0;
    breakAt = String::npos;
  };
  for (std::size_t i = 0; i < text.size();) {
    // A valid surrogate pair is decoded into one code point and copied as one unit, so it is
    // measured once and never split across lines.
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 && text[i + 1] >= 0xDC00 &&
                      text[i + 1] < 0xE000;
    const char32_t c = pair ? 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
    const std::u16string_view unit(text.data() + i, pair ? 2 : 1);
    i += unit.size();
    if (c == U'\n') {
      finishLine();
      out += u'\n';
      continue;
    }
    const std::size_t width = IsWide(c) ? 2 : 1;
    // A blank offers a break that drops the blank; a wide character that does not close a phrase
    // offers a break before itself, so closing marks stay on their line.
    if (c == U' ') {
      breakAt = line.size();
      columnsAtBreak = columns;
      breakSkipsBlank = true;
    } else if (IsWide(c) && !ClosesPhrase(c) && !line.empty()) {
      breakAt = line.size();
      columnsAtBreak = columns;
      breakSkipsBlank = false;
    }
    // Only a non-blank overflows. With 10 columns, "hello world!" breaks at the blank (breakAt 5);
    // at d, hello is finished and worl carries over with 10 - 5 - 1 = 4 columns.
    if (columns + width > maxColumns && !line.empty() && c != U' ') {
      // With no break, or one at 0 that would leave an empty line, the line is cut just before the
      // current character.
      if (breakAt == String::npos || breakAt == 0) {
        breakAt = line.size();
        columnsAtBreak = columns;
        breakSkipsBlank = false;
      }
      String rest = line.substr(breakAt + (breakSkipsBlank ? 1 : 0));
      line.resize(breakAt);
      const std::size_t restColumns = columns - columnsAtBreak - (breakSkipsBlank ? 1 : 0);
      finishLine();
      out += u'\n';
      line = std::move(rest);
      columns = restColumns;
    }
    line += unit;
    columns += width;
  }
  out += line;
  return StringToUtf8(out);
}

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
  // The tick that opens a new window is its first frame, hence 1.
  m_framesInSecond = 1;
  m_windowStart = milliseconds;
}

bool CProfiler::checkAssetChurn() {
  // A minimum above zero means each of the 30 frames both created and released at least one
  // resource.
  const bool churning = *std::min_element(m_created.begin(), m_created.end()) > 0 &&
                        *std::min_element(m_released.begin(), m_released.end()) > 0;
  if (m_assetWarning && churning) {
    Log(LogLevel::Error, kChurnText);
    // The log keeps the text as one line; the box breaks it to fit the screen.
    platform::ShowMessageBox(WrapForBox(kChurnText, BoxColumnsFor(BoxScreenWidth())), kChurnCaption);
    return false;
  }
  // shift_right drops the oldest frame but leaves slot 0 unspecified, so the current-frame
  // counters are reset after it.
  std::shift_right(m_created.begin(), m_created.end(), 1);
  std::shift_right(m_released.begin(), m_released.end(), 1);
  m_created[0] = 0;
  m_released[0] = 0;
  return true;
}

std::unique_ptr<IVoxilProfiler> CreateProfiler() { return std::make_unique<CProfiler>(); }

// ---- The public profiler API ----

namespace Profiler {
std::int32_t FPS() {
  const IVoxilProfiler* profiler = VoxilEngine::GetProfiler();
  return profiler ? profiler->fps() : 0;
}
void EnableAssetWarning(bool enabled) {
  if (IVoxilProfiler* profiler = VoxilEngine::GetProfiler()) profiler->setAssetWarning(enabled);
}
bool AssetWarningEnabled() {
  const IVoxilProfiler* profiler = VoxilEngine::GetProfiler();
  return profiler && profiler->assetWarning();
}
}  // namespace Profiler
}  // namespace vxl
