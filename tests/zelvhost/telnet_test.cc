// What Telnet bytes from a client amount to: the lines the dialogue
// receives and the bytes the client gets back.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tools/zelvhost/user_link.h"

namespace {

// Checks a UserLink from both sides over a Unix socket pair: the link holds one end for reading
// and writing, the test reads what it sent from the other. Client bytes go in through takeBytes,
// finished lines come out through nextLine, and writeOutput plays the plug-in's part. The two
// table tests give each row a fresh link and socket pair, so no state passes between rows. The
// last two tests pin the exact bytes of the opening and the output, with Telnet on and off.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  // Appending value by value keeps zeros inside the string, where a plain literal would end at the
  // first one. The cast turns 255 into the byte FF even where char is signed.
  for (int v : values) out += static_cast<char>(v);
  return out;
}

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr int IP = 244, BRK = 243, AYT = 246, EC = 247, EL = 248, NOP = 241, GA = 249;
constexpr int ECHO = 1, SGA = 3, TM = 6, TTYPE = 24, NAWS = 31, LINEMODE = 34, NEWENV = 39, COMPRESS2 = 86;

// The answer leaves out the opening and the first prompt, which the loop drains beforehand. Rows
// without output rely on its empty default.
struct Exchange {
  const char* what;
  std::string input;
  std::vector<std::string> lines;  // what the dialogue receives
  std::string answer;              // what the client gets back
  std::string output = "";         // what the plug-in answers the lines with
};

