// Small text pieces shared by the station reports: message texts, safe
// character ranges of record fields and callsign trimming.
//
// Every function accepts texts of any length (short or empty record fields
// included) and never reads past them. None can fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/short_string.h"
#include "zelvanor/core/session.h"

inline constexpr char CR = '\r';
inline constexpr std::string_view nineBlanks = "         ";
inline constexpr std::string_view sixBlanks = "      ";

// messageText(n), as a view into the language's copy (messageView): good
// for the rest of the query.
std::string_view msg(Session& s, int n);
// As msg, but nothing (and no read of the language file) for n = 0, a code
// that selects no message.
std::string_view msgOrNothing(Session& s, int n);

// Characters `from` (1-based) to from + count - 1, as far as the text reaches.
std::string characters(std::string_view text, std::size_t from, std::size_t count);
// A date field "YYMM" shown as "MM/YY" (characters 3-4, "/", characters 1-2).
std::string shownDate(std::string_view date);
// shownDate appended to `out`, without a temporary.
void appendShownDate(Text255& out, std::string_view date);
// The text before its first blank; empty when it has no blank.
std::string beforeFirstBlank(std::string_view text);
// A callsign up to its first blank (all of it when it has none).
std::string trimmedCallsign(std::string_view callsign);
// The blanks that bring the trimmed callsign to 9 characters.
std::string callsignFiller(std::string_view callsign);
// The text cut or padded with blanks to exactly `width` characters.
std::string fitted(std::string_view text, std::size_t width);
bool contains(std::string_view text, std::string_view part);
// A frequency field as a number of MHz, when it reads as one: blanks, then
// digits with one decimal point, then blanks ("  438.200" gives 438.2;
// blanks, "-1.0" and anything else give nothing).
std::optional<double> frequencyMHz(std::string_view frequency);
