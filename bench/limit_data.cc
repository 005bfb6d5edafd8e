/*
 * Builds a deterministic set of benchmark data on disk. writeLimitData lays out a station network
 * with makeStations, turns it into source text with stationLines and linkLines, has that compiled,
 * then fills two mailbox trees, one as it stands before harkback and one after. Stations refer to
 * each other by their index in one vector, so its order must not change between the steps. One
 * Random runs through the network and the user records: an added, dropped or moved draw changes
 * all random values after it. The first failure ends the run and leaves the files written so far
 * in place.
 */
#include "bench/limit_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/little_endian.h"
#include "tools/zelvcomp/compile_database.h"

namespace fs = std::filesystem;

namespace {

// Also the stride of the numbering: station i from 25 on belongs to hub i % 25, which linkLines
// relies on to find a neighbouring branch.
constexpr int kHubs = 25;
constexpr int kBranchDepth = 8;
// The same call is spelled out in the titles of requestOf and, in lower case, in init.zub; change
// them together.
constexpr char kBoxCall[] = "DB0ABC";

// A small fixed generator, so that every run writes the same bytes.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  // The multiplication wraps modulo 2^32, which is defined for unsigned values. The low bits of
  // such a generator repeat after short periods, so the lowest eight are dropped, leaving 0 to
  // 16777215.
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

// Multiplies before dividing, so that small percentages are not lost: 5000 at 1 % gives 50. The
// floor of 1 keeps each count usable.
int scaled(int limit, int percent) { return std::max(1, limit * percent / 100); }

// Writes value in base 26 with A as zero, the last letter changing fastest: letters(27, 3) is
// "ABB". Values from 26^count on wrap round and repeat.
std::string letters(int value, int count) {
  std::string out(static_cast<std::size_t>(count), 'A');
  for (int i = count - 1; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = static_cast<char>('A' + value % 26);
    value /= 26;
  }
  return out;
}

// Binary mode keeps the "\r\n" of addLine and the user records byte for byte. The stream is closed
// before it is tested, so that an error in the final flush is seen too.
bool writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::cerr << "cannot write " << path.string() << "\n";
  return static_cast<bool>(out);
}

void addLine(std::string& text, const std::string& line) { text += line + "\r\n"; }

// The Maidenhead locator (six characters) of a point.
std::string locatorOf(double longitude, double latitude) {
  // The shift makes both values non-negative, so the casts below round down. For hub 12 at 11.2
  // east, 46.5 north, x is 191.2 and y 136.5: 9 and 13 give "JN", 5 and 6 the digits, 14 and 12
  // the end, "JN56OM".
  double x = longitude + 180.0, y = latitude + 90.0;
  std::string loc(6, 'A');
  loc[0] = static_cast<char>('A' + static_cast<int>(x / 20));
  loc[1] = static_cast<char>('A' + static_cast<int>(y / 10));
  loc[2] = static_cast<char>('0' + static_cast<int>(std::fmod(x, 20) / 2));
  loc[3] = static_cast<char>('0' + static_cast<int>(std::fmod(y, 10)));
  loc[4] = static_cast<char>('A' + static_cast<int>(std::fmod(x, 2) * 12));
  loc[5] = static_cast<char>('A' + static_cast<int>(std::fmod(y, 1) * 24));
  return loc;
}

struct Station {
  std::string callsign;
  int hub = 0;       // the hub whose branches it belongs to
  int parent = -1;   // the station it hangs off; -1 for the first hub
  // Frequency records, that is, lines this station takes in Zelvanor.STN.
  int records = 1;
  double longitude = 0, latitude = 0;
};

// Callsign prefixes of the countries the network spans; each gets three letters.
const char* const kPrefixes[] = {"DB0", "DK0", "DO0", "OE1X", "HB9", "F5Z", "PI1", "ON0", "OK0", "SP9", "OZ0", "I1"};
// The prefix count decides which callsign each index gets, so a longer table renames stations and
// affects the fixed prefixes chosen in writeLimitData.
constexpr int kPrefixCount = static_cast<int>(sizeof kPrefixes / sizeof kPrefixes[0]);

