/*
 * Turns a DateTime into text from a pattern of letter runs, and reads the local clock into one.
 * format walks the pattern once, gathering runs of one repeated ASCII letter, and hands each
 * finished run to Token, which picks the field by letter and run length. Quoted text and any
 * character that is not an ASCII letter are copied as they stand.
 */
#include "vxl/DateTime.hpp"

#include <chrono>
#include <ctime>

namespace vxl {
namespace {

constexpr const char16_t* kMonthNames[] = {u"January", u"February", u"March",     u"April",
                                           u"May",     u"June",     u"July",      u"August",
                                           u"September", u"October", u"November", u"December"};
constexpr const char16_t* kWeekdayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
constexpr const char16_t* kJapaneseWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

// 0 is Sunday; negative for dates the formula cannot place.
int Weekday(const DateTime& t) {
  int m = t.month;
  int y = t.year;
  // January and February count as months 13 and 14 of the year before. For 2024-01-01: m=13,
  // y=2023, 35+5+505+1+2023-20 = 2549, and 2549 % 7 = 1, a Monday.
  if (m == 1 || m == 2) {
    m += 12;
    y -= 1;
  }
  return ((13 * m + 8) / 5 + y / 400 + y / 4 + t.day + y - y / 100) % 7;
}

// Zeros go in front only up to `width`, and a longer number is never cut: Padded(7, 2) is "07",
// Padded(2024, 2) is "2024", and width 0 gives the bare digits.
String Padded(std::int32_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  String out(digits.size() < width ? width - digits.size() : 0, u'0');
  out.append(digits.begin(), digits.end());
  return out;
}

String Number(std::int32_t value) { return Padded(value, 0); }

String MonthName(std::int32_t month, std::size_t letters) {
  if (month < 1 || month > 12) return {};
  return String(kMonthNames[month - 1]).substr(0, letters);
}

String WeekdayName(const DateTime& t, std::size_t letters) {
  const int weekday = Weekday(t);
  if (weekday < 0) return u"null";
  return String(kWeekdayNames[weekday]).substr(0, letters);
}

// A letter or run length not listed gives an empty string, so that run vanishes. For "d" and "H"
// the run length is the width: day 5 gives "5" for "d" and "05" for "dd".
String Token(const DateTime& t, char16_t letter, std::size_t count) {
  switch (letter) {
    case u'y':
      if (count == 4) return Padded(t.year, 4);
      if (count == 2) return Padded(t.year % 100, 2);
      if (count == 1) return Number(t.year);
      break;
    case u'M':
      if (count == 4) return MonthName(t.month, String::npos);
      if (count == 3) return MonthName(t.month, 3);
      if (count == 2) return Padded(t.month, 2);
      if (count == 1) return Number(t.month);
      break;
    case u'd':
      if (count <= 2) return Padded(t.day, count);
      break;
    case u'E':
      if (count == 4) return WeekdayName(t, String::npos);
      if (count == 3) return WeekdayName(t, 3);
      if (count == 1) {
        const int weekday = Weekday(t);
        return weekday < 0 ? u"null" : kJapaneseWeekdays[weekday];
      }
      break;
    case u'a':
      if (count == 1) return t.hour <= 11 ? u"AM" : u"PM";
      break;
    case u'H':
      if (count <= 2) return Padded(t.hour, count);
      break;
    case u'h':
      if (count <= 2) return Padded(t.hour % 12, count);
      break;
    case u'm':
      if (count == 2) return Padded(t.minute, 2);
      break;
    case u's':
      if (count == 2) return Padded(t.second, 2);
      break;
    case u'S':
      // Tenths, hundredths or all three digits: millisecond 987 gives "9", "98" or "987".
      if (count == 1) return Number(t.millisecond / 100);
      if (count == 2) return Padded(t.millisecond / 10, 2);
      if (count == 3) return Padded(t.millisecond, 3);
      break;
    default:
      break;
  }
  return {};
}

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

DateTime DateTime::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder is negative for a time before the epoch, hence the added 1000 below.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<std::int32_t>(ms < 0 ? ms + 1000 : ms)};
}

String DateTime::format(std::u16string_view pattern) const {
  String out;
  char16_t letter = 0;   // the pending token's letter, 0 when none
  std::size_t count = 0;
  bool quoted = false;
  const auto flush = [&] {
    if (letter) out += Token(*this, letter, count);
    letter = 0;
    count = 0;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    // A doubled quote writes one quote and leaves the quoting as it was; a lone quote only toggles
    // it. At 9:05, "HH'h'mm" gives "09h05".
    if (c == u'\'') {
      flush();
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        out += u'\'';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && IsLetter(c)) {
      // A different letter ends the pending run first, so "yyyyMM" makes two tokens, while "yyy"
      // is one run of three, which Token leaves empty.
      if (c != letter) flush();
      letter = c;
      ++count;
    } else {
      flush();
      out += c;
    }
  }
  flush();
  return out;
}

}  // namespace vxl
