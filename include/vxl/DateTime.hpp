#pragma once
// Calendar time in local time, and its text form through a small pattern language.
#include <cstdint>

#include "vxl/String.hpp"

namespace vxl {

/// A moment in local time. Fields hold what the clock gave; nothing is normalised.
struct DateTime {
  std::int32_t year = 0;         ///< e.g. 2014
  std::int32_t month = 0;        ///< 1..12
  std::int32_t day = 0;          ///< 1..31
  std::int32_t hour = 0;         ///< 0..23
  std::int32_t minute = 0;       ///< 0..59
  std::int32_t second = 0;       ///< 0..59 (60 in a leap second)
  std::int32_t millisecond = 0;  ///< 0..999

  /// The current local time, to the millisecond.
  static DateTime Now();

  /// Writes the time out by `pattern`. Runs of one ASCII letter are tokens:
  ///   yyyy yy y   year (4 digits at least), year mod 100, year
  ///   MMMM MMM MM M   month name, its first three letters, 2 digits, number
  ///   dd d   day;  HH H   hour 0-23;  hh h   hour mod 12 (noon is 00);  mm   minute;  ss   second
  ///   S SS SSS   tenths, hundredths, milliseconds;  a   AM / PM
  ///   EEEE EEE   English weekday, its first three letters;  E   Japanese weekday (日 ... 土)
  /// Any other run of letters (a single m, "yyy", ...) writes nothing. Text between apostrophes
  /// is copied as it is; two apostrophes in a row write one. Other characters are copied.
  String format(std::u16string_view pattern) const;

  bool operator==(const DateTime&) const = default;  ///< every field equal
};

}  // namespace vxl