// Adds stations until their records sum to exactly `records`; the number of stations follows from
// that. The first 25 are the hubs in chain order, so a small total may end within the backbone: 50
// records give 17 stations, all hubs.
std::vector<Station> makeStations(int records, Random& random) {
  std::vector<Station> stations;
  int written = 0;
  std::vector<int> lastOfHub(kHubs, -1), depthOfHub(kHubs, 0);
  for (int i = 0; written < records; ++i) {
    Station s;
    // Prefix and letters together are unique while i / 12 stays below 26^3. Station 5 becomes
    // "F5ZAAA-7" with the suffix added below.
    s.callsign = kPrefixes[i % kPrefixCount] + letters(i / kPrefixCount, 3);
    if (i % 17 == 5) s.callsign += "-7";
    if (i < kHubs) {
      s.hub = i;
      s.parent = i - 1;
      s.records = 3;
      s.longitude = -8.0 + 1.6 * i;
      s.latitude = 44.0 + 0.5 * (i % 7);
    } else {
      s.hub = i % kHubs;
      int& depth = depthOfHub[static_cast<std::size_t>(s.hub)];
      int& last = lastOfHub[static_cast<std::size_t>(s.hub)];
      // Every eighth station of a hub starts a new branch at the hub, the others hang off the one
      // before. For hub 0, station 25 hangs off 0, 50 off 25 and so on to 200; 225 starts again at
      // 0.
      s.parent = depth % kBranchDepth == 0 || last < 0 ? s.hub : last;
      ++depth;
      last = i;
      const Station& hub = stations[static_cast<std::size_t>(s.hub)];
      s.longitude = hub.longitude + (random.below(200) - 100) / 60.0;
      s.latitude = hub.latitude + (random.below(200) - 100) / 80.0;
      s.records = i % 5 == 3 ? 2 : (i % 13 == 7 ? 3 : 1);
    }
    // Cuts the last station short so that the total is met exactly: after 16 hubs with 48 of 50
    // records, the 17th keeps 2.
    s.records = std::min(s.records, records - written);
    written += s.records;
    stations.push_back(s);
  }
  return stations;
}

// Writes one line of twelve fields per record. The draws happen only for first records whose kind
// is not 1, so a change of kind shifts the random sequence.
std::string stationLines(const std::vector<Station>& stations, Random& random) {
  static const int kModems[] = {0, 3, 7, 20, 9};
  std::string text;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const Station& s = stations[i];
    int kind = i < kHubs ? 2 : static_cast<int>(i % 5);
    for (int r = 0; r < s.records; ++r) {
      char line[256];
      std::string frequency;
      if (kind == 1 && r == 0) {
        frequency = "-1.0";
      } else {
        char f[16];
        // First records lie on 40 steps from 144.600, of which steps 16 to 23 print as 144.8xx,
        // the frequency the benchmarks ask for. Further records are computed from i and r without
        // a draw.
        double mhz = r == 0 ? 144.600 + 0.0125 * static_cast<double>(random.below(40))
                            : 430.000 + 0.025 * static_cast<double>((static_cast<int>(i) * 7 + r * 53) % 380);
        std::snprintf(f, sizeof f, "%.3f", mhz);
        frequency = f;
      }
      std::string shortName = s.callsign.substr(s.callsign.size() >= 6 ? 3 : 0, 3) + std::to_string(r);
      if (r == 0) {
        // Some branch stations have no locator, station 34 being the first. Hubs always have one.
        std::string locator = i >= kHubs && i % 23 == 11 ? "" : locatorOf(s.longitude, s.latitude);
        std::snprintf(line, sizeof line, "%s,%d,9%d%02d,%d,%d,%d,%s,%d,%s,%s,Standort %zu Turm %d m,Remark %s",
                      s.callsign.c_str(), kind, static_cast<int>(i % 10), static_cast<int>(i % 12) + 1,
                      static_cast<int>(i % 7), kModems[i % 5], static_cast<int>(i % 9), frequency.c_str(),
                      r == 0 ? 1200 : 9600, shortName.c_str(), locator.c_str(), i, 20 + static_cast<int>(i % 180),
                      s.callsign.c_str());
      } else {
        // Keeps all twelve columns but fills only callsign, frequency, baud rate and short name.
        std::snprintf(line, sizeof line, "%s,,,,,,%s,9600,%s,,,", s.callsign.c_str(), frequency.c_str(),
                      shortName.c_str());
      }
      addLine(text, line);
    }
  }
  return text;
}

