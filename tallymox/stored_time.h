// Dates and times of tallymox, computed on the Gregorian calendar by the
// program itself (no time-zone lookup).
//
// storedTimeText turns a time field of users.zub (signed seconds) into
// "DD.MM.YYYY  HH:MM": 0 or less gives "---", otherwise the value less
// 14400 seconds is taken as seconds after 1970-01-01 00:00; seconds are
// dropped, not rounded. dateText writes a date as day.month.year without
// leading zeros ("5.3.1995"). Pure functions; they cannot fail.
#pragma once

#include <cstdint>
#include <string>

struct CalendarDate {
  std::int64_t year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

// The date `days` days after 1970-01-01 (negative: before it).
CalendarDate dateFromDays(std::int64_t days);

std::string storedTimeText(std::int32_t storedTime);

std::string dateText(const CalendarDate& date);

// Today's date from the system clock, in the local time of the system.
CalendarDate today();
