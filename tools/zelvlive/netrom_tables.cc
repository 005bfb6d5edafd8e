/*
 * Reads the kernel's neighbour and node tables line by line into Neighbour and Node values.
 * neighbourOf and nodeOf each check a whole line before giving a value; a refused line leaves an
 * entry with its line number in corrupt. A node's routes name neighbours by number, and the two
 * tables are not matched here.
 */
#include "tools/zelvlive/netrom_tables.h"

#include "tools/zelvlive/callsign.h"

namespace {

// The largest number of nine digits, which still fits a 32-bit int.
constexpr int kLargeNumber = 999999999;

CorruptEntry entry(const char* source, const NumberedLine& line, const char* reason, std::string_view text) {
  return {source, "line " + std::to_string(line.number), reason, shownText(text)};
}

std::optional<Neighbour> neighbourOf(const NumberedLine& line, std::vector<CorruptEntry>& corrupt) {
  const char* source = "nr_neigh";
  std::vector<std::string_view> w = words(line.text);
  // The first seven words are required; whatever follows them is read as digipeaters.
  if (w.size() < 7) {
    corrupt.push_back(entry(source, line, "malformed line", line.text));
    return std::nullopt;
  }
  std::optional<int> number = smallNumber(w[0], kLargeNumber);
  std::optional<int> quality = smallNumber(w[3], 255);
  std::optional<int> locked = smallNumber(w[4], 1);
  std::optional<int> routes = smallNumber(w[5], kLargeNumber);
  std::optional<int> failed = smallNumber(w[6], kLargeNumber);
  // The numbers are checked before the callsign, so a line wrong in both is reported once, as
  // malformed.
  if (!number || !quality || !locked || !routes || !failed) {
    corrupt.push_back(entry(source, line, "malformed line", line.text));
    return std::nullopt;
  }
  std::optional<std::string> callsign = normalCallsign(w[1]);
  if (!callsign) {
    corrupt.push_back(entry(source, line, "corrupt callsign", w[1]));
    return std::nullopt;
  }
  Neighbour n;
  n.number = *number;
  n.callsign = *callsign;
  if (w[2] != "???") n.device = shownText(w[2]);
  n.quality = *quality;
  n.locked = *locked == 1;
  n.routeCount = *routes;
  n.failed = *failed;
  // A corrupt digipeater is reported but does not cost the neighbour, so digipeaters can be
  // shorter than the path in the line.
  for (std::size_t i = 7; i < w.size(); ++i) {
    std::optional<std::string> digipeater = normalCallsign(w[i]);
    if (digipeater)
      n.digipeaters.push_back(*digipeater);
    else
      corrupt.push_back(entry(source, line, "corrupt callsign", w[i]));
  }
  return n;
}

std::optional<Node> nodeOf(const NumberedLine& line, std::vector<CorruptEntry>& corrupt) {
  const char* source = "nr_nodes";
  std::vector<std::string_view> w = words(line.text);
  // A number that cannot be read becomes 0, which the next test refuses along with a real 0.
  int count = w.size() >= 4 ? smallNumber(w[3], 3).value_or(0) : 0;
  int inUse = w.size() >= 4 ? smallNumber(w[2], 3).value_or(0) : 0;
  // The word count must match exactly: 2 routes need 4 + 3 * 2 = 10 words. Keeping inUse within 1
  // to count is what lets checkUnknown index the routes without a test of its own.
  if (count == 0 || w.size() != 4 + 3 * static_cast<std::size_t>(count) || inUse == 0 || inUse > count) {
    corrupt.push_back(entry(source, line, "malformed line", line.text));
    return std::nullopt;
  }
  Node node;
  node.routeInUse = inUse;
  for (int r = 0; r < count; ++r) {
    // Each route takes three words after the first four, so the second route (r = 1) starts at
    // w[7].
    std::size_t at = 4 + 3 * static_cast<std::size_t>(r);
    std::optional<int> quality = smallNumber(w[at], 255);
    std::optional<int> obsolescence = smallNumber(w[at + 1], 255);
    std::optional<int> neighbour = smallNumber(w[at + 2], kLargeNumber);
    if (!quality || !obsolescence || !neighbour) {
      corrupt.push_back(entry(source, line, "malformed line", line.text));
      return std::nullopt;
    }
    node.routes.push_back({*quality, *obsolescence, *neighbour});
  }
  std::optional<std::string> callsign = normalCallsign(w[0]);
  if (!callsign) {
    corrupt.push_back(entry(source, line, "corrupt callsign", w[0]));
    return std::nullopt;
  }
  node.callsign = *callsign;
  // A "*" is not stored as a name; the mnemonic then keeps its initial value.
  if (w[1] != "*") node.mnemonic = shownText(w[1]);
  return node;
}

}  // namespace

std::vector<Neighbour> parseNeighbours(std::string_view text, std::vector<CorruptEntry>& corrupt) {
  std::vector<Neighbour> out;
  for (const NumberedLine& line : completeLines(text)) {
    if (line.number == 1 || words(line.text).empty()) continue;  // the column labels
    // A refused line already has its entry in corrupt, so it is simply left out here.
    if (std::optional<Neighbour> n = neighbourOf(line, corrupt)) out.push_back(std::move(*n));
  }
  return out;
}

std::vector<Node> parseNodes(std::string_view text, std::vector<CorruptEntry>& corrupt) {
  std::vector<Node> out;
  for (const NumberedLine& line : completeLines(text)) {
    if (line.number == 1 || words(line.text).empty()) continue;
    if (std::optional<Node> n = nodeOf(line, corrupt)) out.push_back(std::move(*n));
  }
  return out;
}
