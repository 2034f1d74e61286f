/*
 * Runs the print console and forwards screenshot and frame-capture requests. Printed text builds
 * up a current line, and each line feed moves that line into a history capped at kHistoryLines.
 * draw wraps the current line and the newest history entries into a grid sized from the window,
 * then draws the text twice to make a shadow. requestFrame sets a flag, and lastFrame takes a
 * captured frame only while that flag is set. The free functions at the end reach the screen
 * through the engine and do nothing when it has none.
 */
#include "graphics/Screen.hpp"

#include <algorithm>
#include <cstring>

#include "core/VoxilEngine.hpp"
#include "graphics/Graphics.hpp"
#include "vxl/DateTime.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Graphics.hpp"
#include "vxl/Print.hpp"
#include "vxl/Window.hpp"

namespace vxl {
namespace {

constexpr bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// The line cut into pieces of at most `columns` characters; carriage returns are dropped. An
// empty line has no pieces.
std::vector<String> WrapLine(const String& line, std::int32_t columns) {
  // Carriage returns are skipped and add nothing to the count. For example, with columns 3,
  // "abcde" gives "abc" and "de". An embedded line feed starts a new piece and resets the count.
  std::vector<String> pieces;
  std::int32_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t u = line[i];
    if (u == u'\r') continue;
    if (u == u'\n') {
      pieces.emplace_back();
      count = 0;
      continue;
    }
    // A new piece starts before the first character, and again once `count` reaches `columns`; a
    // surrogate pair adds 1 to the count, not 2.
    if (pieces.empty() || count == columns) {
      pieces.emplace_back();
      count = 0;
    }
    pieces.back() += u;
    // A surrogate pair is one character: both halves go into the same piece.
    if (IsHighSurrogate(u) && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF)
      pieces.back() += line[++i];
    ++count;
  }
  return pieces;
}

}  // namespace

String DefaultScreenshotPath() {
  return FileSystem::InitialPath() + u"/Screenshot/" + DateTime::Now().format(u"yyyyMMdd-HHmmss-SSS") + u".png";
}

String ConsoleText(const String& current, const std::deque<String>& history, std::int32_t columns,
                   std::int32_t rows) {
  std::vector<String> newestFirst;
  // A negative row count is treated as zero, which makes the text empty.
  const auto rowCount = static_cast<std::size_t>(std::max(rows, 0));
  const std::vector<String> currentPieces = WrapLine(current, columns);
  // Only as many trailing pieces of the current line as fit are taken, newest first.
  for (auto it = currentPieces.rbegin(); it != currentPieces.rend() && newestFirst.size() < rowCount; ++it)
    newestFirst.push_back(*it);
  // The row limit is checked before each history entry rather than before each piece, so every
  // piece of an entry that has started is added.
  for (auto entry = history.rbegin(); entry != history.rend() && newestFirst.size() < rowCount; ++entry) {
    const std::vector<String> pieces = WrapLine(*entry, columns);
    // An empty history entry still takes one row, so a blank println shows as a blank line.
    if (pieces.empty()) newestFirst.emplace_back();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) newestFirst.push_back(*it);
  }
  String text;
  // The rows are collected newest first and read back in reverse. For example, with rows 2, an
  // empty current line and history {"a", "bb"}, the text is "a\nbb\n".
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) text += *it + u"\n";
  return text;
}

void CScreen::commitLine() {
  // The oldest line is dropped before the push, so the history never holds more than kHistoryLines
  // lines.
  if (m_history.size() >= kHistoryLines) m_history.pop_front();
  m_history.push_back(std::move(m_current));
  // After the move, the moved-from string is cleared so that the next line starts empty.
  m_current.clear();
}

void CScreen::print(const String& text) {
  for (char16_t u : text) {
    if (u == u'\n')
      commitLine();
    else
      m_current += u;
  }
}

void CScreen::println(const String& text) {
  print(text);
  commitLine();
}

void CScreen::clear() {
  m_history.clear();
  m_current.clear();
  m_dirty = true;
}

void CScreen::draw(bool forced) {
  // Only clear and construction set the dirty flag, so calls that are not forced redraw after
  // those alone.
  if (!forced && !m_dirty) return;
  if (!m_font) m_font.emplace(11, u"Meiryo");
  // For example, an 800×600 window gives 50 columns and 25 rows; the floors keep a tiny window at
  // 10 columns and 5 rows or more.
  const std::int32_t columns = std::max(Window::Width() / 16, 10);
  const std::int32_t rows = std::max(Window::Height() / 24, 5);
  m_text = ConsoleText(m_current, m_history, columns, rows);
  if (!m_text.empty()) {
    DrawWithEngineStates([this] {
      // A one-pixel shadow keeps the text readable on any background.
      (*m_font)(m_text).draw(11, 11, Color(0, 0, 0, 255));
      (*m_font)(m_text).draw(10, 10, Color(255, 255, 255, 255));
    });
  }
  // The flag is reset even when the text is empty and nothing was drawn.
  m_dirty = false;
}

void CScreen::saveScreenshot(const std::optional<String>& path) {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  if (!graphics) return;
  // An empty path counts the same as no path.
  graphics->requestScreenshot(path && !path->empty() ? *path : DefaultScreenshotPath());
}

void CScreen::requestFrame() {
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  if (!graphics) return;
  graphics->captureNextFrame();
  // The flag is set only when there is a graphics component to capture the frame.
  m_frameRequested = true;
}

const Image& CScreen::lastFrame() {
  // Only a frame this component asked for is taken over: the device's copy is not ours otherwise.
  IVoxilGraphics* graphics = VoxilEngine::GetGraphics();
  platform::FrameImage frame;
  // While no capture is ready, the request stays pending and the previous frame is returned.
  if (!m_frameRequested || !graphics || !graphics->takeCapturedFrame(frame)) return m_frame;
  m_frameRequested = false;
  // A frame whose byte count is not width × height × 4 is dropped; for example, 2×2 needs 16
  // bytes. The request has already been consumed, so the old frame stays.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgba.size() != static_cast<std::size_t>(frame.width) * frame.height * 4)
    return m_frame;
  m_frame.resize(frame.width, frame.height);
  std::memcpy(m_frame.data(), frame.rgba.data(), frame.rgba.size());
  // The window shows no alpha: whatever the blending left in it is not part of the picture.
  for (Color& c : m_frame) c.a = 255;
  return m_frame;
}

std::unique_ptr<IVoxilScreen> CreateScreen() { return std::make_unique<CScreen>(); }

void Print(const String& text) {
  if (IVoxilScreen* screen = VoxilEngine::GetScreen()) screen->print(text);
}

void Println(const String& text) {
  if (IVoxilScreen* screen = VoxilEngine::GetScreen()) screen->println(text);
}

void ClearPrint() {
  if (IVoxilScreen* screen = VoxilEngine::GetScreen()) screen->clear();
}

}  // namespace vxl

namespace vxl::ScreenCapture {

void Save(const String& path) {
  if (IVoxilScreen* screen = VoxilEngine::GetScreen())
    screen->saveScreenshot(path.empty() ? std::nullopt : std::optional<String>(path));
}

void Request() {
  if (IVoxilScreen* screen = VoxilEngine::GetScreen()) screen->requestFrame();
}

Image GetFrame() {
  IVoxilScreen* screen = VoxilEngine::GetScreen();
  // The caller gets its own copy of the frame, or an empty image when there is no screen.
  return screen ? screen->lastFrame() : Image();
}

}  // namespace vxl::ScreenCapture
