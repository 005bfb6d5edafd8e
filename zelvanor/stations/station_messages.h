// What the codes of the station database mean: the numbered message that
// names a station's kind, its three property codes and a link's state (0:
// no message, nothing is printed), and the fixed word for a kind, a
// station's operating state and a link's state, the same in every language
// (empty for a code without one). Pure; cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

int stationKindMessage(std::uint8_t stationKind);
int propertyCode1Message(std::uint8_t code);
int propertyCode2Message(std::uint8_t code);
int propertyCode3Message(std::uint8_t code);
int linkMessage(std::uint8_t linkStatus, std::uint8_t linkMode);

std::string_view stationKindWord(std::uint8_t stationKind);
std::string_view stationStateWord(std::uint8_t propertyCode1);
std::string_view linkStateWord(std::uint8_t linkStatus, std::uint8_t linkMode);
