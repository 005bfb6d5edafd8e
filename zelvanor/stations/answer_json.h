// The answers of the station reports as JSON documents (docs/json.md,
// zelvanor.schema.json): the same values the text writers lay out, with
// numbers as numbers (distances in whole km and bearings in whole degrees
// as the text shows them, null where the text shows "??"; frequencies in
// MHz beside their text; baud rates of their own), statuses as a code, a
// fixed word and the language's text, callsigns without their padding.
// errorJson is the document of a query that found nothing or failed: the
// text answer's words. Pure; cannot fail.
#pragma once

#include <string>
#include <string_view>

#include "common/json_writer.h"
#include "zelvanor/stations/report_values.h"

std::string stationJson(const StationReportValue& value);
std::string locatorJson(const LocatorReportValue& value);
std::string fieldJson(const FieldReportValue& value);
std::string frequencyJson(const FrequencyReportValue& value);
std::string prefixJson(const PrefixReportValue& value);
std::string statisticsJson(const StatisticsValue& value);
// The text answer (code page 437, CR LF lines) as one line of words.
std::string errorJson(std::string_view textAnswer);

// Pieces shared with the route's document.
void codedMember(JsonWriter& json, std::string_view name, const CodedText& coded);
// Whole km as the text shows them, null for an unknown (negative) distance.
void distanceMember(JsonWriter& json, std::string_view name, double km);
// Whole degrees, null where the text shows none (unknown or zero distance).
void bearingMember(JsonWriter& json, std::string_view name, double km, double degrees);
std::string withoutEdgeBlanks(std::string_view text);
