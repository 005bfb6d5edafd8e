/*
 * Splits a client's byte stream into ordered events and the protocol answers owed, and escapes
 * data going out. receive feeds the parser, which calls back into onEvent before telnet_recv
 * returns; onEvent adds to the caller's events and reply through two pointers that are set just
 * for that call. Negotiation goes on to negotiate, which remembers the go-ahead state of each
 * direction. opening belongs before the first receive, so that the client's answers to it are
 * recognised as answers.
 */
#include "tools/zelvhost/telnet_link.h"

#include <libtelnet.h>

namespace {

constexpr unsigned char kIac = TELNET_IAC;
// No table: the parser runs as a proxy and leaves every negotiation to us,
// so that a timing mark can be answered as often as it is asked for.
const telnet_telopt_t kNoOptions[] = {{-1, 0, 0}};

void callback(telnet_t*, telnet_event_t* event, void* self) { static_cast<TelnetLink*>(self)->onEvent(event); }

// Gives the three bytes of a negotiation; WILL suppress-go-ahead is 255, 251, 3.
std::string command(unsigned char verb, unsigned char option) {
  return std::string{static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

}  // namespace

TelnetLink::TelnetLink(bool enabled) {
  // The parser keeps this pointer for its callbacks, so the object must stay where it is. Without
  // Telnet parser_ stays null, which is what enabled() tests.
  if (enabled) parser_ = telnet_init(kNoOptions, callback, TELNET_FLAG_PROXY, this);
}

TelnetLink::~TelnetLink() {
  if (parser_ != nullptr) telnet_free(parser_);
}

std::string TelnetLink::opening() {
  if (!enabled()) return {};
  // Marked as asked, so that the client's DO or WILL is taken as consent and not answered again;
  // two sides confirming each other's confirmations could go on forever.
  ourGoAhead_ = theirGoAhead_ = Side::asked;
  return command(TELNET_WILL, TELNET_TELOPT_SGA) + command(TELNET_DO, TELNET_TELOPT_SGA);
}

void TelnetLink::receive(std::string_view bytes, std::vector<TelnetEvent>& events, std::string& reply) {
  if (!enabled()) {
    if (!bytes.empty()) events.push_back({TelnetEvent::data, std::string(bytes)});
    return;
  }
  events_ = &events;
  reply_ = &reply;
  telnet_recv(parser_, bytes.data(), bytes.size());
  // Cleared because both point to objects of the caller that may not outlive this call.
  events_ = nullptr;
  reply_ = nullptr;
}

std::string TelnetLink::escape(std::string_view data) const {
  if (!enabled()) return std::string(data);
  std::string out;
  out.reserve(data.size() + 8);
  for (std::size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    out += c;
    if (static_cast<unsigned char>(c) == kIac) out += c;
    // A CR at the very end counts as a bare one, since the next call's data is not known here:
    // "a\r" becomes a, CR, NUL. A CR LF pair must therefore come within one call, where it passes
    // unchanged.
    if (c == '\r' && (i + 1 == data.size() || data[i + 1] != '\n')) out += '\0';
  }
  return out;
}

void TelnetLink::answer(unsigned char verb, unsigned char option) { *reply_ += command(verb, option); }

void TelnetLink::negotiate(unsigned char verb, unsigned char option) {
  // WILL and WONT speak of the client's side and are answered with DO or DONT; DO and DONT speak
  // of ours and are answered with WILL or WONT.
  bool theirs = verb == TELNET_WILL || verb == TELNET_WONT;
  bool wanted = verb == TELNET_WILL || verb == TELNET_DO;
  // No state is kept for a timing mark, so a repeated DO gets its answer each time. WONT and DONT
  // need none.
  if (option == TELNET_TELOPT_TM) {
    if (verb == TELNET_DO) {
      answer(TELNET_WILL, option);
      events_->push_back({TelnetEvent::timingMark, {}});
    } else if (verb == TELNET_WILL) {
      answer(TELNET_DONT, option);
    }
    return;
  }
  if (option != TELNET_TELOPT_SGA) {
    // Refused; a request to turn it off is already met.
    if (wanted) answer(theirs ? TELNET_DONT : TELNET_WONT, option);
    return;
  }
  Side& side = theirs ? theirGoAhead_ : ourGoAhead_;
  unsigned char agree = theirs ? TELNET_DO : TELNET_WILL, refuse = theirs ? TELNET_DONT : TELNET_WONT;
  if (wanted) {
    // An answer goes out just when the request changes a settled state. From off, DO gives WILL
    // and on; from asked, DO gives on in silence; when already on, DO changes nothing.
    if (side == Side::off) answer(agree, option);
    side = Side::on;
  } else {
    // From on, a refusal is acknowledged; from asked, it is the reply to our own offer and ends
    // the matter.
    if (side == Side::on) answer(refuse, option);
    side = Side::off;
  }
}

void TelnetLink::onEvent(const void* raw) {
  const auto* event = static_cast<const telnet_event_t*>(raw);
  switch (event->type) {
    case TELNET_EV_DATA:
      // The parser ends a run of data at an IAC, so an escaped 255 arrives in pieces. They are
      // joined until another event comes between, which keeps erases and interrupts at their place
      // in the data.
      if (!events_->empty() && events_->back().kind == TelnetEvent::data)
        events_->back().bytes.append(event->data.buffer, event->data.size);
      else
        events_->push_back({TelnetEvent::data, std::string(event->data.buffer, event->data.size)});
      break;
    case TELNET_EV_SEND:
      // Only what we send through the parser; nothing is sent that way.
      break;
    case TELNET_EV_IAC:
      switch (event->iac.cmd) {
        case TELNET_IP:
        case TELNET_BREAK: events_->push_back({TelnetEvent::interrupt, {}}); break;
        case TELNET_EC: events_->push_back({TelnetEvent::eraseCharacter, {}}); break;
        case TELNET_EL: events_->push_back({TelnetEvent::eraseLine, {}}); break;
        // Goes to the reply in wire form, with its line ends already CR LF; the user's line being
        // typed is not touched.
        case TELNET_AYT: *reply_ += "\r\n[yes]\r\n"; break;
        default: break;  // NOP, GA, DM, AO
      }
      break;
    case TELNET_EV_WILL: negotiate(TELNET_WILL, event->neg.telopt); break;
    case TELNET_EV_WONT: negotiate(TELNET_WONT, event->neg.telopt); break;
    case TELNET_EV_DO: negotiate(TELNET_DO, event->neg.telopt); break;
    case TELNET_EV_DONT: negotiate(TELNET_DONT, event->neg.telopt); break;
    default: break;  // subnegotiations of refused options, warnings
  }
}
