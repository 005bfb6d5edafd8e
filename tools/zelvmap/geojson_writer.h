// The network as a GeoJSON FeatureCollection (RFC 7946, UTF-8): one Point
// per station at its locator's centre (zelvanor's locator arithmetic,
// longitude first, 6 decimals), one LineString per link between two
// located stations; a station without a usable locator, and a link with
// such an end, is a feature with a null geometry. Properties are the
// fields of the station's first record (and the frequencies of all its
// records) or of the link's first record. Deterministic; cannot fail.
#pragma once

#include <string>

#include "tools/zelvmap/document_out.h"
#include "tools/zelvmap/map_scene.h"

void appendGeoJson(const MapScene& scene, DocumentOut& doc);
