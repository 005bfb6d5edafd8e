#include "tools/zelvhost/telnet_link.h"

namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250;
constexpr unsigned char kEl = 248, kEc = 247, kAyt = 246, kIp = 244, kBrk = 243, kSe = 240;
constexpr unsigned char kEcho = 1, kSga = 3, kTimingMark = 6;

std::string negotiation(unsigned char verb, unsigned char option) {
  return std::string{static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

void addData(std::vector<TelnetEvent>& events, char c) {
  if (events.empty() || events.back().kind != TelnetEvent::data) events.push_back({TelnetEvent::data, {}});
  events.back().bytes += c;
}

}  // namespace

std::string TelnetLink::opening() {
  if (!enabled()) return {};
  ourEcho_ = ourGoAhead_ = Side::asked;
  return negotiation(kWill, kEcho) + negotiation(kWill, kSga);
}

void TelnetLink::receive(std::string_view bytes, std::vector<TelnetEvent>& events, std::string& reply) {
  if (!enabled()) {
    if (!bytes.empty()) events.push_back({TelnetEvent::data, std::string(bytes)});
    return;
  }
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::data:
        if (byte == kIac) state_ = State::command;
        else addData(events, c);
        break;
      case State::command:
        state_ = State::data;
        if (byte == kIac) addData(events, c);
        else command(byte, events, reply);
        break;
      case State::option:
        state_ = State::data;
        negotiate(verb_, byte, events, reply);
        break;
      case State::subnegotiation:
        if (byte == kIac) state_ = State::subnegotiationCommand;
        break;
      case State::subnegotiationCommand:
        // Only IAC SE ends it; IAC IAC is a data byte of it, anything else
        // after IAC is ignored.
        state_ = byte == kSe ? State::data : State::subnegotiation;
        break;
    }
  }
}

void TelnetLink::command(unsigned char verb, std::vector<TelnetEvent>& events, std::string& reply) {
  switch (verb) {
    case kWill:
    case kWont:
    case kDo:
    case kDont:
      verb_ = verb;
      state_ = State::option;
      break;
    case kSb: state_ = State::subnegotiation; break;
    case kIp:
    case kBrk: events.push_back({TelnetEvent::interrupt, {}}); break;
    case kEc: events.push_back({TelnetEvent::eraseCharacter, {}}); break;
    case kEl: events.push_back({TelnetEvent::eraseLine, {}}); break;
    case kAyt: reply += "\r\n[yes]\r\n"; break;
    default: break;  // NOP, GA, DM, AO, a stray SE
  }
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

void TelnetLink::negotiate(unsigned char verb, unsigned char option, std::vector<TelnetEvent>& events,
                           std::string& reply) {
  bool theirs = verb == kWill || verb == kWont;
  bool wanted = verb == kWill || verb == kDo;
  if (option == kTimingMark) {
    if (verb == kDo) {
      reply += negotiation(kWill, option);
      events.push_back({TelnetEvent::timingMark, {}});
    } else if (verb == kWill) {
      reply += negotiation(kDont, option);
    }
    return;
  }
  Side* side = nullptr;
  if (option == kSga) side = theirs ? &theirGoAhead_ : &ourGoAhead_;
  if (option == kEcho && !theirs) side = &ourEcho_;
  if (side == nullptr) {
    // Refused; a request to turn it off is already met.
    if (wanted) reply += negotiation(theirs ? kDont : kWont, option);
    return;
  }
  unsigned char agree = theirs ? kDo : kWill, refuse = theirs ? kDont : kWont;
  if (wanted) {
    if (*side == Side::off) reply += negotiation(agree, option);
    *side = Side::on;
  } else {
    if (*side == Side::on) reply += negotiation(refuse, option);
    *side = Side::off;
  }
}
