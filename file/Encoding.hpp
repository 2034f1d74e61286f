#pragma once
// Byte <-> UTF-16 conversions for the text files: code page 932 and UTF-8 through iconv, and
// the wide strings the INI parser works in.
#include <iconv.h>

#include <string>
#include <string_view>

#include "vxl/String.hpp"

namespace vxl::encoding {

// One iconv conversion, kept open for a file's lifetime: opening one costs far more than a line.
class Converter {
 public:
  Converter(const char* to, const char* from);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  // Appends the conversion of `in` to `out` up to the first byte sequence that is invalid or
  // cut short; returns how many input bytes were converted.
  std::size_t convert(std::string_view in, std::string& out);

 private:
  iconv_t m_cd;
};

// Strict decoders for the readers: `complete` is false when a byte sequence was not text, and
// `text` then holds what came before it.
struct Decoded {
  String text;
  std::size_t consumed = 0;  // input bytes behind `text`
  bool complete = true;
};
class Decoder {
 public:
  explicit Decoder(const char* fromCharset);
  Decoded decode(std::string_view bytes);

 private:
  Converter m_converter;
};
inline constexpr const char* kCodePage932 = "CP932";
inline constexpr const char* kUtf8 = "UTF-8";

// Code page 932 with replacement: "?" for a character the code page lacks, U+FFFD for bytes
// that are not code page 932.
std::string EncodeCp932(std::u16string_view text);
String DecodeCp932(std::string_view bytes);

// UTF-16 <-> the platform's wide strings (UTF-32 here); a lone surrogate becomes U+FFFD.
std::wstring ToWide(std::u16string_view text);
String FromWide(std::wstring_view text);

// Code units as bytes and back, in either byte order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian);

}  // namespace vxl::encoding
