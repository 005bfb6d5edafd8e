#include "tools/zelvmap/zelvmap_run.h"

#include <string>

#include "tools/zelvmap/database_session.h"
#include "tools/zelvmap/geojson_writer.h"
#include "tools/zelvmap/html_page.h"
#include "tools/zelvmap/map_scene.h"
#include "tools/zelvmap/svg_map.h"

int runZelvmap(const MapOptions& options) {
  if (std::optional<SessionFailure> failure = openDatabase(options.directory, options.language)) {
    writeStandardErrorText(failure->message);
    return failure->exitCode;
  }
  Network network = buildNetwork();
  MapLabels labels = mapLabels();
  std::optional<MapRoute> route;
  if (options.route) route = computeRoute(options.from, options.to, options.exclusions);
  MapScene scene = buildScene(std::move(network), std::move(labels), std::move(route));
  DocumentOut doc(true);
  switch (options.format) {
    case MapFormat::svg: appendSvg(scene, doc, true); break;
    case MapFormat::geojson: appendGeoJson(scene, doc); break;
    case MapFormat::html: appendHtmlPage(scene, doc); break;
  }
  return doc.finish();
}
