/*
 * Cuts, pads, compares and parses the short blank-padded texts of station records, and fetches
 * message texts from the session's catalog. Apart from the message lookups the functions use
 * nothing but their arguments. Callsigns, dates and widths are handled by position, so short and
 * empty texts are caught before a substr or a subtraction could go out of range.
 */
#include "zelvanor/stations/report_text.h"

#include <charconv>

#include "zelvanor/core/session_objects.h"

std::string_view msg(Session& s, int n) { return messageView(s.messages, n); }

std::string_view msgOrNothing(Session& s, int n) { return n == 0 ? std::string_view() : messageView(s.messages, n); }

std::string characters(std::string_view text, std::size_t from, std::size_t count) {
  // Position 0 would wrap in from - 1, and a start past the end would make substr throw.
  if (from < 1 || from > text.size()) return {};
  return std::string(text.substr(from - 1, count));
}

void appendShownDate(Text255& out, std::string_view date) {
  if (date.size() >= 3) out += date.substr(2, 2);
  // The slash is written even for an empty date, which therefore shows as "/".
  out += '/';
  if (!date.empty()) out += date.substr(0, 2);
}

std::string shownDate(std::string_view date) {
  Text255 shown;
  appendShownDate(shown, date);
  return shown.str();
}

std::string beforeFirstBlank(std::string_view text) {
  std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(text.substr(0, blank));
}

std::string trimmedCallsign(std::string_view callsign) { return std::string(callsign.substr(0, callsign.find(' '))); }

std::string callsignFiller(std::string_view callsign) {
  std::size_t length = trimmedCallsign(callsign).size();
  // The lengths are unsigned, so 9 - length would wrap for a callsign of more than 9 characters.
  return length < 9 ? std::string(9 - length, ' ') : std::string();
}

std::string fitted(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Compared character by character where it stands: the texts are a field
// of a record and a query of a few characters, tested for every record of a
// walk, where a search of the library costs more than the comparison.
bool contains(std::string_view text, std::string_view part) {
  // Adding instead of subtracting the sizes keeps a part longer than the text from wrapping; an
  // empty part matches at once.
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t same = 0;
    while (same < part.size() && text[at + same] == part[same]) ++same;
    if (same == part.size()) return true;
  }
  return false;
}

std::optional<double> frequencyMHz(std::string_view frequency) {
  std::size_t begin = frequency.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  // For "  438.200" begin is 2 and the last nonblank is 8, so 7 characters remain.
  std::string_view number = frequency.substr(begin, frequency.find_last_not_of(' ') + 1 - begin);
  bool point = false, digits = false;
  for (char c : number) {
    // A second point fails this test and ends in the refusal below, as a minus sign does.
    if (c == '.' && !point) point = true;
    else if (c >= '0' && c <= '9') digits = true;
    else return std::nullopt;
  }
  if (!digits) return std::nullopt;
  double mhz = 0;
  std::from_chars(number.data(), number.data() + number.size(), mhz);
  return mhz;
}
