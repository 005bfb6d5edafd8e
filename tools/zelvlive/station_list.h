// The station database as zelvlive needs it: every station by callsign
// with its kind, status and locator, and the link records, read once from
// the bytes of Zelvanor.FST with the database's record decoder. Nothing is
// written and zelvanor's own load is not used.
//
// readStationList checks the counts against the limits and the length of
// the file; a station is the first of its records, and a link record
// naming a station number outside the file is left out. Callsigns are in
// their normal form when they have one (station records hold them as the
// sysop wrote them, blank-padded). A failure gives the reason. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zelvanor/stations/station_records.h"

struct ListedStation {
  std::string callsign;
  int number = 0;  // the station number of its first record
  std::uint8_t stationKind = 0;
  std::uint8_t propertyCode1 = 0;
  std::string locator;  // six characters, or empty when unknown
};

struct StationList {
  std::vector<ListedStation> stations;  // in the order of the file
  std::vector<LinkRecord> links;
  std::map<std::string, std::size_t> byCallsign;  // index into stations
  std::vector<std::size_t> stationOfRecord;        // record number -> index into stations

  const ListedStation* find(const std::string& callsign) const;
  // The station holding record n, or null for a number outside the file.
  const ListedStation* station(int n) const;
};

std::variant<StationList, std::string> readStationList(std::string_view bytes);
