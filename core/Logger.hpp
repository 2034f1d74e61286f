#pragma once
// The engine's log (slot 0): an HTML page named after the executable in the current directory,
// every entry mirrored on standard error. Every component writes to it through vxl::Log().
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "vxl/Log.hpp"
#include "vxl/String.hpp"
#include "vxl/TextWriter.hpp"

namespace vxl {

class Image;

class IVoxilLogger {
 public:
  virtual ~IVoxilLogger() = default;
  virtual bool init() = 0;
  // One entry at a level (0 error ... 6 debug). Safe from any thread.
  virtual void write(int level, std::u16string_view text) = 0;
  // An entry holding a picture, scaled to fit a square of the image size limit, and a text.
  // The picture is PNG at quality 100, else JPEG; a picture that cannot be encoded (an empty
  // one) leaves the text alone.
  virtual void writeImage(int level, std::u16string_view text, const Image& image) = 0;
  // A line of raw HTML, written as it is.
  virtual void writeRaw(std::u16string_view html) = 0;
  // Like write, but only the first time `id` is used in the run.
  virtual void writeOnce(int level, std::u16string_view text, std::int32_t id) = 0;
  // 0 keeps levels 0-3, 1 keeps 0-5 (the default), 2 keeps everything.
  virtual void setOutputLevel(std::int32_t level) = 0;
  virtual void setImageMaxSize(std::int32_t pixels) = 0;  // clamped to 1..8192
  virtual void setImageQuality(std::int32_t quality) = 0; // 100 is PNG, below is JPEG quality
  // Writes out what is buffered, for a process about to end without its destructors.
  virtual void flush() = 0;
};

class CLogger final : public IVoxilLogger {
 public:
  ~CLogger() override;  // writes the credits and closes the page
  bool init() override;
  void write(int level, std::u16string_view text) override;
  void writeImage(int level, std::u16string_view text, const Image& image) override;
  void writeRaw(std::u16string_view html) override;
  void writeOnce(int level, std::u16string_view text, std::int32_t id) override;
  void setOutputLevel(std::int32_t level) override;
  void setImageMaxSize(std::int32_t pixels) override;
  void setImageQuality(std::int32_t quality) override;
  void flush() override;

  std::int32_t imageMaxSize() const { return m_imageMaxSize; }
  std::int32_t imageQuality() const { return m_imageQuality; }

 private:
  bool passes(int level) const;
  void writeEntry(int level, std::u16string_view text);

  std::mutex m_mutex;  // one entry at a time: the UI thread logs too
  TextWriter m_writer;
  std::int32_t m_outputLevel = 1;
  std::set<std::int32_t> m_onceIds;
  std::int32_t m_imageMaxSize = 160;
  std::int32_t m_imageQuality = 75;
  bool m_isOpen = false;
};

std::unique_ptr<IVoxilLogger> CreateLogger();

// The running program's file name without its directory and without the part from its last
// full stop on; the log is this name + "_log.html".
String ExecutableName();
// Text for HTML: " & ' < > become entities.
String EscapeHtml(std::u16string_view text);

// The debugger output: one line on standard error, "[level] text", with the text's line breaks
// turned into blanks; raw lines have level -1.
void WriteDebugOutput(int level, std::u16string_view text);

}  // namespace vxl
