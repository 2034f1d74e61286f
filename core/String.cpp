/*
 * Converts between UTF-8 and the engine's String of UTF-16 code units. Decoding reads one code
 * point at a time; a malformed byte becomes U+FFFD and decoding resumes at the next byte, and code
 * points above U+FFFF become surrogate pairs. Encoding joins valid surrogate pairs, turns a lone
 * surrogate into U+FFFD, and writes each code point as 1 to 4 bytes.
 */
#include "vxl/String.hpp"

namespace vxl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed input yields U+FFFD for one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) { ++i; return lead; }
  if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; }
  else { ++i; return kReplacement; }
  // A sequence cut short by the end of the input yields U+FFFD for its lead byte only.
  if (i + length > s.size()) { ++i; return kReplacement; }
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) { ++i; return kReplacement; }
    // For example, E3 81 82 starts from 0x3 and becomes 0xC1, then 0x3042.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length, this gives the smallest code point that needs that many bytes; C0 80
  // decodes to 0, which is below 0x80, so it is rejected as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;  // overlong forms and surrogates are not characters
    return kReplacement;
  }
  i += length;
  return cp;
}

}  // namespace

String Utf8ToString(std::string_view utf8) {
  String out;
  // The output never has more units than the input has bytes: a 4-byte sequence gives only 2
  // units.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // For example, U+1F600 leaves 0xF600, which gives the high unit 0xD800 + 0x3D = 0xD83D and
      // the low unit 0xDC00 + 0x200 = 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string StringToUtf8(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is enough: a single unit needs at most 3 bytes, and a pair of units gives
  // 4 bytes.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // `++i` consumes the low surrogate, so the loop does not visit it again.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace vxl