// The date is derived from the cost and needs no draw of its own: cost 10 gives "9011".
std::string linkLine(const Station& a, const Station& b, int kind, int mode, int value, int status, int cost) {
  char line[128];
  std::snprintf(line, sizeof line, "%s,%s,%d,%d,9%d%02d,%d,%d,%d", a.callsign.c_str(), b.callsign.c_str(), kind,
                mode, cost % 10, cost % 12 + 1, value, status, cost);
  return line;
}

// Writes the links in order of importance, backbone, then branches, then cross links, so that a
// small `lines` cuts the cross links first.
std::string linkLines(const std::vector<Station>& stations, int lines, Random& random) {
  std::string text = "# FROM,TO,KIND,MODE,YYMM,BAUD,STATUS,COST\r\n";
  std::set<std::pair<int, int>> joined;
  int written = 0;
  auto join = [&](int a, int b, int kind, int cost) {
    // Each pair is joined once, whichever way round it is given. A refused pair uses no draw here,
    // though the caller has already drawn its cost.
    if (a == b || written >= lines || !joined.insert({std::min(a, b), std::max(a, b)}).second) return;
    // Mode and status are drawn in statements of their own because C++ leaves the order of
    // argument evaluation open; within one call the bytes could differ between compilers.
    int mode = random.below(10) == 0 ? random.below(5) : 0;
    int status = random.below(4) == 0 ? 0 : 2;
    addLine(text, linkLine(stations[static_cast<std::size_t>(a)], stations[static_cast<std::size_t>(b)], kind, mode,
                           random.below(2) == 0 ? 1200 : 9600, status, cost));
    ++written;
  };
  const int count = static_cast<int>(stations.size());
  for (int i = 1; i < std::min(count, kHubs); ++i) join(i - 1, i, 0, 10);
  for (int i = kHubs; i < count; ++i) {
    // Leaves of a branch are sometimes user accesses: the route can only end there.
    int kind = i % 11 == 0 ? 1 : (i % 3 == 0 ? 2 : 0);
    join(stations[static_cast<std::size_t>(i)].parent, i, kind, 5 + random.below(56));
  }
  // The cap on tries ends the loop when too few pairs exist. With no station beyond the hubs every
  // b lies past the end, and only the backbone is written, fewer than `lines`.
  for (int tries = 0; written < lines && tries < 50 * lines; ++tries) {
    int a = kHubs + random.below(std::max(1, count - kHubs));
    // The added 1 moves on one hub: a = 30 of hub 5 with one stride gives 56 of hub 6. The cost of
    // 200 to 255 compares with 10 for a backbone link.
    int b = a + kHubs * (1 + random.below(3)) + 1;  // a branch of the next hub
    if (b >= count) continue;
    join(a, b, 3, 200 + random.below(56));
  }
  return text;
}

// One list line of the tell board: columns 9-14 sender, 15 mark, 32 target, 62 title.
std::string listLine(const std::string& sender, char mark, const std::string& target, const std::string& title,
                     int number) {
  // Number, space and two digits fill columns 1 to 8. The sender may have at most 6 characters and
  // the target at most 30; a longer one would make the padding length wrap round.
  char head[16];
  std::snprintf(head, sizeof head, "%5d %02d", number % 100000, number % 60);
  std::string text = head;
  text += sender + std::string(6 - sender.size(), ' ');
  text += mark;
  text += "0512 1530   1234";
  text += target + std::string(30 - target.size(), ' ');
  return text + title;
}

// Gives six characters, or five for every ninth user: 23 is "OL3AAC", 4 is "DL4AA". The shortened
// calls can repeat, as 184 gives "DL4AA" too.
std::string userCall(int i) {
  std::string call = std::string(1, "DFGO"[i % 4]) + "L" + std::to_string(i % 10) + letters(i / 10, 3);
  if (i % 9 == 4) call.resize(5);
  return call;
}

