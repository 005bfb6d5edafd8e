/*
 * Turns station database codes into message numbers and fixed words by indexing constant tables,
 * with a fallback for a code past a table's end. The message and word functions for one code are
 * separate tables, so their entries must stay in the same order.
 */
#include "zelvanor/stations/station_messages.h"

#include <iterator>

namespace {

template <std::size_t N>
int pick(const int (&table)[N], std::uint8_t value, int other) {
  // The value is unsigned, so the upper bound is the only check needed.
  return value < N ? table[value] : other;
}

}  // namespace

int stationKindMessage(std::uint8_t stationKind) {
  // Not ascending: kind 2 gives 136 and kind 3 gives 135.
  static constexpr int table[] = {133, 134, 136, 135, 138};
  return pick(table, stationKind, 0);
}

int propertyCode1Message(std::uint8_t code) {
  static constexpr int table[] = {141, 142, 143, 144, 145, 146, 147};
  return pick(table, code, 148);
}

int propertyCode2Message(std::uint8_t code) {
  // Message 155 is not used.
  static constexpr int table[] = {153, 154, 156, 158, 159, 160, 161, 162, 164, 165, 166, 232,
                                  167, 168, 157, 163, 230, 231, 233, 234, 235, 236, 237};
  // The table covers codes 0 to 22; code 14 gives 157, code 23 gives 169.
  return pick(table, code, 169);
}

int propertyCode3Message(std::uint8_t code) {
  static constexpr int table[] = {175, 176, 177, 178, 179, 180, 181, 182, 184};
  return pick(table, code, 183);
}

int linkMessage(std::uint8_t linkStatus, std::uint8_t linkMode) {
  // A status of 0 or 1 decides alone, whatever linkMode holds; linkStateWord tests the same limit.
  if (linkStatus <= 1) return 126;
  static constexpr int table[] = {122, 123, 125, 124, 127};
  return pick(table, linkMode, 0);
}

std::string_view stationKindWord(std::uint8_t stationKind) {
  static constexpr std::string_view words[] = {"digipeater", "linkDigipeater", "node", "mailbox", "gateway"};
  return stationKind < std::size(words) ? words[stationKind] : std::string_view();
}

std::string_view stationStateWord(std::uint8_t code) {
  static constexpr std::string_view words[] = {"operational", "testing", "faulty",  "switchedOff",
                                               "beingBuilt",  "planned", "partTime"};
  // Unlike the kind and link words, an out-of-range code still yields a word.
  return code < std::size(words) ? words[code] : std::string_view("unknown");
}

std::string_view linkStateWord(std::uint8_t linkStatus, std::uint8_t linkMode) {
  if (linkStatus <= 1) return "noDetails";
  static constexpr std::string_view words[] = {"inOperation", "disturbed", "testing", "switchedOff", "planned"};
  return linkMode < std::size(words) ? words[linkMode] : std::string_view();
}
