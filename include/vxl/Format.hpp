#pragma once
// Numbers and values into text: Format(u"Score: ", score, u" / ", 1.5) == u"Score: 7 / 1.5".
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "vxl/Geometry.hpp"
#include "vxl/String.hpp"

namespace vxl {

namespace detail {
void AppendInteger(String& out, std::int64_t value);
void AppendUnsigned(String& out, std::uint64_t value);
void AppendFloat(String& out, double value);  ///< shortest text that reads back as the same double
void AppendFloat(String& out, float value);   ///< shortest text that reads back as the same float
void AppendUtf8(String& out, std::string_view utf8);
String PadUnsigned(std::uint64_t value, std::int32_t width, char16_t fill);
}  // namespace detail

/// Appends the text of one value to `out`; Format() calls it for each argument. Add an overload
/// of FormatTo(String&, const T&) in namespace vxl to make your own type formattable.
///@{
/// UTF-16 text and characters, as they are.
inline void FormatTo(String& out, std::u16string_view text) { out += text; }
inline void FormatTo(String& out, const String& text) { out += text; }
inline void FormatTo(String& out, const char16_t* text) { out += text ? std::u16string_view(text) : u""; }
inline void FormatTo(String& out, char16_t c) { out += c; }
///@}
///@{
/// UTF-8 text (u8"..." literals, and plain "..." literals, read as UTF-8).
inline void FormatTo(String& out, std::u8string_view text) {
  detail::AppendUtf8(out, {reinterpret_cast<const char*>(text.data()), text.size()});
}
inline void FormatTo(String& out, const char8_t* text) { FormatTo(out, std::u8string_view(text ? text : u8"")); }
inline void FormatTo(String& out, const std::u8string& text) { FormatTo(out, std::u8string_view(text)); }
inline void FormatTo(String& out, std::string_view utf8) { detail::AppendUtf8(out, utf8); }
inline void FormatTo(String& out, const char* utf8) { detail::AppendUtf8(out, utf8 ? utf8 : ""); }
inline void FormatTo(String& out, const std::string& utf8) { detail::AppendUtf8(out, utf8); }
///@}
/// "true" or "false".
inline void FormatTo(String& out, bool value) { out += value ? u"true" : u"false"; }
/// Integers of every width, in decimal.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
void FormatTo(String& out, T value) {
  if constexpr (std::is_signed_v<T>)
    detail::AppendInteger(out, value);
  else
    detail::AppendUnsigned(out, value);
}
///@{
/// Floating point as the shortest text that reads back as the same value (0.1 is "0.1", 2.0
/// is "2", 1e21 is "1e+21"); "nan", "inf" and "-inf" for the special values.
inline void FormatTo(String& out, double value) { detail::AppendFloat(out, value); }
inline void FormatTo(String& out, float value) { detail::AppendFloat(out, value); }
///@}
/// "(x, y)".
void FormatTo(String& out, const Point& point);
/// "(x, y)", each coordinate as a double above.
void FormatTo(String& out, const Vec2& vector);

/// The text of every argument, one after the other, without separators.
template <class... Args>
String Format(const Args&... args) {
  String out;
  (FormatTo(out, args), ...);
  return out;
}

/// The integer in decimal, filled on the left to `width` characters. With the fill '0' a minus
/// sign stays in front (Pad(-5, 3) == u"-05"); other fills go before the sign. A width no wider
/// than the number changes nothing; widths above 1024 are taken as 1024.
String Pad(std::int64_t value, std::int32_t width, char16_t fill = u'0');
/// The same for unsigned integers, every value of 64 bits included (Pad(UINT64_MAX, 3) is all
/// 20 digits).
template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>)
String Pad(T value, std::int32_t width, char16_t fill = u'0') {
  return detail::PadUnsigned(value, width, fill);
}

}  // namespace vxl