// Builds one fixed 512-byte record. It starts zeroed and `text` copies at most width - 1
// characters, so each text field ends in a zero and unset bytes stay zero. Numbers go through the
// put functions, as their offsets are mostly odd.
std::string userRecord(int i, const std::string& myBbs, Random& random) {
  unsigned char r[512] = {};
  auto text = [&r](std::size_t offset, std::size_t width, const std::string& value) {
    std::copy_n(value.begin(), std::min(width - 1, value.size()), r + offset);
  };
  text(0, 7, userCall(i));
  text(7, 15, "Name" + std::to_string(i));
  text(22, 25, myBbs);
  text(47, 21, "%c de %y>");
  text(68, 4, i % 3 == 0 ? "E" : "G");
  text(72, 40, i % 4 == 0 ? "" : "secret" + std::to_string(i));
  text(112, 80, "");
  text(192, 21, i % 5 == 0 ? "DIR NEWS" : "");
  putU16(r, 213, static_cast<std::uint16_t>(i % 3));
  putU16(r, 215, static_cast<std::uint16_t>(20 + i % 30));
  // The times around it keep an order: the one at 223 is never later than base, the one at 227
  // never earlier.
  std::int32_t base = 788918400 + random.below(31536000);
  putI32(r, 219, base);
  putI32(r, 223, base - random.below(100000));
  putI32(r, 227, base + random.below(5000));
  putI32(r, 231, random.below(500));
  putI32(r, 235, random.below(500));
  putI32(r, 239, random.below(2000));
  putI32(r, 243, random.below(3000));
  putU8(r, 247, 1);
  putI32(r, 283, base - random.below(1000000));
  putU8(r, 316, 1);
  return std::string(reinterpret_cast<const char*>(r), sizeof r);
}

bool writeUsers(const fs::path& box, int users, const std::string& mailbox, Random& random) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(users) * 512);
  for (int i = 0; i < users; ++i) {
    // One user in 40 gets `mailbox`, 2500 of 100,000. The others spread over 300 calls from DB0AAA
    // to DB0ALN, which cannot meet DB0ZZZ.
    std::string myBbs = i % 40 == 7 ? mailbox : "DB0" + letters(i % 300, 3);
    bytes += userRecord(i, myBbs + ".#BAY.DEU.EU", random);
  }
  return writeFile(box / "users.zub", bytes);
}

// Called for both trees, which therefore get identical settings. The INFO board's T entry belongs
// to the info/info/t directory that writeTellBoard creates.
bool writeMailboxFiles(const fs::path& box) {
  std::string init;
  addLine(init, "mycall db0abc");
  addLine(init, "boxaddress   db0abc.#bay.deu.eu");
  addLine(init, "infopath info");
  addLine(init, "userpath user");
  std::string bulletin;
  const char* const mains[] = {"ALLE", "AMSAT", "CB", "DX", "HAM", "INFO", "IT", "KURIER", "PACKET", "WX"};
  for (const char* main : mains) {
    addLine(bulletin, std::string(main) + " board " + main);
    for (int sub = 0; sub < 4; ++sub) addLine(bulletin, " " + std::string(main) + std::to_string(sub) + " part");
    if (std::string(main) == "INFO") addLine(bulletin, " T tell requests");
  }
  std::string rules;
  const char* const kRules[] = {"3 DIRECTORY", "1 READ", "4 LIST", "1 CHECK", "2 HELP", "1 USERS",
                                "3 VERSION", "3 WHOIS", "2 MYBBS", "3 PATH", "1 STATUS", "2 QTH"};
  for (const char* rule : kRules) addLine(rules, rule);
  std::string cfg = "# tallymox settings\r\nlifetime=30\r\nsavepfad=.\r\nsavename=ALLE\r\nsysop=DL1ABC\r\n";
  return writeFile(box / "init.zub", init) && writeFile(box / "bulletin.zub", bulletin) &&
         writeFile(box / "harkback.chk", rules) && writeFile(box / "tallymox.cfg", cfg);
}

// `allowed` decides whether writeTellBoard writes an answer file for the request.
struct Request {
  std::string title;
  bool allowed;
};

Request requestOf(int n) {
  switch (n % 6) {
    case 0: return {"DIR NEWS @ DB0ABC", true};
    case 1: return {"READ " + std::to_string(1000 + n) + " @ DB0ABC", true};
    case 2: return {"LIST ALL @DB0ABC", true};
    case 3: return {"HELP FORWARD @ DB0ABC", true};
    case 4: return {"KILL ALL @ DB0ABC", false};
    default: return {"WHOIS DL1ABC @ DB0ABC", true};
  }
}

