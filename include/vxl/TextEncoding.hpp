#pragma once
// Text file encodings, open modes, and the narrow (code page 932) text conversions.
#include <cstdint>
#include <string>

#include "vxl/String.hpp"

namespace vxl {

/// The numbers are stored and passed by callers; they never change.
enum class TextEncoding : std::int32_t {
  Ansi = 0,     ///< Shift_JIS (code page 932), no byte-order mark, lines end in CR LF on disk
  UTF8 = 1,     ///< byte-order mark EF BB BF
  UTF16LE = 2,  ///< byte-order mark FF FE
  UTF16BE = 3,  ///< byte-order mark FE FF
};

/// Append (1) continues at the end of the file; every other value empties or creates it.
enum class OpenMode : std::int32_t { Trunc = 0, Append = 1 };

/// The encoding a file's byte-order mark names; Ansi when it has none, is shorter than a mark,
/// or cannot be opened.
TextEncoding DetectEncoding(const String& path);

/// Code page 932 text <-> String. A character the code page lacks becomes "?"; a byte sequence
/// that is not code page 932 becomes U+FFFD.
std::string WideToAnsi(std::u16string_view text);
String AnsiToWide(std::string_view text);

}  // namespace vxl
