#pragma once
// Screenshots and the print console (slot 30). The console keeps the lines the game prints and
// draws the newest of them over every frame, in the window's top-left corner.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "vxl/Font.hpp"
#include "vxl/Image.hpp"
#include "vxl/String.hpp"

namespace vxl {

class IVoxilScreen {
 public:
  virtual ~IVoxilScreen() = default;
  virtual bool init() = 0;
  virtual void print(const String& text) = 0;    // a line feed commits the line
  virtual void println(const String& text) = 0;  // and commits the line after it
  virtual void draw(bool forced) = 0;            // when forced, or after a clear
  virtual void clear() = 0;
  // The frame shown next is saved to the path; none or an empty one means the default path.
  virtual void saveScreenshot(const std::optional<String>& path) = 0;
  // The frame shown next is kept for lastFrame().
  virtual void requestFrame() = 0;
  // The last requested frame that has been shown, opaque; empty before one.
  virtual const Image& lastFrame() = 0;
};

// "Screenshot/yyyyMMdd-HHmmss-SSS.png" under the folder the program started in, at local time now.
String DefaultScreenshotPath();

// The console's text: the newest lines that fit `rows`, each wrapped at `columns` characters,
// oldest first, every line ending in a line feed.
String ConsoleText(const String& current, const std::deque<String>& history, std::int32_t columns,
                   std::int32_t rows);

class CScreen final : public IVoxilScreen {
 public:
  static constexpr std::size_t kHistoryLines = 100;

  bool init() override { return true; }
  void print(const String& text) override;
  void println(const String& text) override;
  void draw(bool forced) override;
  void clear() override;
  void saveScreenshot(const std::optional<String>& path) override;
  void requestFrame() override;
  const Image& lastFrame() override;

  const std::deque<String>& history() const { return m_history; }
  const String& currentLine() const { return m_current; }
  const String& text() const { return m_text; }

 private:
  void commitLine();

  String m_current;
  std::deque<String> m_history;
  String m_text;
  std::optional<Font> m_font;  // made on the first draw
  bool m_dirty = true;
  bool m_frameRequested = false;
  Image m_frame;
};

std::unique_ptr<IVoxilScreen> CreateScreen();

}  // namespace vxl