// The tell board before harkback (new requests ">") and after it ("R"),
// with the answer files the mailbox writes in between.
bool writeTellBoard(const fs::path& box, const fs::path& post, int lines, int& requests) {
  std::string before, after;
  requests = 0;
  bool ok = true;
  for (int n = 1; n <= lines; ++n) {
    // At equal percent n * 7 stays below the number of users, at most 70,000 against 100,000, so
    // each sender has a record in users.zub.
    std::string sender = userCall(n * 7);
    if (sender.size() > 6) sender.resize(6);
    bool isRequest = n % 40 == 3;
    bool elsewhere = n % 97 == 0;
    Request request = requestOf(n);
    std::string title = isRequest ? request.title : "DIR ALL @ DB0ABC";
    std::string target = elsewhere ? "DB0XYZ" : (n % 2 == 0 ? kBoxCall : "");
    char oldMark = n % 13 == 0 ? 'R' : 'T';
    if (isRequest && !elsewhere) {
      before += listLine(sender, '>', target, title, n) + "\r\n";
      after += listLine(sender, 'R', target, title, n) + "\r\n";
      ++requests;
      if (request.allowed) {
        std::string answer;
        int answerLines = n % 4000 == 3 ? 600 : 5 + n % 30;
        for (int k = 1; k <= answerLines; ++k)
          addLine(answer, std::to_string(k) + " DL1ABC  " + std::to_string(2000 + k) + "  12.05.95 Bulletin text line");
        ok = ok && writeFile(post / ("harkback." + std::to_string(n)), answer);
      }
    } else {
      char mark = isRequest ? '>' : oldMark;
      std::string line = listLine(sender, mark, target, title, n) + "\r\n";
      before += line;
      after += line;
    }
  }
  fs::create_directories(box / "info/info/t");
  fs::create_directories(post / "info/info/t");
  return ok && writeFile(box / "info/info/t/list.zub", before) && writeFile(post / "info/info/t/list.zub", after);
}

bool writeTellData(const fs::path& box, int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n)
    addLine(text, "ALLE @ WW < DL1ABC Weekly bulletin " + std::to_string(n) + " of the region");
  return writeFile(box / "tell.dat", text);
}

// Overwrites existing copies, so a directory can be filled again. The error code form reports a
// failure as false instead of throwing.
bool copyLanguageFiles(const fs::path& from, const fs::path& to) {
  std::error_code error;
  for (const char* name : {"Zelvanor.G", "Zelvanor.E", "Zelvanor.SPK"}) {
    fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, error);
    if (error) {
      std::cerr << "cannot copy " << (from / name).string() << ": " << error.message() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

// `percent` must be at least 1: that gives 17 stations, enough for the index 12 used for the
// locator field.
int writeLimitData(const std::string& directory, int percent, const std::string& languageSource,
                   LimitDataNames& names) {
  fs::path root(directory), box = root / "mailbox", post = root / "mailbox-post";
  std::error_code error;
  fs::create_directories(box, error);
  fs::create_directories(post, error);
  if (error) {
    std::cerr << "cannot create " << directory << ": " << error.message() << "\n";
    return 1;
  }
  Random random(4711);
  names.stationRecords = scaled(5000, percent);
  names.linkLines = scaled(5000, percent);
  names.users = scaled(100000, percent);
  names.listLines = scaled(10000, percent);

  std::vector<Station> stations = makeStations(names.stationRecords, random);
  // The || runs left to right, so the station lines take their draws before the link lines.
  if (!writeFile(root / "Zelvanor.STN", stationLines(stations, random)) ||
      !writeFile(root / "Zelvanor.LNK", linkLines(stations, names.linkLines, random)) ||
      !copyLanguageFiles(languageSource, root))
    return 1;
  // Reads the source files just written, so it has to follow them.
  if (int code = compileDatabase(pathsInDirectory(directory)).exitCode; code != 0) return code;

  names.firstHub = stations.front().callsign;
  // With fewer than 25 stations the last one is the end of the backbone.
  names.lastHub = stations[static_cast<std::size_t>(std::min<int>(kHubs, static_cast<int>(stations.size())) - 1)].callsign;
  names.routePrefix = "OZ0A";
  // Matches DK0ABA to DK0ABZ, stations 313 to 613 in steps of 12, so all 26 need at least 614
  // stations.
  names.listPrefix = "DK0AB";
  names.frequency = "144.8";
  names.field = locatorOf(stations[12].longitude, stations[12].latitude).substr(0, 4);
  names.mailbox = "DB0ZZZ";

  if (!writeUsers(box, names.users, names.mailbox, random) || !writeMailboxFiles(box) ||
      !writeMailboxFiles(post) || !writeTellBoard(box, post, names.listLines, names.requests) ||
      !writeTellData(box, std::max(1, names.listLines / 10)))
    return 1;
  return 0;
}