TEST(ZelvhostTelnet, BytesAgainstLinesAndAnswers) {
  // The stored prompt "\r%c de %y >" as the client sees it: the leading CR becomes this side's CR
  // LF, %c becomes DL1ABC and %y DB0BOX.
  const std::string prompt = "\r\nDL1ABC de DB0BOX >";
  // The lines are in code page 437: C3 BC arrives as 81, and a lone 255 as a question mark. With
  // our echo on, an erased character is answered with "\b \b": back, blank, back. DO ECHO and DO
  // SGA get no reply, because they only accept what the opening offered.
  const Exchange table[] = {
      {"plain line with CR LF", "i c db0abc\r\n", {"i c db0abc"}, ""},
      {"CR NUL and bare LF end lines", bytes({'a', '\r', 0, 'b', '\n'}), {"a", "b"}, ""},
      {"IAC IAC is one 255 byte", bytes({'x', IAC, IAC, 'y', '\r', 0}), {"x?y"}, ""},  // no UTF-8 form
      {"the client agrees to suppress-go-ahead", bytes({IAC, DO, SGA, IAC, WILL, SGA}), {}, bytes({IAC, DO, SGA})},
      {"and may turn it off again", bytes({IAC, DO, SGA, IAC, DONT, SGA}), {}, bytes({IAC, WONT, SGA})},
      {"with our echo: typing, backspace and delete, Return before the answer",
       bytes({IAC, DO, ECHO, 'i', ' ', 'l', 'x', 127, 'J', 'N', 'Q', 8, '5', '8', '\r', 0}),
       {"i lJN58"},
       "i lx\b \bJNQ\b \b58\r\nLocator JN58\r\n",
       "Locator JN58\r"},
      {"an answer that begins with a line end uses that one", bytes({IAC, DO, ECHO, 'q', '\r', '\n'}), {"q"},
       "q\r\nBye\r\n", "\rBye\r"},
      {"erasing what is not there shows nothing; control bytes are not shown",
       bytes({IAC, DO, ECHO, 8, 127, 'a', 27, '[', 'A', '\r', '\n'}), {"a\x1B[A"}, "a[A"},
      {"Ctrl-C and erase line with our echo", bytes({IAC, DO, ECHO, 'a', 'b', IAC, EL, 'c', 3, 'd', '\r', '\n'}), {"d"},
       "ab\b \b\b \bc^C" + prompt + "d"},
      {"a client that refuses our echo echoes itself", bytes({IAC, DONT, ECHO, 'a', 8, 'b', 3, '\r', '\n'}), {""},
       prompt},
      {"a client that offers to echo is refused", bytes({IAC, WILL, ECHO}), {}, bytes({IAC, DONT, ECHO})},
      {"options offered are refused",
       bytes({IAC, WILL, NAWS, IAC, WILL, TTYPE, IAC, WILL, NEWENV, IAC, DO, LINEMODE, 'D', 'L', '1', '\r', '\n'}),
       {"DL1"},
       bytes({IAC, DONT, NAWS, IAC, DONT, TTYPE, IAC, DONT, NEWENV, IAC, WONT, LINEMODE})},
      {"a refusal of what is off is not answered", bytes({IAC, WONT, NAWS, IAC, DONT, ECHO}), {}, ""},
      {"compression is refused, and input said to be compressed is read as it comes",
       bytes({IAC, DO, COMPRESS2, IAC, SB, COMPRESS2, IAC, SE, 'q', '\r', '\n'}),
       {"q"},
       bytes({IAC, WONT, COMPRESS2})},
      {"subnegotiation is dropped", bytes({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE, 'q', '\r', '\n'}), {"q"}, ""},
      {"a subnegotiation of 100 KB is dropped whole",
       bytes({IAC, SB, TTYPE}) + std::string(100000, 'x') + bytes({IAC, SE, 'q', '\r', '\n'}), {"q"}, ""},
      {"inside a subnegotiation only IAC SE ends it",
       bytes({IAC, SB, TTYPE, 'a', IAC, 'b', IAC, IAC, IAC, WILL, ECHO, IAC, IP, '\r', IAC, SE, 'q', '\r', '\n'}),
       {"q"},
       ""},
      {"NUL is nothing, also outside CR NUL", bytes({'a', 0, 0, 'b', '\r', 0, 0, 'c', '\r', '\n'}), {"ab", "c"}, ""},
      {"IP drops the line and shows the prompt after the timing mark",
       bytes({'h', 'a', 'l', 'f', IAC, IP, IAC, DO, TM, 'q', '\r', '\n'}),
       {"q"},
       bytes({IAC, WILL, TM}) + prompt},
      {"each timing mark is answered", bytes({IAC, DO, TM, IAC, DO, TM}), {}, bytes({IAC, WILL, TM, IAC, WILL, TM})},
      {"BRK as IP, without a timing mark", bytes({'x', IAC, BRK}), {}, prompt},
      {"a Ctrl-C byte counts as IP", bytes({'a', 'b', 3, 'c', '\r', 0}), {"c"}, prompt},
      {"erase character, backspace and delete edit the line",
       bytes({'a', 'b', 'c', IAC, EC, 'd', 8, 'e', 127, 'f', '\r', '\n'}),
       {"abf"},
       ""},
      {"erase line", bytes({'a', 'b', IAC, EL, 'c', '\r', '\n'}), {"c"}, ""},
      {"are you there", bytes({IAC, AYT}), {}, "\r\n[yes]\r\n"},
      {"NOP and GA are nothing", bytes({'a', IAC, NOP, IAC, GA, 'b', '\r', '\n'}), {"ab"}, ""},
      {"UTF-8 umlaut to code page 437", "Gr\xC3\xBC\xC3\x9F\r\n", {"Gr\x81\xE1"}, ""},
  };
  for (const Exchange& e : table) {
    SCOPED_TRACE(e.what);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    UserLink user(ends[0], ends[0], UserSide{"\r\n", Charset::utf8, true});
    user.open();  // offers suppress-go-ahead both ways
    // Ctrl-C, IP and BRK need a prompt to show again, so one goes out before any input.
    user.writeOutput("\r%c de %y >", 1, "DL1ABC", "DB0BOX");
    char drop[256];
    // Takes the opening and the prompt off the socket in one read; otherwise they would stand in
    // front of every answer compared below.
    ASSERT_GT(read(ends[1], drop, sizeof drop), 0);
    user.takeBytes(e.input);
    std::vector<std::string> lines;
    while (std::optional<std::string> line = user.nextLine()) lines.push_back(*line);
    EXPECT_EQ(lines, e.lines);
    // Written only after all input is taken, so echo comes first. The line end for a typed Return
    // waits for this output: "Locator JN58\r" gets one put before it, "\rBye\r" brings its own,
    // and with no output the echo stops at the last character, as in the row ending in "d".
    if (!e.output.empty()) user.writeOutput(e.output, 0, "DL1ABC", "DB0BOX");
    char buffer[512];
    // Some rows expect silence, where a blocking read would hang. With nothing waiting recv
    // returns -1, which counts as the empty answer.
    ssize_t n = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
    EXPECT_EQ(n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "", e.answer);
    close(ends[0]);
    close(ends[1]);
  }
}

