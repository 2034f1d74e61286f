// Text of numbers for Format and Pad: std::to_chars gives the shortest round-trip text of a
// floating-point value and never depends on the locale.
#include "vxl/Format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace vxl {
namespace {

// Widens each byte to one char16_t, which holds only for the ASCII text to_chars writes.
void AppendAscii(String& out, const char* begin, const char* end) {
  for (const char* c = begin; c != end; ++c) out += static_cast<char16_t>(*c);
}

template <class T>
void AppendNumber(String& out, T value) {
  // 64 chars hold any 64-bit integer and the shortest round-trip text of a double, so to_chars
  // does not run out of room and result.ptr marks the end.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendAscii(out, buffer, result.ptr);
}

template <class T>
void AppendFloating(String& out, T value) {
  // Every NaN, whatever its sign bit, prints as "nan" (to_chars would give "-nan" for a negative
  // one); infinities go to to_chars as "inf" or "-inf".
  if (std::isnan(value)) {
    out += u"nan";
    return;
  }
  AppendNumber(out, value);
}

constexpr std::int32_t kMaxPadWidth = 1024;

String PadDigits(String digits, bool negative, std::int32_t width, char16_t fill) {
  // Negative widths count as 0 and widths above 1024 as 1024; a text already that long comes back
  // unchanged.
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, kMaxPadWidth));
  if (digits.size() >= wanted) return digits;
  const std::size_t missing = wanted - digits.size();
  // Zeros go between the sign and the digits, as printf's "%05d" puts them.
  const std::size_t at = (fill == u'0' && negative) ? 1 : 0;
  // Pad(-42, 5, '0') gives "-42", 2 missing, inserted at 1: "-0042"; with fill ' ' they go in at
  // 0: "  -42".
  digits.insert(at, missing, fill);
  return digits;
}

}  // namespace

namespace detail {
void AppendInteger(String& out, std::int64_t value) { AppendNumber(out, value); }
void AppendUnsigned(String& out, std::uint64_t value) { AppendNumber(out, value); }
void AppendFloat(String& out, double value) { AppendFloating(out, value); }
void AppendFloat(String& out, float value) { AppendFloating(out, value); }
void AppendUtf8(String& out, std::string_view utf8) { out += Utf8ToString(utf8); }
}  // namespace detail

void FormatTo(String& out, const Point& point) {
  out += u'(';
  detail::AppendInteger(out, point.x);
  out += u", ";
  detail::AppendInteger(out, point.y);
  out += u')';
}

void FormatTo(String& out, const Vec2& vector) {
  out += u'(';
  detail::AppendFloat(out, vector.x);
  out += u", ";
  detail::AppendFloat(out, vector.y);
  out += u')';
}

String Pad(std::int64_t value, std::int32_t width, char16_t fill) {
  String digits;
  detail::AppendInteger(digits, value);
  return PadDigits(std::move(digits), value < 0, width, fill);
}

namespace detail {
String PadUnsigned(std::uint64_t value, std::int32_t width, char16_t fill) {
  String digits;
  AppendUnsigned(digits, value);
  return PadDigits(std::move(digits), false, width, fill);
}
}  // namespace detail

}  // namespace vxl
