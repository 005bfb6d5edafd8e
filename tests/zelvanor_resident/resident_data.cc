/*
 * Fills a directory with what the resident tests run on: two language files, the language table,
 * and a database of three stations with its two text sources. The builders above writeResidentData
 * make the records, which fstBytes turns into the database file. The sources are aged last, since
 * writing them again would make them new.
 */
#include "tests/zelvanor_resident/resident_data.h"

#include <vector>

#include "tests/support/fst_bytes.h"
#include "zelvanor/stations/station_records.h"

namespace {

std::string languageFile(char code) {
  std::string text;
  for (int n = 1; n <= 240; ++n) text += code + std::to_string(n) + "\r\n";
  return text;
}

StationRecord station(const std::string& callsign, const std::string& locator) {
  StationRecord r;
  // Pads to nine characters; a longer callsign would make the unsigned difference wrap round and
  // the string constructor throw.
  r.callsign = callsign + std::string(9 - callsign.size(), ' ');
  r.updateDate = "9405";
  r.frequency = "  438.200";
  r.accessValue = 1200;
  r.shortName = "      ";
  r.locator = locator;
  return r;
}

LinkRecord link(int from, int to) {
  LinkRecord r;
  r.fromStation = static_cast<std::int16_t>(from);
  r.toStation = static_cast<std::int16_t>(to);
  r.linkDate = "9612";
  r.linkValue = 9600;
  r.linkStatus = 2;
  r.linkCost = 1;
  return r;
}

}  // namespace

void writeResidentData(const TempDir& dir) {
  dir.write("Zelvanor.G", languageFile('G'));
  dir.write("Zelvanor.E", languageFile('E'));
  dir.write("Zelvanor.SPK", "G\r\nDL=G\r\nG=E\r\nE=E\r\n");
  std::vector<StationRecord> stations = {station("DB0ABC", "JN48AB"), station("DB0MID", "JN48MM"),
                                         station("DB0XYZ", "JN49XX")};
  // A chain in both directions, 1-2-3, so a route from DB0ABC to DB0XYZ has to pass DB0MID.
  std::vector<LinkRecord> links = {link(1, 2), link(2, 1), link(2, 3), link(3, 2)};
  std::string fst = fstBytes(stations, links);
  dir.write("Zelvanor.FST", fst);
  dir.write("Zelvanor.STN",
            "DB0ABC,0,9405,0,0,0,438.200,1200,,JN48AB,first remark,second remark\r\n"
            "DB0MID,0,9405,0,0,0,438.200,1200,,JN48MM,middle,station\r\n"
            "DB0XYZ,0,9405,0,0,0,438.200,1200,,JN49XX,far,away\r\n");
  dir.write("Zelvanor.LNK", "DB0ABC,DB0MID,0,0,9612,9600,2,1\r\nDB0MID,DB0XYZ,0,0,9612,9600,2,1\r\n");
  dir.age("Zelvanor.STN", 100);
  dir.age("Zelvanor.LNK", 100);
}
