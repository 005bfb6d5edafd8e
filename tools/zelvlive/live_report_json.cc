/*
 * Writes the findings as one JSON object: the settings, the verdict, the sources, then one array
 * per kind of finding. liveReportJson fixes the order of the members, and array frames each list
 * while a callback writes one item. Stale and confirmed links share ownLink and so have the same
 * members.
 */
#include "tools/zelvlive/live_report.h"

#include "common/json_writer.h"
#include "tools/zelvlive/report_time.h"
#include "tools/zelvlive/status_words.h"

namespace {

// An absent time is handed on as an absent value under the same name, so a station not heard
// directly is not given a made-up date.
void timeMember(JsonWriter& json, std::string_view name, const std::optional<std::int64_t>& seconds) {
  json.nullable(name, seconds ? std::optional<std::string>(isoTime(*seconds)) : std::nullopt);
}

std::string_view stateWord(SourceState state) {
  switch (state) {
    case SourceState::read: return "read";
    case SourceState::missing: return "missing";
    default: return "failed";
  }
}

void ownLink(JsonWriter& json, const OwnLink& link) {
  json.beginObject();
  json.member("from", link.from);
  json.member("to", link.to);
  // The word depends on the mode and the status together, so both are passed.
  StatusWord mode = linkModeWord(link.linkMode, link.linkStatus);
  json.member("mode", mode.word);
  json.member("modeText", mode.text);
  json.member("cost", link.linkCost);
  json.nullable("quality", link.quality);
  timeMember(json, "lastHeard", link.lastHeard);
  json.endObject();
}

// The callback must write exactly one complete value per item, opening and closing its own object;
// an empty list still gives its key and an empty array.
template <typename Items, typename Write>
void array(JsonWriter& json, std::string_view name, const Items& items, Write write) {
  json.key(name);
  json.beginArray();
  for (const auto& item : items) write(json, item);
  json.endArray();
}

}  // namespace

std::string liveReportJson(const LiveReport& report) {
  const LiveFindings& f = report.findings;
  JsonWriter json;
  json.beginObject();
  json.member("document", "zelvlive");
  json.member("version", 1);
  json.member("ownCall", report.settings.ownCall);
  json.member("days", report.settings.days);
  json.member("checkedAt", isoTime(report.settings.now));
  // Confirmed links do not count against agreement, but a single corrupt table entry is enough to
  // make this false.
  json.memberBool("agrees", !f.anythingReported());
  array(json, "sources", report.sources, [](JsonWriter& j, const SourceNote& s) {
    j.beginObject();
    j.member("name", s.name);
    // An empty path means a listing that was not given, and goes out as no value rather than as an
    // empty string.
    j.nullable("path", s.path.empty() ? std::nullopt : std::optional<std::string>(s.path));
    j.member("state", stateWord(s.state));
    j.member("entries", static_cast<std::int64_t>(s.entries));
    j.endObject();
  });
  array(json, "staleLinks", f.stale, ownLink);
  array(json, "missingLinks", f.missing, [](JsonWriter& j, const MissingLink& m) {
    j.beginObject();
    j.member("from", m.from);
    j.member("to", m.to);
    j.memberBool("inDatabase", m.inDatabase);
    j.nullable("quality", m.quality);
    timeMember(j, "lastHeard", m.lastHeard);
    j.endObject();
  });
  array(json, "unknownStations", f.unknown, [](JsonWriter& j, const UnknownStation& u) {
    j.beginObject();
    j.member("callsign", u.callsign);
    j.nullable("mnemonic", u.mnemonic.empty() ? std::nullopt : std::optional<std::string>(u.mnemonic));
    j.nullable("via", u.via);
    j.nullable("quality", u.quality);
    j.member("source", u.source);
    j.endObject();
  });
  array(json, "statusWrong", f.statusWrong, [](JsonWriter& j, const StatusWrong& s) {
    j.beginObject();
    j.member("kind", s.link ? "link" : "station");
    // For a link, callsign holds the far end, so it is written as "to"; a station has no second
    // end and gets a member of its own name.
    if (s.link) {
      j.member("from", s.from);
      j.member("to", s.callsign);
    } else {
      j.member("callsign", s.callsign);
    }
    // code is a linkMode or a propertyCode1 depending on link. StatusWrong does not carry the
    // linkStatus, so 2 stands in, the lowest that checkOwnLinks reports.
    StatusWord word = s.link ? linkModeWord(s.code, 2) : stationStatusWord(s.code);
    j.member("status", word.word);
    j.member("statusText", word.text);
    j.memberBool("heard", s.heard);
    j.memberBool("reachable", s.reachable);
    j.endObject();
  });
  array(json, "corruptEntries", f.corrupt, [](JsonWriter& j, const CorruptEntry& c) {
    j.beginObject();
    j.member("source", c.source);
    j.member("where", c.where);
    j.member("reason", c.reason);
    j.member("text", c.text);
    j.endObject();
  });
  array(json, "confirmedLinks", f.confirmed, ownLink);
  json.endObject();
  // Taken only after the outermost object has been closed, so that the text is a complete
  // document.
  return json.take();
}
