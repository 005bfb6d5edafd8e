// generate_limit_data DIR [PERCENT] [LANGUAGE-DIR]: writes the benchmark data
// at PERCENT of the database limits (default 100) into DIR, with the
// language files from LANGUAGE-DIR (default: the project's data/), and
// DIR/names.sh, the names the benchmarks query as shell assignments.
#include <fstream>
#include <iostream>
#include <string>

#include "bench/limit_data.h"

#ifndef SUITE_SOURCE_DATA
#define SUITE_SOURCE_DATA "data"
#endif

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: generate_limit_data DIR [PERCENT] [LANGUAGE-DIR]\n";
    return 2;
  }
  std::string directory = argv[1];
  int percent = argc > 2 ? std::stoi(argv[2]) : 100;
  if (percent < 1 || percent > 100) {
    std::cerr << "PERCENT must be 1 to 100\n";
    return 2;
  }
  LimitDataNames names;
  if (int code = writeLimitData(directory, percent, argc > 3 ? argv[3] : SUITE_SOURCE_DATA, names); code != 0)
    return code;
  std::ofstream out(directory + "/names.sh");
  out << "first_hub=" << names.firstHub << "\nlast_hub=" << names.lastHub << "\nroute_prefix=" << names.routePrefix
      << "\nlist_prefix=" << names.listPrefix << "\nfrequency=" << names.frequency << "\nfield=" << names.field
      << "\nmailbox=" << names.mailbox << "\nstation_records=" << names.stationRecords
      << "\nlink_lines=" << names.linkLines << "\nusers=" << names.users << "\nlist_lines=" << names.listLines
      << "\nrequests=" << names.requests << "\n";
  out.close();
  if (!out) {
    std::cerr << "cannot write " << directory << "/names.sh\n";
    return 1;
  }
  return 0;
}
