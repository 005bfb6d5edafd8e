#include "tools/zelvmap/zelvmap_run.h"

#include <string>

#include "tools/zelvmap/map_database.h"
#include "tools/zelvmap/geojson_writer.h"
#include "tools/zelvmap/html_page.h"
#include "tools/zelvmap/map_scene.h"
#include "tools/zelvmap/svg_map.h"

int runZelvmap(const MapOptions& options) {
  auto opened = openMapDatabase(options.directory, options.language);
  if (auto* failure = std::get_if<MapDatabaseFailure>(&opened)) {
    writeStandardErrorText(failure->message);
    return failure->exitCode;
  }
  MapDatabase& map = *std::get<std::unique_ptr<MapDatabase>>(opened);
  Network network = buildNetwork(map.session);
  MapLabels labels = mapLabels(map.messages);
  std::optional<MapRoute> route;
  if (options.route) route = computeRoute(map.session, options.from, options.to, options.exclusions);
  SceneOptions sceneOptions;
  sceneOptions.grid = options.grid;
  MapScene scene = buildScene(std::move(network), std::move(labels), std::move(route), sceneOptions);
  DocumentOut doc(true);
  switch (options.format) {
    case MapFormat::svg: appendSvg(scene, doc, true); break;
    case MapFormat::geojson: appendGeoJson(scene, doc); break;
    case MapFormat::html: appendHtmlPage(scene, doc); break;
  }
  return doc.finish();
}
