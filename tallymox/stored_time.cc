/*
 * Turns second counts and day numbers into text by integer arithmetic. storedTimeText shifts its
 * value, splits it into a day number and a second of the day, and has dateFromDays find the date.
 * Only today() asks the system.
 */
#include "tallymox/stored_time.h"

#include <ctime>

namespace {

constexpr std::int64_t kStoredTimeShift = 14400;
constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds toward zero. Stored time 1 becomes -14399 after the shift,
// which must be day -1, second 72001 (31.12.1969 20:00), not day 0 with a negative time.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Right for 0 to 99 only; a larger value would give a character that is no digit.
std::string twoDigits(std::int64_t value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

CalendarDate dateFromDays(std::int64_t days) {
  // Counts in eras of 400 years (146097 days) from 0000-03-01, so that the
  // leap day falls at the end of each counted year.
  std::int64_t z = days + 719468;
  std::int64_t era = floorDiv(z, 146097);
  std::int64_t dayOfEra = z - era * 146097;
  // Takes out leap days before dividing: day 1460 is the leap day closing year 3, and (1460 - 1) /
  // 365 stays 3.
  std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // March to July have 153 days, a pattern that repeats: dayOfYear 31 gives month 1, day 1, which
  // is 1 April.
  std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

std::string storedTimeText(std::int32_t storedTime) {
  if (storedTime <= 0) return "---";
  std::int64_t seconds = static_cast<std::int64_t>(storedTime) - kStoredTimeShift;
  std::int64_t days = floorDiv(seconds, kSecondsPerDay);
  std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  CalendarDate date = dateFromDays(days);
  return twoDigits(date.day) + "." + twoDigits(date.month) + "." + std::to_string(date.year) + "  " +
         twoDigits(secondOfDay / 3600) + ":" + twoDigits(secondOfDay % 3600 / 60);
}

std::string dateText(const CalendarDate& date) {
  return std::to_string(date.day) + "." + std::to_string(date.month) + "." + std::to_string(date.year);
}

CalendarDate today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CalendarDate date;
  date.year = local.tm_year + 1900;
  date.month = local.tm_mon + 1;
  date.day = local.tm_mday;
  return date;
}
