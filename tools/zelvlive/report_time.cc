/*
 * Both public functions share one helper that breaks the seconds down in UTC and differ only in
 * the pattern they pass.
 */
#include "tools/zelvlive/report_time.h"

#include <cstdio>
#include <ctime>

namespace {

std::string formatted(std::int64_t seconds, const char* format) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!gmtime_r(&t, &parts)) return "?";
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, format, &parts);
  // strftime gives 0 when the text does not fit; the longer pattern needs 20 characters.
  return n > 0 ? std::string(text, n) : "?";
}

}  // namespace

std::string consoleTime(std::int64_t seconds) { return formatted(seconds, "%Y-%m-%d %H:%M UTC"); }

std::string isoTime(std::int64_t seconds) { return formatted(seconds, "%Y-%m-%dT%H:%M:%SZ"); }
