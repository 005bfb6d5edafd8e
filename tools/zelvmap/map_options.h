// The command line of zelvmap:
//   zelvmap [DIR] --svg|--geojson|--html [--route FROM TO [EXCLUSION...]] [--language X]
//           [--no-grid] [--base FILE]... [--live FILE]
// --route takes every following word up to the next option as its start,
// destination and exclusions; it goes with --svg or --html. parseMapOptions
// gives the options or the reason they are wrong. Pure; cannot fail.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class MapFormat { svg, geojson, html };

struct MapOptions {
  std::optional<std::string> directory;
  MapFormat format = MapFormat::svg;
  bool route = false;
  std::string from, to;
  std::vector<std::string> exclusions;
  std::optional<std::string> language;
  bool grid = true;                 // the locator grid under the map
  std::vector<std::string> base;  // GeoJSON files of borders and coasts under the grid, in order
  std::optional<std::string> live;  // a zelvlive --json document drawn onto the map
  bool help = false;
  bool version = false;
};

struct OptionsError {
  std::string reason;
};

std::variant<MapOptions, OptionsError> parseMapOptions(const std::vector<std::string>& arguments);

extern const char* const kZelvmapHelp;
