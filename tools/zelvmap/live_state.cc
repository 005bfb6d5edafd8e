/*
 * Turns the JSON of a live document into a LiveState, or into one reason why it cannot. Both entry
 * points, for text and for a file, end in liveStateOf, which checks the document's kind and
 * version and then reads the lists through Fields. All readers share one fault string: the first
 * fault fills it, later reads then yield nothing, and a single test at the end decides between
 * state and error.
 */
#include "tools/zelvmap/live_state.h"

#include <cmath>

#include "tools/zelvmap/json_value.h"

namespace {

using Type = JsonValue::Type;

std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) out += c >= 0x20 && c < 0x7F ? c : '?';
  return out;
}

bool isTime(std::string_view t) {
  // A 'd' stands for a digit, other characters for themselves. liveLinkText cuts a time at fixed
  // offsets and relies on this length and layout.
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (t.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (kShape[i] == 'd' ? t[i] < '0' || t[i] > '9' : t[i] != kShape[i]) return false;
  return true;
}

// Reads the members of one object of a list; the first fault is kept with
// the place it was found ("missingLinks[2].quality").
class Fields {
 public:
  // Object and fault are held by reference and must outlive the reader. An element that is not an
  // object sets the fault here, so the reads that follow return empty.
  Fields(const JsonValue& object, std::string where, std::string& fault)
      : object_(object), where_(std::move(where)), fault_(fault) {
    if (object.type != Type::object) failAt(where_, "is not an object");
  }
  std::string text(std::string_view name) {
    const JsonValue* v = get(name);
    // After a fault the returned text is of no use; the caller goes on, and liveStateOf discards
    // the whole state.
    if (v != nullptr && (v->type != Type::string || v->text.empty())) fail(name, "is not a text");
    return v != nullptr ? printable(v->text) : std::string();
  }
  std::optional<std::string> textOrNull(std::string_view name) {
    const JsonValue* v = get(name);
    if (v == nullptr || v->type == Type::null) return std::nullopt;
    // The comma records the fault before returning nullopt. A null also gives nullopt, so only the
    // fault string tells the two apart.
    if (v->type != Type::string || v->text.empty()) return fail(name, "is not a text or null"), std::nullopt;
    return printable(v->text);
  }
  std::optional<std::string> timeOrNull(std::string_view name) {
    const JsonValue* v = get(name);
    if (v == nullptr || v->type == Type::null) return std::nullopt;
    if (v->type != Type::string || !isTime(v->text)) return fail(name, "is not a time or null"), std::nullopt;
    return v->text;
  }
  std::optional<int> qualityOrNull(std::string_view name) {
    const JsonValue* v = get(name);
    if (v == nullptr || v->type == Type::null) return std::nullopt;
    // Numbers arrive as doubles: 200 passes, 192.5 fails the floor test and 256 the range, so the
    // cast below is exact.
    if (v->type != Type::number || v->number < 0 || v->number > 255 || v->number != std::floor(v->number))
      return fail(name, "is not a quality 0 to 255 or null"), std::nullopt;
    return static_cast<int>(v->number);
  }

 private:
  const JsonValue* get(std::string_view name) {
    // Once a fault stands nothing more is looked up, which keeps the first message. An absent
    // member is a fault, whereas the OrNull readers accept an explicit null.
    if (!fault_.empty()) return nullptr;
    const JsonValue* v = object_.member(name);
    if (v == nullptr) fail(name, "is missing");
    return v;
  }
  void fail(std::string_view name, const char* what) { failAt(where_ + "." + std::string(name), what); }
  void failAt(const std::string& where, const char* what) {
    if (fault_.empty()) fault_ = where + " " + what;
  }
  const JsonValue& object_;
  std::string where_;
  std::string& fault_;
};

const JsonValue* list(const JsonValue& document, const char* name, std::string& fault) {
  const JsonValue* v = document.member(name);
  // An earlier fault also makes the result nullptr, so callers skip the list without a test of
  // their own.
  if (fault.empty() && (v == nullptr || v->type != Type::array)) fault = std::string(name) + " is not a list";
  return fault.empty() ? v : nullptr;
}

void readLinks(const JsonValue& document, const char* name, LiveLinkState state, LiveState& live, std::string& fault) {
  const JsonValue* items = list(document, name, fault);
  if (items == nullptr) return;
  for (std::size_t i = 0; i < items->items.size() && fault.empty(); ++i) {
    Fields f(items->items[i], std::string(name) + "[" + std::to_string(i) + "]", fault);
    LiveLink link;
    link.state = state;
    link.from = f.text("from");
    link.to = f.text("to");
    link.quality = f.qualityOrNull("quality");
    link.lastHeard = f.timeOrNull("lastHeard");
    // A link whose reading failed is still added; the loop then ends, and the state is dropped
    // with the fault.
    live.links.push_back(std::move(link));
  }
}

std::variant<LiveState, LiveStateError> liveStateOf(const std::variant<JsonValue, JsonError>& parsed) {
  if (auto* error = std::get_if<JsonError>(&parsed)) return LiveStateError{error->reason};
  const JsonValue& document = std::get<JsonValue>(parsed);
  // member gives nullptr for a value that is not an object, so a document that is a bare list or
  // number is refused below.
  const JsonValue* kind = document.member("document");
  const JsonValue* version = document.member("version");
  if (kind == nullptr || kind->type != Type::string || kind->text != "zelvlive")
    return LiveStateError{"not a zelvlive --json document"};
  if (version == nullptr || version->type != Type::number || version->number != 1)
    return LiveStateError{"a zelvlive document of a version other than 1"};
  LiveState live;
  std::string fault;
  Fields top(document, "document", fault);
  live.ownCall = top.text("ownCall");
  live.checkedAt = top.timeOrNull("checkedAt").value_or("");
  // The order of these calls is the order in live.links, and matchLiveState lets the earlier entry
  // win for the same pair.
  readLinks(document, "confirmedLinks", LiveLinkState::confirmed, live, fault);
  readLinks(document, "staleLinks", LiveLinkState::stale, live, fault);
  readLinks(document, "missingLinks", LiveLinkState::missing, live, fault);
  if (const JsonValue* items = list(document, "unknownStations", fault)) {
    for (std::size_t i = 0; i < items->items.size() && fault.empty(); ++i) {
      Fields f(items->items[i], "unknownStations[" + std::to_string(i) + "]", fault);
      LiveStation s;
      s.callsign = f.text("callsign");
      s.mnemonic = f.textOrNull("mnemonic");
      s.via = f.textOrNull("via");
      s.quality = f.qualityOrNull("quality");
      live.unknown.push_back(std::move(s));
    }
  }
  if (!fault.empty()) return LiveStateError{"not a zelvlive document: " + fault};
  return live;
}

}  // namespace

