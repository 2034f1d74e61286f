/*
 * Writes String text to a file as UTF-8, code page 932 (Ansi) or UTF-16, truncating or appending.
 * TextWriter forwards to one CTextWriter: open() settles the encoding, makes missing parent
 * folders and writes a UTF-16 byte order mark into an empty file. write() sends UTF-16 straight
 * out but passes the other encodings through writeConverted, which holds back a trailing high
 * surrogate until the next write or close. The UTF-8 mark waits for the first character written,
 * so a writer that writes nothing leaves an empty file.
 */
#include "vxl/TextWriter.hpp"

#include <fstream>

#include "file/Encoding.hpp"
#include "file/Paths.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF16BE;
}

// Unknown numbers fall back to the writer's initial encoding.
TextEncoding Known(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Ansi:
    case TextEncoding::UTF8:
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
      return encoding;
  }
  return TextEncoding::UTF8;
}

// The CR LF line ends of Ansi files.
String WithCrLf(std::u16string_view text) {
  String out;
  out.reserve(text.size() + 8);
  for (const char16_t c : text) {
    // Every LF gets a CR, even one already after a CR: "a\nb" becomes "a\r\nb" and "a\r\nb"
    // becomes "a\r\r\nb".
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

}  // namespace

class TextWriter::CTextWriter {
 public:
  ~CTextWriter() { close(); }

  bool open(const String& path, OpenMode mode, TextEncoding requested);
  void close();
  void write(std::u16string_view text);

  std::ofstream stream;
  String fullPath;
  TextEncoding encoding = TextEncoding::UTF8;
  bool opened = false;

 private:
  void writeConverted(std::u16string_view text);

  bool m_markPending = false;    // UTF8: the mark goes out with the first character
  char16_t m_pendingHigh = 0;    // Ansi, UTF8: a surrogate pair split across two writes
};

bool TextWriter::CTextWriter::open(const String& path, OpenMode mode, TextEncoding requested) {
  close();
  const bool append = mode == OpenMode::Append;
  // In append mode the requested encoding is ignored: an empty file is taken as UTF-8, any other
  // is detected from its contents.
  if (append)
    encoding = FileSystem::FileSize(path) == 0 ? TextEncoding::UTF8 : DetectEncoding(path);
  else
    encoding = Known(requested);

  const String full = FileSystem::FullPath(path);
  const String parent = FileSystem::ParentPath(full);
  if (!FileSystem::Exists(parent)) FileSystem::CreateDirectories(parent);

  // Binary mode writes line ends as given, so only Ansi output gets CR LF, through WithCrLf.
  stream.open(ToPath(full), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!IsUtf16(encoding)) Log(LogLevel::Debug, stream.good() ? u"true" : u"false");
  opened = stream.good();
  if (!opened) {
    // A fresh stream drops the failed one's state flags before the next open.
    stream = std::ofstream();
    Log(LogLevel::Fail, u"TextWriter \"" + path + u"\" のオープンに失敗しました。");
    return false;
  }
  fullPath = full;

  stream.seekp(0, std::ios::end);
  // After truncation this is always true; in append mode only when the file was already empty, so
  // no second mark lands mid-file.
  const bool empty = stream.tellp() == 0;
  m_markPending = encoding == TextEncoding::UTF8 && empty;
  if (encoding == TextEncoding::UTF16LE && empty) stream.write("\xFF\xFE", 2);
  if (encoding == TextEncoding::UTF16BE && empty) stream.write("\xFE\xFF", 2);
  return true;
}

void TextWriter::CTextWriter::close() {
  if (!opened) return;
  // Runs before the stream closes, so the held unit still reaches the file.
  if (m_pendingHigh) writeConverted(u"");  // a lone half of a pair still becomes a character
  stream.close();
  stream = std::ofstream();
  fullPath.clear();
  opened = false;
  m_markPending = false;
  m_pendingHigh = 0;
}

void TextWriter::CTextWriter::write(std::u16string_view text) {
  if (!opened || text.empty()) return;
  if (IsUtf16(encoding)) {
    // UTF-16 goes out unit by unit, so a split pair needs no holding and LF stays LF.
    const std::string bytes = encoding::Utf16Bytes(text, encoding == TextEncoding::UTF16BE);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  writeConverted(text);
}

// Ansi and UTF8 convert whole characters, so a surrogate pair split between two writes waits
// for its second half.
void TextWriter::CTextWriter::writeConverted(std::u16string_view text) {
  String units;
  if (m_pendingHigh) units += m_pendingHigh;
  units += text;
  m_pendingHigh = 0;
  // Checked on the new text only: on close's empty call the held unit is written rather than held
  // again. For example write(u"a\xD83D") writes "a" and holds D83D, and a following
  // write(u"\xDE00b") writes the full pair and "b".
  if (!text.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    m_pendingHigh = units.back();
    units.pop_back();
  }
  if (units.empty()) return;
  // The mark goes out only once there are units to write, so a write that only holds a half writes
  // nothing.
  if (m_markPending) {
    stream.write("\xEF\xBB\xBF", 3);
    m_markPending = false;
  }
  const std::string bytes = encoding == TextEncoding::Ansi ? encoding::EncodeCp932(WithCrLf(units))
                                                           : StringToUtf8(units);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TextWriter::TextWriter() : m_impl(std::make_shared<CTextWriter>()) {}

TextWriter::TextWriter(const String& path, OpenMode mode, TextEncoding encoding) : TextWriter() {
  open(path, mode, encoding);
}

bool TextWriter::open(const String& path, OpenMode mode, TextEncoding encoding) {
  return m_impl->open(path, mode, encoding);
}

bool TextWriter::open(const String& path, TextEncoding encoding) {
  return open(path, OpenMode::Trunc, encoding);
}

bool TextWriter::isOpened() const { return m_impl->opened; }

void TextWriter::close() { m_impl->close(); }

void TextWriter::flush() {
  if (m_impl->opened) m_impl->stream.flush();
}

// Reopening with Trunc empties the file and, for UTF-16, writes the mark again; for UTF-8 the mark
// waits for the next character.
void TextWriter::clear() {
  if (!m_impl->opened) return;
  const String path = m_impl->fullPath;
  open(path, OpenMode::Trunc, m_impl->encoding);
}

void TextWriter::write(std::u16string_view text) { m_impl->write(text); }

// The line end is a plain LF, which Ansi files turn into CR LF.
void TextWriter::writeln(std::u16string_view text) {
  write(text);
  write(u"\n");
}

TextEncoding TextWriter::encoding() const { return m_impl->encoding; }

String TextWriter::path() const { return m_impl->fullPath; }

}  // namespace vxl
