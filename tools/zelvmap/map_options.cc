/*
 * Holds the help text and turns the argument list into a MapOptions or the reason it is refused.
 * One pass over the arguments fills the options and stops at the first error. Rules that join
 * several options, such as which format --route goes with, are checked after the pass, so the
 * order of the options does not matter to them. No file is opened here; paths are only stored.
 */
#include "tools/zelvmap/map_options.h"

const char* const kZelvmapHelp =
    "Usage: zelvmap [DIR] --svg|--geojson|--html [--route FROM TO [EXCLUSION...]]\n"
    "               [--language X] [--no-grid] [--base FILE]... [--live FILE]\n"
    "\n"
    "Draws the station network of the data directory DIR (default: ZELVDATA or\n"
    "SPDIR when it holds Zelvanor.STN, else the current or the installed data\n"
    "directory) from\n"
    "Zelvanor.FST and Zelvanor.STN, and writes to standard output:\n"
    "  --svg      an SVG map\n"
    "  --geojson  a GeoJSON FeatureCollection of the stations and links\n"
    "  --html     one self-contained page: the map, each station's report, and\n"
    "             a form that finds the route zelvanor finds\n"
    "  --route FROM TO [EXCLUSION...]  draws the route of zelvanor FROM TO ...\n"
    "             (with --svg or --html)\n"
    "  --language X  the language file as zelvanor /L:X chooses it (not stored)\n"
    "  --no-grid  leaves out the Maidenhead locator grid under the map\n"
    "  --base FILE  draws the lines and areas of a GeoJSON file (borders,\n"
    "             coasts) under the grid (with --svg or --html; may be repeated)\n"
    "  --live FILE  draws the live state of a zelvlive --json document: confirmed\n"
    "             links solid, stale ones faded and dashed, missing ones dashed,\n"
    "             unknown stations beside the map (GeoJSON: live, lastHeard, quality)\n"
    "\n"
    "A database that fails to load: zelvanor's message on standard error,\n"
    "nothing on standard output, exit code 1. Wrong arguments, or a live document\n"
    "that cannot be read: exit code 2.\n";

std::variant<MapOptions, OptionsError> parseMapOptions(const std::vector<std::string>& args) {
  MapOptions options;
  // Help and version count only as the sole argument, and they return before the check for a
  // format. Beside other arguments, --help ends as an unknown option.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    options.help = true;
    return options;
  }
  if (args.size() == 1 && args[0] == "--version") {
    options.version = true;
    return options;
  }
  int formats = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--svg" || a == "--geojson" || a == "--html") {
      options.format = a == "--svg" ? MapFormat::svg : a == "--geojson" ? MapFormat::geojson : MapFormat::html;
      // Counted rather than flagged, so that both a second format and the same one given twice are
      // refused at the end.
      ++formats;
    } else if (a == "--language") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return OptionsError{"--language needs a language code"};
      // ++i consumes the value, so the loop does not read it as an option or a directory. A
      // repeated --language replaces the earlier one, while --base collects its files in the order
      // given.
      options.language = args[++i];
    } else if (a == "--no-grid") {
      options.grid = false;
    } else if (a == "--base") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return OptionsError{"--base needs a GeoJSON file"};
      options.base.push_back(args[++i]);
    } else if (a == "--live") {
      if (options.live) return OptionsError{"--live given twice"};
      if (i + 1 >= args.size() || args[i + 1].empty()) return OptionsError{"--live needs a zelvlive --json file"};
      options.live = args[++i];
    } else if (a == "--route") {
      if (options.route) return OptionsError{"--route given twice"};
      options.route = true;
      // Takes every word up to the next argument that starts with "--". For "--route A B C --svg",
      // from is A, to is B and C is an exclusion. A data directory must therefore not follow these
      // words directly, or it would be read as an exclusion too. A word with a single dash is kept
      // as a route word.
      std::vector<std::string> words;
      while (i + 1 < args.size() && !args[i + 1].starts_with("--")) words.push_back(args[++i]);
      if (words.size() < 2) return OptionsError{"--route needs a start and a destination"};
      options.from = words[0];
      options.to = words[1];
      options.exclusions.assign(words.begin() + 2, words.end());
    } else if (a.starts_with("-")) {
      // Comes after all known options, so whatever still starts with a dash is refused rather than
      // taken for a directory.
      return OptionsError{"unknown option " + a};
    } else if (!options.directory) {
      options.directory = a;
    } else {
      return OptionsError{"more than one data directory"};
    }
  }
  // Zero formats fail here as well as two, so an empty argument list gives this reason.
  if (formats != 1) return OptionsError{"give one of --svg, --geojson and --html"};
  if (options.route && options.format == MapFormat::geojson) return OptionsError{"--route goes with --svg or --html"};
  if (!options.base.empty() && options.format == MapFormat::geojson) return OptionsError{"--base goes with --svg or --html"};
  return options;
}
