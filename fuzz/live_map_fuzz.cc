// Fuzzes zelvmap's reading of a zelvlive --json document and the live map
// drawn from it onto the sample network: the SVG, the GeoJSON and the page.
// Input: the live document.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "fuzz/support/fuzz_input.h"
#include "tools/zelvmap/document_out.h"
#include "tools/zelvmap/geojson_writer.h"
#include "tools/zelvmap/html_page.h"
#include "tools/zelvmap/live_state.h"
#include "tools/zelvmap/map_scene.h"
#include "tools/zelvmap/svg_map.h"
#include "zelvanor/stations/database_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = parseLiveState(std::string_view(reinterpret_cast<const char*>(data), size));
  auto* live = std::get_if<LiveState>(&parsed);
  if (live == nullptr) return 0;
  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory);
  if (loadStationDatabase(z.session)) {
    MapScene scene = buildScene(buildNetwork(z.session), mapLabels(z.messages), std::nullopt);
    scene.live = matchLiveState(scene.network, std::move(*live));
    DocumentOut svg(false), geojson(false), page(false);
    appendSvg(scene, svg, SvgForm::file);
    appendGeoJson(scene, geojson);
    appendHtmlPage(scene, page);
  }
  setEnv(nullptr);
  return 0;
}
