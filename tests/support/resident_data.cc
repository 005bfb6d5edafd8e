/*
 * Fills a directory with language files, a settings text and a three-station database, building
 * the station file in memory first and passing it on together with its source texts.
 */
#include "tests/support/resident_data.h"

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/language_files.h"
#include "tests/support/station_fixtures.h"

void writeResidentData(const TempDir& dir) {
  dir.write("Zelvanor.G", languageFile("G", 240));
  dir.write("Zelvanor.E", languageFile("E", 240));
  dir.write("Zelvanor.SPK", "G\r\nDL=G\r\nG=E\r\nE=E\r\n");
  // Links in service at 9600 baud, cost 1.
  std::vector<FixtureLink> network = {{1, 2, 1, 0, 0, 2, 9600}, {2, 1, 1, 0, 0, 2, 9600},
                                      {2, 3, 1, 0, 0, 2, 9600}, {3, 2, 1, 0, 0, 2, 9600}};
  std::string fst = fstBytes({station("DB0ABC", "  438.200", "JN48AB"), station("DB0MID", "  438.200", "JN48MM"),
                              station("DB0XYZ", "  438.200", "JN49XX")},
                             linkRecords(network));
  // The link text names each connection once, while network holds one record for each direction,
  // so these 2 rows stand beside 4 records.
  writeDatabase(dir, fst, "",
                {"DB0ABC,0,9405,0,0,0,438.200,1200,,JN48AB,first remark,second remark\r\n"
                 "DB0MID,0,9405,0,0,0,438.200,1200,,JN48MM,middle,station\r\n"
                 "DB0XYZ,0,9405,0,0,0,438.200,1200,,JN49XX,far,away\r\n",
                 "DB0ABC,DB0MID,0,0,9612,9600,2,1\r\nDB0MID,DB0XYZ,0,0,9612,9600,2,1\r\n"});
}
