/*
 * Converts between bytes and UTF-16 text and reads a file's byte-order mark. Converter owns one
 * iconv descriptor and converts up to the first bad sequence, and the iconv conversions here go
 * through UTF-16LE bytes. Decoder builds on it, and the code page 932 functions retry after each
 * failure with a replacement character, so the whole input is converted. The wide-string pair
 * converts between UTF-16 and UTF-32 without iconv.
 */
#include "file/Encoding.hpp"

#include <unistd.h>

#include <cerrno>

#include "file/Paths.hpp"
#include "file/RegularFile.hpp"
#include "vxl/TextEncoding.hpp"

namespace vxl::encoding {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

String FromUtf16LeBytes(std::string_view bytes) {
  // A trailing odd byte is dropped; the bytes 0x42 0x30 give u'あ' (0x3042).
  String out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return out;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

Converter::Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}

Converter::~Converter() {
  if (valid()) iconv_close(m_cd);
}

std::size_t Converter::convert(std::string_view in, std::string& out) {
  if (!valid()) return 0;
  iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every piece
  char* input = const_cast<char*>(in.data());
  std::size_t inputLeft = in.size();
  char buffer[4096];
  // Each pass fills at most 4096 bytes. E2BIG only means the buffer is full, so the loop goes on;
  // any other error stops it with `input` left at the bad sequence.
  while (inputLeft > 0) {
    char* output = buffer;
    std::size_t outputLeft = sizeof buffer;
    const std::size_t result = iconv(m_cd, &input, &inputLeft, &output, &outputLeft);
    out.append(buffer, output);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
  }
  return in.size() - inputLeft;
}

Decoder::Decoder(const char* fromCharset) : m_converter("UTF-16LE", fromCharset) {}

Decoded Decoder::decode(std::string_view bytes) {
  std::string units;
  const std::size_t converted = m_converter.convert(bytes, units);
  // A descriptor that failed to open makes the result incomplete, even for empty input.
  return {FromUtf16LeBytes(units), converted, converted == bytes.size() && m_converter.valid()};
}

std::string EncodeCp932(std::u16string_view text) {
  Converter converter(kCodePage932, "UTF-16LE");
  const std::string units = Utf16Bytes(text, false);
  std::string out;
  std::string_view rest = units;
  while (!rest.empty()) {
    // Each call stops at the first character CP932 lacks. `units` always holds an even count of
    // bytes, so rest[0] and rest[1] exist. For u"a😀b" the output is "a?b".
    rest.remove_prefix(converter.convert(rest, out));
    if (rest.empty()) break;
    // One character the code page cannot hold: a surrogate pair counts as one.
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(rest[0]) |
                                                (static_cast<unsigned char>(rest[1]) << 8));
    out += '?';
    rest.remove_prefix(IsHighSurrogate(unit) && rest.size() >= 4 ? 4 : 2);
  }
  return out;
}

String DecodeCp932(std::string_view bytes) {
  Decoder decoder(kCodePage932);
  String out;
  while (!bytes.empty()) {
    Decoded piece = decoder.decode(bytes);
    out += piece.text;
    if (piece.complete) break;
    // Skip the byte that could not start a character and go on after it.
    bytes.remove_prefix(piece.consumed + 1);
    out += kReplacement;
  }
  return out;
}

std::wstring ToWide(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // A pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00)));
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

String FromWide(std::wstring_view text) {
  String out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const auto cp = static_cast<char32_t>(c);
    // The reverse split: 0x1F600 gives D83D DE00. Values below 0x10000, surrogates included, pass
    // through as one unit.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else if (cp > 0x10FFFF) {
      out.push_back(kReplacement);
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // u'あ' (0x3042) becomes 42 30 in little-endian order and 30 42 in big-endian order.
    const char low = static_cast<char>(text[i] & 0xFF);
    const char high = static_cast<char>(text[i] >> 8);
    out[2 * i] = bigEndian ? high : low;
    out[2 * i + 1] = bigEndian ? low : high;
  }
  return out;
}

}  // namespace vxl::encoding

namespace vxl {

TextEncoding DetectEncoding(const String& path) {
  unsigned char mark[3] = {};
  // Opened as the readers open it, so that a FIFO or a device is not waited on here either.
  const int fd = OpenRegularFile(ToPath(path));
  // A path that cannot be opened, is not a regular file, or holds fewer bytes than a mark is read
  // as Ansi.
  const ssize_t length = fd < 0 ? 0 : pread(fd, mark, 3, 0);
  if (fd >= 0) close(fd);
  if (length >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) return TextEncoding::UTF8;
  if (length >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) return TextEncoding::UTF16LE;
  if (length >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) return TextEncoding::UTF16BE;
  return TextEncoding::Ansi;
}

std::string WideToAnsi(std::u16string_view text) { return encoding::EncodeCp932(text); }

String AnsiToWide(std::string_view text) { return encoding::DecodeCp932(text); }

}  // namespace vxl
