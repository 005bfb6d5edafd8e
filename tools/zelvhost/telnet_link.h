// Telnet on a user's connection: commands and option negotiation taken off
// the bytes that come in, data escaped on the way out.
//
// The options agreed are suppress-go-ahead, in both directions (offered at
// the start); every other option is refused, echo included, so the client
// keeps echoing itself. DO TIMING-MARK is answered WILL TIMING-MARK, every
// time. The user's side of the conversation sees what `receive` gives:
// data (an IAC IAC as one 255 byte), an interrupt for IP and BRK, erase
// character and erase line, and a timing mark once it has been answered.
// Answers the protocol owes (negotiation, AYT, the timing mark) are added
// to `reply` in the order the client's bytes asked for them. Without
// Telnet (`enabled` false) bytes pass unchanged both ways.
//
// The parser is libtelnet; a state of its own per connection, freed with
// the object. Never fails: a protocol error is left behind and parsing
// goes on.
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
  explicit TelnetLink(bool enabled);
  ~TelnetLink();
  TelnetLink(const TelnetLink&) = delete;
  TelnetLink& operator=(const TelnetLink&) = delete;

  bool enabled() const { return parser_ != nullptr; }
  // What to send when the connection opens.
  std::string opening();
  void receive(std::string_view bytes, std::vector<TelnetEvent>& events, std::string& reply);
  // Data for the wire: IAC doubled and a CR that no LF follows sent as CR NUL.
  std::string escape(std::string_view data) const;

  // For the parser's callback.
  void onEvent(const void* event);

 private:
  enum class Side { off, asked, on };
  void negotiate(unsigned char command, unsigned char option);
  void answer(unsigned char command, unsigned char option);

  struct telnet_t* parser_ = nullptr;
  std::vector<TelnetEvent>* events_ = nullptr;
  std::string* reply_ = nullptr;
  Side ourGoAhead_ = Side::off, theirGoAhead_ = Side::off;  // suppress-go-ahead, each direction
};
