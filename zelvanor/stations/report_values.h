// The answers of the station reports as values: what a report found, the
// numbers it computed and the texts of the language it shows, before any
// layout. A report computes its value (compute*), a writer lays it out;
// the text writers (write*) give the bytes zelvanor has always answered
// with, another writer (JSON, a map's popup) takes the same value.
//
// Every value keeps what the report showed, quirks included: a record the
// report read stays as read (text fields as in the file, blanks kept), a
// link partner outside the database is the record read before it, as the
// text shows it. A status carries its code, a fixed word that does not
// depend on the language (empty for a code without one) and the language's
// text (empty where the report shows none). Numbers are numbers: distances
// in km (unknownDistance when unknown), bearings in degrees, the MHz of a
// frequency field through frequencyMHz (report_text.h). Computing a
// value reads the station database and the messages as the text report
// does and cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"
#include "zelvanor/stations/station_records.h"
#include "zelvanor/stations/stn_file.h"

// A coded field: its byte, the fixed word for it, the language's text.
struct CodedText {
  std::uint8_t code = 0;
  std::string_view word;  // "" when the code has no word
  Text255 text;           // the message the report shows for it ("" for none)
};


struct StationLinkValue {
  LinkRecord link;        // linkValue is the link's baud rate
  StationRecord partner;  // the station the link leads to, as read
  double distanceKm = unknownDistance;
  double bearingDegrees = 0;  // defined only where the distance is known and not 0
  CodedText state;            // linkStatus; the word also follows linkMode
};

struct StationReportValue {
  bool listed = false;       // the callsign has a line in Zelvanor.STN (else there is no report)
  bool inDatabase = false;   // the database holds it (else only `query` counts)
  ShortString<9> query;      // the callsign asked for, padded
  std::int16_t number = 0;   // its first record
  StationRecord station;     // the first record
  std::vector<StationRecord> records;  // all its records, first included (short names, access frequencies)
  StnRemarks remarks;        // of its Zelvanor.STN line
  CodedText kind;            // stationKind
  CodedText state;           // propertyCode1
  CodedText mode;            // propertyCode2: the modes and baud rates of its user access
  CodedText power;           // propertyCode3: its power supply
  std::optional<Coordinates> position;  // none for a blank locator
  std::vector<StationLinkValue> links;
};

struct LocatorReportValue {
  ShortString<9> query;     // as asked
  std::string locator;      // its first six characters
  Coordinates position;
  std::optional<std::string> ownLocator;  // OWNQTH when it has six characters
  double distanceKm = 0;    // from the own station, when there is one
  double bearingDegrees = 0;
};

struct FieldStationValue {
  StationRecord station;
  CodedText state;           // propertyCode1
  CodedText kind;            // stationKind, the text without its first "(" and ")"
  std::optional<std::string> ownLocator;  // OWNQTH's first six characters when they are six
  double distanceKm = unknownDistance;    // from the own station
  double bearingDegrees = 0;
};

struct FieldReportValue {
  std::string field;        // the query up to its first blank
  std::vector<FieldStationValue> stations;
};

struct FrequencyReportValue {
  std::string shownQuery;   // the frequency as the heading shows it (a "." added)
  std::vector<std::string> callsigns;  // each as its record has it, blanks kept
};

struct PrefixReportValue {
  std::string prefix;
  std::vector<std::string> callsigns;  // each as its record has it, blanks kept
  bool reachesEnd = false;  // the last callsign is the database's last station
};

struct StatisticsValue {
  std::int16_t stationCount = 0;
  int stationLimit = kMaxStations;
  std::int16_t linkCount = 0;
  int linkLimit = kMaxLinks;
  std::int32_t freeMemory = 0;  // bytes
};
