/*
 * Goes through the command-line words once, from left to right, and stops at the first one that is
 * wrong. The callsign is only stored on the way and brought into normal form after the last word,
 * so any other error is reported before a missing or corrupt callsign.
 */
#include "tools/zelvlive/live_options.h"

#include "tools/zelvlive/callsign.h"
#include "tools/zelvlive/table_text.h"

// The defaults and the exit statuses are written out here as plain text, so a change to
// LiveOptions or to the program's exit statuses must be repeated by hand.
const char* const kZelvliveHelp =
    "Usage: zelvlive [DIR] --call OWNCALL [--days N] [--proc DIR] [--mheard FILE]\n"
    "                [--routes FILE] [--json]\n"
    "Compares the station database in DIR (as zelvanor finds it) with what the\n"
    "node knows: the NET/ROM neighbours and nodes, the heard list and a saved\n"
    "ROUTES listing. Reports stale links, missing links, unknown stations and\n"
    "stations or links whose status is wrong, and the confirmed links.\n"
    "  --call OWNCALL  the own station (a station of the database)\n"
    "  --days N        how recently a station must be heard (default 7)\n"
    "  --proc DIR      the kernel's tables nr_neigh and nr_nodes (default /proc/net)\n"
    "  --mheard FILE   the heard list (default /var/lib/ax25/mheard/mheard.dat,\n"
    "                  else /var/ax25/mheard/mheard.dat)\n"
    "  --routes FILE   a ROUTES listing saved from node software\n"
    "  --json          the report as one JSON document\n"
    "Exit status: 0 the database and the tables agree, 1 something is reported,\n"
    "2 a wrong command line or an input that cannot be read.\n";

std::variant<LiveOptions, LiveOptionsError> parseLiveOptions(const std::vector<std::string>& arguments) {
  LiveOptions options;
  // Accepted only as the sole word; elsewhere it is taken as an option's value or refused as
  // unknown. The comma sets the flag first and then returns the options.
  if (arguments.size() == 1 && arguments[0] == "--help") return options.help = true, options;
  if (arguments.size() == 1 && arguments[0] == "--version") return options.version = true, options;
  std::optional<std::string> call;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Moves i on to the value so that the loop does not read it again as a word of its own; call
    // it once per option. The next word is taken even if it begins with "-".
    auto value = [&]() -> const std::string* { return i + 1 < arguments.size() ? &arguments[++i] : nullptr; };
    if (word == "--json") {
      options.json = true;
    } else if (word == "--call" || word == "--days" || word == "--proc" || word == "--mheard" ||
               word == "--routes") {
      const std::string* v = value();
      if (!v) return LiveOptionsError{word + " needs a value"};
      // An option given twice keeps its last value.
      if (word == "--call") call = *v;
      if (word == "--proc") options.procDirectory = *v;
      if (word == "--mheard") options.heardList = *v;
      if (word == "--routes") options.routesListing = *v;
      if (word == "--days") {
        std::optional<int> days = smallNumber(*v, 3650);
        // The limit above is only the upper one, so 0 has to be refused here.
        if (!days || *days < 1) return LiveOptionsError{"--days takes a number of days from 1 to 3650, not \"" + shownText(*v) + "\""};
        options.days = *days;
      }
    } else if (word.starts_with("-") && word.size() > 1) {
      return LiveOptionsError{"unknown option " + shownText(word)};
    } else if (options.directory) {
      return LiveOptionsError{"more than one directory: " + shownText(*options.directory) + " and " + shownText(word)};
    } else {
      // A lone "-" also ends up here, because the test for options asks for a second character.
      options.directory = word;
    }
  }
  if (!call) return LiveOptionsError{"--call OWNCALL is missing"};
  std::optional<std::string> normal = normalCallsign(*call);
  if (!normal) return LiveOptionsError{"\"" + shownText(*call) + "\" is not a callsign"};
  options.ownCall = *normal;
  return options;
}
