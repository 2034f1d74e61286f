/*
 * Reads a text file line by line, decoding UTF-8, code page 932 (Ansi) or UTF-16 into String.
 * TextReader forwards every call to one CTextReader, which open() prepares by picking the
 * encoding, skipping a leading byte order mark and choosing a decoder. readLine() then takes bytes
 * or 16-bit units straight from the stream buffer up to each line feed. Reading stops for good at
 * the end of the file, at an undecodable byte run, at an odd trailing UTF-16 byte or at a line
 * longer than the limit; each stop but the first is logged.
 */
#include "vxl/TextReader.hpp"

#include <algorithm>
#include <string>

#include "file/Encoding.hpp"
#include "file/Paths.hpp"
#include "file/RegularFile.hpp"
#include "vxl/FileSystem.hpp"
#include "vxl/Log.hpp"

namespace vxl {
namespace {

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::UTF16LE || encoding == TextEncoding::UTF16BE;
}

}  // namespace

class TextReader::CTextReader {
 public:
  bool open(const String& path, std::optional<TextEncoding> requested);
  void close();
  bool readLine(String& line);

  RegularFileStream stream;
  String fullPath;
  TextEncoding encoding = TextEncoding::UTF8;
  bool opened = false;
  std::size_t lineLimit = TextReader::kDefaultLineLimit;

 private:
  bool readByteLine(String& line);
  bool readUtf16Line(String& line);
  void endReading(std::u16string_view why);
  void endAtLongLine();

  bool m_ended = false;  // the end of the file, or a point past which nothing can be read
  std::unique_ptr<encoding::Decoder> m_decoder;
  String m_callerPath;
};

bool TextReader::CTextReader::open(const String& path, std::optional<TextEncoding> requested) {
  close();
  encoding = requested.value_or(DetectEncoding(path));
  // Any value other than the two UTF-16 ones and Ansi is read as UTF-8.
  if (!IsUtf16(encoding) && encoding != TextEncoding::Ansi) encoding = TextEncoding::UTF8;

  opened = stream.open(path);
  if (!opened) {
    Log(LogLevel::Fail, u"TextReader \"" + path + u"\" のオープンに失敗しました。");
    return false;
  }
  fullPath = FileSystem::FullPath(path);
  m_callerPath = path;
  m_ended = false;

  if (IsUtf16(encoding)) {
    char mark[2] = {};
    stream.read(mark, 2);
    // Either mark is skipped whichever byte order was chosen; the order itself is not switched by
    // the mark.
    const bool isMark = stream.gcount() == 2 && ((mark[0] == '\xFF' && mark[1] == '\xFE') ||
                                                 (mark[0] == '\xFE' && mark[1] == '\xFF'));
    if (!isMark) {
      // A file shorter than the mark leaves eof and fail set, so the flags are cleared before
      // rewinding.
      stream.clear();
      stream.seekg(0);
    }
  } else if (encoding == TextEncoding::UTF8) {
    char mark[3] = {};
    stream.read(mark, 3);
    if (!(stream.gcount() == 3 && mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF')) {
      stream.clear();
      stream.seekg(0);
    }
    // UTF-16 gets no decoder: readUtf16Line assembles the units itself.
    m_decoder = std::make_unique<encoding::Decoder>(encoding::kUtf8);
  } else {
    m_decoder = std::make_unique<encoding::Decoder>(encoding::kCodePage932);
  }
  return true;
}

// Encoding and line limit survive a close and stay readable until the next open.
void TextReader::CTextReader::close() {
  if (!opened) return;
  stream.close();
  fullPath.clear();
  m_callerPath.clear();
  m_decoder.reset();
  opened = false;
}

// Returns true for each line, even the one that ended reading; false only once closed or ended. A
// file ending in a line feed yields one last empty line, since the next call meets the end with no
// bytes.
bool TextReader::CTextReader::readLine(String& line) {
  if (!opened || m_ended) return false;
  line.clear();
  return IsUtf16(encoding) ? readUtf16Line(line) : readByteLine(line);
}

// The bytes up to the line feed are split first and decoded as one piece: neither code page 932
// nor UTF-8 uses the bytes of LF or CR inside a multibyte character.
bool TextReader::CTextReader::readByteLine(String& line) {
  std::string bytes;
  std::streambuf& buffer = *stream.rdbuf();
  for (;;) {
    const int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      m_ended = true;
      break;
    }
    if (c == '\n') {
      // Only a CR directly before the LF is dropped; a CR elsewhere stays in the line.
      if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
      break;
    }
    // With a limit of 4, "abcd\n" is an ordinary line, but "abcde" cuts at "abcd", consumes the
    // "e" and ends reading.
    if (bytes.size() == lineLimit) {
      // The cut may split a character: what decodes before it is the line.
      line = std::move(m_decoder->decode(bytes).text);
      endAtLongLine();
      return true;
    }
    bytes.push_back(static_cast<char>(c));
  }
  encoding::Decoded decoded = m_decoder->decode(bytes);
  line = std::move(decoded.text);
  // The part that did decode is still returned as this line.
  if (!decoded.complete) endReading(u"を読み込み中に、文字として読めないバイト列があったため、そこで読み込みを終了しました。");
  return true;
}

