// The station network as the map shows it, built from the database that
// zelvanor's engine has loaded into the session it is given.
//
// A station is one callsign: the records that carry it (one per access
// frequency) are one symbol, numbered by the record zelvanor's findStation
// gives for it. A link is one pair of stations: both directions and
// repeated records make one link, which shows the fields of the first of
// its records in link-table order. Links whose ends lie outside the station
// table, or join a station to itself, are left out. The network holds
// numbers only (12 bytes a station, 8 a link): a station's callsign and
// locator are read in the load's station records where they lie, a link's
// fields decoded from the load's link records, so a network is good for as
// long as the load it was built from (the network keeps its session for
// that), which must hold its records (DatabaseForm::held). The
// cost is O(S + L) work (the link records are paired through a table of
// pairs), with no allocation per station or link. Cannot fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/station_records.h"

// Station and record numbers stay below 2^15 (a load holds at most 5000
// station and 10,000 link records), so they are kept in 16 bits. What a
// station shows of its first record and a link of its first record is read
// from the load where it lies.
struct MapStation {
  std::uint8_t stationKind = 0;     // of the first record
  std::uint8_t callsignLength = 0;  // of the callsign without trailing blanks
  bool located = false;             // a usable locator
  bool plainCallsign = true;        // the callsign is XML text as it stands (plainXmlText)
  std::uint16_t number = 0;         // the station number zelvanor's lookups give (0: not found by them)
  std::uint16_t firstRecord = 0;    // the first record that carries the callsign (readStation gives all of it)
  std::uint16_t lastRecord = 0;     // the last one (see Network::nextRecord)
  std::uint16_t linkCount = 0;      // links (pairs) at the station
  const unsigned char* firstRecordBytes = nullptr;  // where the first record lies in the load

  // The first record's bytes in the load (a station is made only of records
  // the load holds).
  const unsigned char* record() const { return firstRecordBytes; }
  // The 9-character callsign of the first record (its nine bytes lie in
  // the load), and the same without trailing blanks.
  std::string_view key() const { return stationCallsignIn(record()); }
  std::string_view callsign() const { return key().substr(0, callsignLength); }
  std::string_view locator() const { return stationLocatorIn(record()); }
  // Where the locator puts the station, by zelvanor's arithmetic (when located).
  Coordinates position() const { return locatorToCoordinates(locator()); }
};

struct MapLink {
  std::uint16_t from = 0;         // station indexes into Network::stations
  std::uint16_t to = 0;
  std::uint16_t firstLink = 0;    // the first record of the pair in the load's link table (linkRecordOf)
  std::uint16_t recordCount = 0;  // records of the pair, both directions
};

struct Network {
  int recordCount = 0;                        // station records S (numbered 1..S; readStation gives each)
  std::vector<std::int16_t> stationOfRecord;  // record number -> station index, -1 for index 0
  std::vector<std::uint16_t> nextRecord;      // record number -> the station's next record, 0 after its last
  std::vector<MapStation> stations;           // by first record
  std::vector<MapLink> links;                 // by the first record of each pair
  bool callsignOrder = true;                  // the records are sorted by callsign
  std::int64_t databaseTime = 0;              // Zelvanor.FST's time stamp (seconds since 1970)
  Session* session = nullptr;                 // whose database the network was built from
};

Network buildNetwork(Session& session);
// Whether a station's locator can be placed on the map: exactly six
// characters in the Maidenhead ranges (field letters A-R, square digits,
// subsquare letters A-X, either case). zelvanor converts any six
// characters; the map draws only these.
bool isUsableLocator(std::string_view locator);
// Whether both ends of a link have a usable locator.
inline bool bothLocated(const Network& network, const MapLink& link) {
  return network.stations[link.from].located && network.stations[link.to].located;
}
// The first record of a pair, decoded from the load.
inline LinkRecord linkRecordOf(const Network& network, const MapLink& link) {
  LinkRecord record;
  network.session->database.readLink(link.firstLink, record);
  return record;
}
