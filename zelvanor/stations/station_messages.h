// Which numbered message names a station's kind, its three property codes
// and a link's state. 0 means "no message" (nothing is printed).
#pragma once

#include <cstdint>

int stationKindMessage(std::uint8_t stationKind);
int propertyCode1Message(std::uint8_t code);
int propertyCode2Message(std::uint8_t code);
int propertyCode3Message(std::uint8_t code);
int linkMessage(std::uint8_t linkStatus, std::uint8_t linkMode);