bool TextReader::CTextReader::readUtf16Line(String& line) {
  std::streambuf& buffer = *stream.rdbuf();
  const bool bigEndian = encoding == TextEncoding::UTF16BE;
  for (;;) {
    const int first = buffer.sbumpc();
    if (first == std::char_traits<char>::eof()) {
      m_ended = true;
      break;
    }
    const int second = buffer.sbumpc();
    if (second == std::char_traits<char>::eof()) {
      endReading(u"の末尾に UTF-16 の半端な 1 バイトがあったため、読み込まずに終了しました。");
      break;
    }
    // Bytes are combined by the chosen order: for little-endian, 0x41 then 0x00 gives u'A'.
    const auto unit = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    if (unit == u'\n') break;
    // The limit counts two bytes per kept unit: with 4, two units fit and a third ends reading,
    // that third unit being dropped. Dropped CR units do not count.
    if (line.size() * 2 >= lineLimit) {
      endAtLongLine();
      break;
    }
    // Every CR unit is dropped, wherever it stands in the line.
    if (unit != u'\r') line.push_back(unit);
  }
  return true;
}

void TextReader::CTextReader::endReading(std::u16string_view why) {
  m_ended = true;
  // The log names the path as the caller gave it, not the full path.
  Log(LogLevel::Warning, u"TextReader \"" + m_callerPath + u"\" " + String(why));
}

void TextReader::CTextReader::endAtLongLine() {
  endReading(u"に " + Utf8ToString(std::to_string(lineLimit)) +
             u" バイトを超える行があったため、そこで読み込みを終了しました。");
}

TextReader::TextReader() : m_impl(std::make_shared<CTextReader>()) {}

TextReader::TextReader(const String& path, std::optional<TextEncoding> encoding) : TextReader() {
  open(path, encoding);
}

bool TextReader::open(const String& path, std::optional<TextEncoding> encoding) {
  return m_impl->open(path, encoding);
}

bool TextReader::isOpened() const { return m_impl->opened; }

void TextReader::close() { m_impl->close(); }

bool TextReader::readLine(String& line) { return m_impl->readLine(line); }

// The floor of 2 leaves room for at least one byte or one UTF-16 unit per line.
void TextReader::setLineLimit(std::size_t bytes) { m_impl->lineLimit = std::max<std::size_t>(bytes, 2); }

std::size_t TextReader::lineLimit() const { return m_impl->lineLimit; }

TextEncoding TextReader::encoding() const { return m_impl->encoding; }

// Empty while closed.
String TextReader::path() const { return m_impl->fullPath; }

}  // namespace vxl