// Ctrl-C shows again what the dialogue waits on: the last prompt output,
// or the question an answer left open (the start station of a route).
TEST(ZelvhostTelnet, CtrlCShowsThePromptTheDialogueWaitsOn) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> outputs;  // text and mode
    std::string shown;
  };
  // Mode 1 text is repeated whole, heading included. Of mode 0 text only the part after its last
  // CR counts, joined across outputs: "\rNot found.\rStart " and "station >" give "Start station
  // >". Text ending in CR leaves nothing open, so the menu's prompt stays.
  const Case cases[] = {
      {"a menu", {{"\rRoute menu\r%c de %y >", 1}}, "\r\nRoute menu\r\nDL1ABC de DB0BOX >"},
      {"the question of an answer", {{"\rRoute menu\r%c de %y >", 1}, {"\rStart station >", 0}},
       "\r\nStart station >"},
      {"a question in two outputs after a notice",
       {{"\r%c de %y >", 1}, {"\rNot found.\rStart ", 0}, {"station >", 0}}, "\r\nStart station >"},
      {"a report ends with its line: the menu's prompt stays",
       {{"\r%c de %y >", 1}, {"\rDB0ABC ...\r", 0}}, "\r\nDL1ABC de DB0BOX >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    UserLink user(ends[0], ends[0], UserSide{"\r\n", Charset::utf8, true});
    for (const auto& [text, mode] : c.outputs) user.writeOutput(text, mode, "DL1ABC", "DB0BOX");
    char drop[256];
    ASSERT_GT(read(ends[1], drop, sizeof drop), 0);
    // The client has not agreed to our echo here, so neither the x nor a ^C comes back before the
    // prompt.
    user.takeBytes("x\x03");
    char buffer[256];
    ssize_t n = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
    EXPECT_EQ(n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "", c.shown);
    close(ends[0]);
    close(ends[1]);
  }
}

TEST(ZelvhostTelnet, TheOpeningAndTheOutputEscapes) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  UserLink user(ends[0], ends[0], UserSide{"\r", Charset::cp437, true});
  user.open();
  // The data byte FF is doubled so that it can't be taken for a command, and a CR that is the
  // whole line end is followed by NUL: four bytes go in and six come out.
  user.writeOutput(bytes({'a', 0xFF, '\r', 'b'}), 0, {}, {});
  char buffer[64];
  ssize_t n = read(ends[1], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)),
            bytes({IAC, WILL, ECHO, IAC, WILL, SGA, 'a', IAC, IAC, '\r', 0, 'b'}));
  close(ends[0]);
  close(ends[1]);
}

TEST(ZelvhostTelnet, WithoutTelnetEveryByteIsData) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  UserLink user(ends[0], ends[0], UserSide{"\r", Charset::cp437, false});
  user.open();
  user.takeBytes(bytes({IAC, DO, TM, 3, 8, '\r'}));
  // Ctrl-C and backspace stay in the line as data, and only the CR ends it. A missing line fails
  // too, since an empty optional never equals a string.
  EXPECT_EQ(user.nextLine(), bytes({IAC, DO, TM, 3, 8}));
  user.writeOutput(bytes({0xFF, '\r'}), 0, {}, {});
  char buffer[64];
  ssize_t n = read(ends[1], buffer, sizeof buffer);
  // FF stays single and CR gets no NUL. Anything sent by open() would stand first here, so this
  // also shows that it sends nothing without Telnet.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), bytes({0xFF, '\r'}));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
