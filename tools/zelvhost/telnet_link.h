// Telnet on a user's connection: commands and option negotiation taken off
// the bytes that come in, data escaped on the way out.
//
// We offer to echo and to suppress go-ahead (WILL ECHO, WILL SGA). A
// client that agrees to our echo (DO ECHO) has its typing echoed by us
// (`echoing`); one that refuses, or never answers, echoes itself, and we
// echo nothing. Suppress-go-ahead is agreed both ways; every other option
// is refused. DO TIMING-MARK is answered WILL TIMING-MARK, every time.
// The user's side of the conversation sees what `receive` gives: data (an
// IAC IAC as one 255 byte), an interrupt for IP and BRK, erase character
// and erase line, and a timing mark once it has been answered. A
// subnegotiation is dropped whole, whatever its length: inside it only
// IAC SE ends it, and IAC with anything else is ignored. Answers the
// protocol owes (negotiation, AYT, the timing mark) are added to `reply`
// in the order the client's bytes asked for them. Without Telnet
// (`enabled` false) bytes pass unchanged both ways.
//
// A small state machine per connection, a few bytes of state; it never
// fails, whatever the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TelnetEvent {
  enum Kind { data, interrupt, eraseCharacter, eraseLine, timingMark } kind = data;
  std::string bytes;  // for data
};

class TelnetLink {
 public:
  explicit TelnetLink(bool enabled) : enabled_(enabled) {}

  bool enabled() const { return enabled_; }
  // The client has agreed that we echo its typing.
  bool echoing() const { return ourEcho_ == Side::on; }
  // What to send when the connection opens.
  std::string opening();
  void receive(std::string_view bytes, std::vector<TelnetEvent>& events, std::string& reply);
  // Data for the wire: IAC doubled and a CR that no LF follows sent as CR NUL.
  std::string escape(std::string_view data) const;

 private:
  enum class Side { off, asked, on };
  enum class State { data, command, option, subnegotiation, subnegotiationCommand };
  void command(unsigned char verb, std::vector<TelnetEvent>& events, std::string& reply);
  void negotiate(unsigned char verb, unsigned char option, std::vector<TelnetEvent>& events, std::string& reply);

  bool enabled_;
  State state_ = State::data;
  unsigned char verb_ = 0;  // of the option negotiation being read
  Side ourGoAhead_ = Side::off, theirGoAhead_ = Side::off;  // suppress-go-ahead, each direction
  Side ourEcho_ = Side::off;
};