std::variant<LiveState, LiveStateError> parseLiveState(std::string_view json) {
  auto parsed = parseJson(json);
  // Only reasons from parsing a given text get this prefix; those of readJsonFile pass through as
  // they are.
  if (auto* error = std::get_if<JsonError>(&parsed)) error->reason = "not JSON: " + error->reason;
  return liveStateOf(parsed);
}

std::variant<LiveState, LiveStateError> readLiveState(const std::string& path) {
  return liveStateOf(readJsonFile(path, kMostLiveBytes));
}

std::string_view liveStateWord(LiveLinkState state) {
  switch (state) {
    case LiveLinkState::confirmed: return "confirmed";
    case LiveLinkState::stale: return "stale";
    case LiveLinkState::missing: return "missing";
  }
  // Reached only by a value outside the enumeration.
  return "confirmed";
}

std::string liveCallKey(std::string_view callsign) {
  while (!callsign.empty() && callsign.back() == ' ') callsign.remove_suffix(1);
  std::string key;
  for (char c : callsign) key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  // Runs after the trailing spaces are gone, so "n0call-0 " becomes "N0CALL", while "N0CALL-10"
  // stays as it is. The length test keeps a bare "-0" from becoming an empty key.
  if (key.size() > 2 && key.ends_with("-0")) key.resize(key.size() - 2);
  return key;
}
