#pragma once
// The engine's text type and its conversions to and from UTF-8.
#include <string>
#include <string_view>

namespace vxl {

/// Text is UTF-16, as on the engine's home platform; literals are written u"...".
using String = std::u16string;

/// UTF-8 <-> UTF-16. Invalid sequences become U+FFFD; nothing throws.
String Utf8ToString(std::string_view utf8);
std::string StringToUtf8(std::u16string_view text);

}  // namespace vxl
