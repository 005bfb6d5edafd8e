/*
 * Turns the options of one run into a map document by way of a single MapScene. The base layer and
 * live document are read before the database is opened, so a bad one ends the run early. The
 * network, labels and route are drawn from the opened database and moved into the scene, which one
 * of three writers then appends to the document. Read errors gathered in the session are checked
 * last, before the document is finished.
 */
#include "tools/zelvmap/zelvmap_run.h"

#include <string>
#include <variant>

#include "common/dos_path.h"
#include "tools/zelvmap/map_database.h"
#include "tools/zelvmap/geojson_writer.h"
#include "tools/zelvmap/html_page.h"
#include "tools/zelvmap/live_state.h"
#include "tools/zelvmap/map_scene.h"
#include "tools/zelvmap/svg_map.h"

int runZelvmap(const MapOptions& options) {
  // The base layer first, its files in turn (a name is read from where
  // zelvmap was started).
  BaseLayer base;
  for (const std::string& file : options.base) {
    auto read = readBaseLayer(file);
    if (auto* error = std::get_if<BaseLayerError>(&read)) {
      writeStandardErrorText("zelvmap: " + file + ": " + error->reason + "\n");
      return 1;
    }
    for (BaseShape& shape : std::get<BaseLayer>(read).shapes) base.shapes.push_back(std::move(shape));
  }
  // The live document, read from where zelvmap was started.
  std::optional<LiveState> live;
  // Comes after the base layer: if both inputs are unreadable, the run ends with 1, not 2.
  if (options.live) {
    auto read = readLiveState(*options.live);
    if (auto* error = std::get_if<LiveStateError>(&read)) {
      writeStandardErrorText("zelvmap: " + *options.live + ": " + error->reason + "\n");
      return 2;
    }
    live = std::move(std::get<LiveState>(read));
  }
  auto opened = openMapDatabase(options.directory, options.language);
  if (auto* failure = std::get_if<MapDatabaseFailure>(&opened)) {
    writeStandardErrorText(failure->message);
    return failure->exitCode;
  }
  // Only a reference: `opened` keeps ownership, so it must live until the last use of `map` below.
  MapDatabase& map = *std::get<std::unique_ptr<MapDatabase>>(opened);
  Network network = buildNetwork(map.session);
  MapLabels labels = mapLabels(map.messages);
  std::optional<MapRoute> route;
  if (options.route) route = computeRoute(map.session, options.from, options.to, options.exclusions);
  SceneOptions sceneOptions;
  sceneOptions.grid = options.grid;
  sceneOptions.base = &base;
  MapScene scene = buildScene(std::move(network), std::move(labels), std::move(route), sceneOptions);
  // The local `network` has been moved from by now, so the live state is matched against the
  // scene's own.
  if (live) scene.live = matchLiveState(scene.network, std::move(*live));
  DocumentOut doc(true);
  switch (options.format) {
    case MapFormat::svg: appendSvg(scene, doc, SvgForm::file); break;
    case MapFormat::geojson: appendGeoJson(scene, doc); break;
    case MapFormat::html: appendHtmlPage(scene, doc); break;
  }
  // A station list or exclusion file that failed to read ends the map with
  // its error number, as it ends zelvanor.
  int error = map.conversation.ioError != 0 ? map.conversation.ioError : map.messages.readError;
  // The conversation's error wins: with 5 there and 2 in the messages, the exit code is 5.
  if (error != 0) {
    writeStandardErrorText("zelvmap: a data file of " + std::string(map.settings.dataDirectory.view()) +
                           " cannot be read: " + fileErrorText(error) + "\n");
    return error;
  }
  return doc.finish();
}
