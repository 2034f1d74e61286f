#pragma once
// Decimal numbers as the game's text files write them: blanks, an optional sign, digits, and
// anything after the digits ignored ("40px" is 40, "x" is 0). Values beyond 32 bits saturate
// instead of wrapping, so a hand-edited file can never turn a huge number negative.
#include <cstdint>
#include <limits>
#include <string_view>

namespace game {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr std::int32_t ParseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  if (negative) return value >= kLimit ? std::numeric_limits<std::int32_t>::min() : static_cast<std::int32_t>(-value);
  return value >= kLimit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

}  // namespace game
