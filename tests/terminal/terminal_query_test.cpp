/*
 * Checks the parsing of terminals' answers to a combined query, the reading of them from a live
 * input, and the choice of query for each kind of terminal. The scan tests give byte strings
 * straight to scanAnswers; the fixture tests type them into a pseudo-terminal, let queryTerminal
 * read them, and then look at what the input still holds. Both rest on two rules: the primary
 * attributes answer (ESC [ ? ... c) ends the scan, and bytes that are no answer stay in the input
 * for the program to read.
 */
#include "terminal/terminal_query.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/fakes.h"
#include "support/pty.h"

namespace rl::host {
namespace {

// Answers as terminals of each kind give them to the combined query: mlterm
// 3.9, xterm 379 (plain and as a VT340) and tmux 3.3a inside xterm as
// recorded from the real programs; the others as their makers document them.
constexpr std::string_view kKittyAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[6;20;10t\x1b[4;480;800t\x1b[?62;c";
// The cell size comes twice here, height before width both times: 16.0;8.0 in the 1337 string and
// 6;16;8 in the window report. Both mean a cell 8 wide and 16 high.
constexpr std::string_view kWezTermAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1bP>|WezTerm 20230712\x1b\\\x1b]1337;ReportCellSize=16.0;8.0\x1b\\"
    "\x1b[?2;0;3200;1600S\x1b[6;16;8t\x1b[4;384;640t\x1b[?65;4;6;18;22c";
// The 1337 string marks inline images as supported, but the case below expects a cell size of 0 by
// 0: its 17.0;8.0 is not taken as the cell size.
constexpr std::string_view kITermAnswers =
    "\x1bP>|iTerm2 3.4.19\x1b\\\x1b]1337;ReportCellSize=17.0;8.0;2.0\x1b\\\x1b[?62;4c";
constexpr std::string_view kXtermVt340Answers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[?2;0;480;312S\x1b[?63;1;2;4;6;9;15;16;22;28c";
// Item 2 comes back with status 3 and no size, and the attributes list has no parameter 4, so
// neither a graphic size nor sixel is expected.
constexpr std::string_view kXtermAnswers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
constexpr std::string_view kMltermAnswers =
    "\x1b[?1;3;0S\x1b[6;22;10t\x1b[4;528;800t\x1b[?63;1;2;3;4;6;7;15;18;22;29c";
constexpr std::string_view kFootAnswers =
    "\x1bP>|foot(1.13.1)\x1b\\\x1b[?2;0;10000;10000S\x1b[6;17;8t\x1b[4;408;640t\x1b[?62;4;22c";
// The secondary attributes also end in c, but begin with ESC [ > and must not end the scan. If
// they did, the 4 in the primary attributes after them would be missed and sixel would stay false.
constexpr std::string_view kKonsoleAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1bP>|Konsole 22.12.3\x1b\\\x1b[6;18;9t\x1b[4;432;720t"
    "\x1b[>1;115;0c\x1b[?62;1;4c";
constexpr std::string_view kTmuxAnswers = "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c";
constexpr std::string_view kScreenAnswers = "\x1b[>83;40900;0c\x1b[?1;2c";
constexpr std::string_view kLinuxConsoleAnswers = "\x1b[?6c";

TEST(TerminalAnswerScan, EachTerminalsAnswersSayWhatItShows) {
  struct Case {
    const char* terminal;
    std::string_view bytes;
    bool kitty, inlineImages, sixel;
    // Sizes are in pixels, and 0 means that no usable report came. A graphic size needs item 2,
    // status 0 and both numbers: ?2;0;480;312S gives 480 by 312, while ?2;0;800S gives nothing.
    int cellWidth, cellHeight, graphicWidth, graphicHeight;
    // The text between ESC P > | and the closing ESC backslash, or empty when no such string came.
    const char* name;
  };
  const Case cases[] = {
      {"kitty", kKittyAnswers, true, false, false, 10, 20, 0, 0, "kitty(0.26.5)"},
      {"WezTerm", kWezTermAnswers, true, true, true, 8, 16, 3200, 1600, "WezTerm 20230712"},
      {"iTerm2", kITermAnswers, false, true, true, 0, 0, 0, 0, "iTerm2 3.4.19"},
      {"xterm as VT340", kXtermVt340Answers, false, false, true, 0, 0, 480, 312, "XTerm(379)"},
      {"xterm", kXtermAnswers, false, false, false, 0, 0, 0, 0, "XTerm(379)"},
      {"mlterm: an error status for the largest graphic", kMltermAnswers, false, false, true, 10,
       22, 0, 0, ""},
      {"foot", kFootAnswers, false, false, true, 8, 17, 10000, 10000, "foot(1.13.1)"},
      {"Konsole, with secondary attributes", kKonsoleAnswers, true, false, true, 9, 18, 0, 0,
       "Konsole 22.12.3"},
      {"tmux", kTmuxAnswers, false, false, false, 0, 0, 0, 0, "tmux 3.3a"},
      {"GNU screen", kScreenAnswers, false, false, false, 0, 0, 0, 0, ""},
      {"the Linux console", kLinuxConsoleAnswers, false, false, false, 0, 0, 0, 0, ""},
      // A kitty error, a refused graphics query and a bare attributes answer.
      {"refusals", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?2;3;0S\x1b[?64;4c", false, false, true,
       0, 0, 0, 0, ""},
      // Every status of a graphics attribute report, for any item, and
      // window reports of every shape.
      {"statuses and window reports",
       "\x1b[?1;0;256S\x1b[?1;1S\x1b[?2;2S\x1b[?3;3;0S\x1b[?2;0;800S\x1b[1t\x1b[3;10;20t"
       "\x1b[8;24;80t\x1b[9;50;160t\x1b[?64c",
       false, false, false, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const AnswerScan scan = scanAnswers(c.bytes);
    SCOPED_TRACE(c.terminal);
    EXPECT_TRUE(scan.complete);
    EXPECT_TRUE(scan.answers.answered);
    EXPECT_EQ(scan.answers.kitty, c.kitty);
    // Sixel needs a whole parameter equal to 4: ?64;4c sets it, ?64c does not.
    EXPECT_EQ(scan.answers.inlineImages, c.inlineImages);
    EXPECT_EQ(scan.answers.sixel, c.sixel);
    EXPECT_EQ(scan.answers.cellWidth, c.cellWidth);
    EXPECT_EQ(scan.answers.cellHeight, c.cellHeight);
    EXPECT_EQ(scan.answers.graphicWidth, c.graphicWidth);
    EXPECT_EQ(scan.answers.graphicHeight, c.graphicHeight);
    EXPECT_EQ(scan.answers.name, c.name);
    // Refusals and reports of no use are taken out as well; left in, they would reach the program
    // as typed keys.
    EXPECT_EQ(scan.withoutAnswers, "");
    EXPECT_EQ(scan.length, c.bytes.size());
  }
}

TEST(TerminalAnswerScan, TypedBytesAroundTheAnswersStayAndStopAtTheSentinel) {
  // Keys typed before, an arrow key among the answers, and what follows the
  // attributes is not looked at.
  const std::string bytes = "1\x1b[A" + std::string(kXtermVt340Answers) + "\x1b[6;1;1t2\r";
  const AnswerScan scan = scanAnswers(bytes);
  EXPECT_TRUE(scan.complete);
  // This holds only the typed bytes before scan.length. A caller must also keep the bytes from
  // scan.length on, or it loses what was typed after the answers.
  EXPECT_EQ(scan.withoutAnswers, "1\x1b[A");
  EXPECT_EQ(bytes.substr(scan.length), "\x1b[6;1;1t2\r");
  EXPECT_EQ(scan.answers.graphicWidth, 480);
}

TEST(TerminalAnswerScan, AnAnswerCutOffIsLeftUnreadUntilTheRestComes) {
  // The cuts fall after a lone ESC, before the final byte of a control sequence, inside a string,
  // and between the ESC and the backslash that close one.
  const std::string_view cuts[] = {"\x1b", "\x1b[?63;1;", "\x1b_Gi=31;OK", "\x1b_Gi=31;OK\x1b",
                                   "\x1bP>|XTe"};
  for (std::string_view cut : cuts) {
    const std::string bytes = "ab" + std::string(cut);
    const AnswerScan scan = scanAnswers(bytes);
    // substr(1) drops the leading ESC, so that a failure message does not send a control sequence
    // to the terminal showing it.
    EXPECT_FALSE(scan.complete) << cut.substr(1);
    // Only "ab" is used up, so a later scan can begin again at the ESC with the whole answer
    // before it.
    EXPECT_EQ(scan.length, 2u) << cut.substr(1);
    EXPECT_EQ(scan.withoutAnswers, "ab");
  }
}

TEST(TerminalAnswerScan, NonsenseNeverCountsAsAnAnswer) {
  // A field that is no number, a negative size and a report one number short must all leave the
  // sizes at 0. The unclosed string at the end differs from the short cuts above only in its
  // length.
  const std::string bytes = std::string("\x1b[6;x;4t\x1b[?2;0;-5;7S\x1b[4;1t") +
                            std::string(600, 'a') + "\x1b_G" + std::string(600, 'b');
  const AnswerScan scan = scanAnswers(bytes);
  EXPECT_EQ(scan.answers.cellWidth, 0);
  EXPECT_EQ(scan.answers.graphicWidth, 0);
  EXPECT_FALSE(scan.complete);
  EXPECT_EQ(scan.length, bytes.size()) << "an overlong string is typed bytes, not a wait";
}

using TerminalQueryTest = rl::testing::RawPseudoTerminal;

TEST_F(TerminalQueryTest, AnswersAreTakenOutOfTheInputAndTheRestIsKept) {
  const std::string_view answers[] = {
      kKittyAnswers, kWezTermAnswers, kITermAnswers,  kXtermVt340Answers,  kXtermAnswers,
      kMltermAnswers, kFootAnswers,   kKonsoleAnswers, kTmuxAnswers,       kScreenAnswers,
      kLinuxConsoleAnswers};
  for (std::string_view a : answers) {
    // A new input for each terminal, so that nothing buffered in one round is carried into the
    // next.
    StdinInput input(slave_);
    testing::StringOutput out;
    // The answers split the typed word: "y" stands before them and "es" after the sentinel, so
    // "yes" comes out only if both sides are kept in order.
    typeIn("y" + std::string(a) + "es\n");
    const TerminalAnswers got = queryTerminal(input, out, 1000, 1000);
    EXPECT_TRUE(got.answered) << a.substr(1);
    EXPECT_EQ(out.text, kTerminalQuery);
    EXPECT_EQ(input.buffered(), "yes\n") << a.substr(1);
    EXPECT_EQ(input.readLine(), "yes");
  }
}

TEST_F(TerminalQueryTest, ATerminalThatAnswersNothingCostsOnlyTheLimit) {
  StdinInput input(slave_);
  testing::StringOutput out;
  // A typed line is no answer, so it must not stretch the wait from the first limit to the second.
  typeIn("1\n");
  const auto start = std::chrono::steady_clock::now();
  const TerminalAnswers got = queryTerminal(input, out, kFirstAnswerMs, kAllAnswersMs);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(got.answered);
  // The wait ends at the first limit, not the second.
  EXPECT_LT(waited, std::chrono::milliseconds(kAllAnswersMs));
  EXPECT_FALSE(got.sixel);
  EXPECT_EQ(input.readLine(), "1");
}

TEST(TerminalQuery, InputThatIsNotATerminalIsNotAsked) {
  int fds[2];
  // The write end stays open and unused during the query, so the pipe offers neither data nor an
  // end of file.
  ASSERT_EQ(pipe(fds), 0);
  StdinInput input(fds[0]);
  testing::StringOutput out;
  EXPECT_FALSE(queryTerminal(input, out, 1000, 1000).answered);
  EXPECT_EQ(out.text, "");
  close(fds[0]);
  close(fds[1]);
}

// A slow terminal: its first answer comes after half the first limit and
// the rest after the first limit has passed; all of it is taken.
TEST_F(TerminalQueryTest, AnAnswerBegunInTimeIsWaitedForWhole) {
  StdinInput input(slave_);
  testing::StringOutput out;
  std::thread terminal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // The first 20 bytes are the whole name string and the start of the next report, ESC [ ? 2, so
    // the cut falls inside the graphic size.
    typeIn(std::string(kXtermVt340Answers.substr(0, 20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // This is sent about 160 ms after the start, past the first limit of 80 ms but far inside the
    // second of 5000 ms.
    typeIn(std::string(kXtermVt340Answers.substr(20)) + "1\n");
  });
  const TerminalAnswers got = queryTerminal(input, out, 80, 5000);
  // Joined before the checks, so that the final "1" has been typed by the time readLine asks for
  // it.
  terminal.join();
  EXPECT_TRUE(got.answered);
  EXPECT_EQ(got.graphicWidth, 480);
  EXPECT_EQ(input.readLine(), "1");
}

// What each kind of terminal is sent: a multiplexer is not sent the
// strings it would keep as a title, the Linux console only the sentinel,
// a dumb terminal nothing.
TEST(TerminalKind, EachKindIsSentOnlyWhatItPassesOver) {
  struct Case {
    // A null pointer stands for a variable that is not set. For tmux and sty an empty string
    // counts the same, as the last case shows.
    const char* term;
    const char* tmux;
    const char* sty;
    TerminalKind kind;
  };
  // Either sign is enough for a multiplexer: a term such as "screen.xterm-256color" with nothing
  // else set, or a plain "xterm" with tmux or sty filled in.
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, TerminalKind::kDirect},
      {"xterm-kitty", nullptr, nullptr, TerminalKind::kDirect},
      {"mlterm", nullptr, nullptr, TerminalKind::kDirect},
      {"tmux-256color", "/tmp/tmux-0/default,1,0", nullptr, TerminalKind::kMultiplexer},
      {"screen", nullptr, nullptr, TerminalKind::kMultiplexer},
      {"xterm", nullptr, "1234.pts-0.host", TerminalKind::kMultiplexer},
      {"xterm", "/tmp/tmux-0/default,1,0", nullptr, TerminalKind::kMultiplexer},
      {"screen.xterm-256color", nullptr, nullptr, TerminalKind::kMultiplexer},
      {"linux", nullptr, nullptr, TerminalKind::kTextConsole},
      {"dumb", nullptr, nullptr, TerminalKind::kDumb},
      {nullptr, nullptr, nullptr, TerminalKind::kDumb},
      {"xterm", "", "", TerminalKind::kDirect},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminalKindFrom(c.term, c.tmux, c.sty), c.kind)
        << (c.term ? c.term : "(unset)") << " " << (c.tmux ? c.tmux : "-") << " "
        << (c.sty ? c.sty : "-");
  EXPECT_EQ(terminalQueryFor(TerminalKind::kDirect), kTerminalQuery);
  for (TerminalKind kind : {TerminalKind::kMultiplexer, TerminalKind::kTextConsole}) {
    const std::string_view q = terminalQueryFor(kind);
    // These three pairs open the string sequences: application command, operating system command
    // and device control.
    EXPECT_EQ(q.find("\x1b_"), std::string_view::npos);
    EXPECT_EQ(q.find("\x1b]"), std::string_view::npos);
    EXPECT_EQ(q.find("\x1bP"), std::string_view::npos);
    // The request for primary attributes has to come last, because its answer is what tells the
    // scan that no more will follow.
    EXPECT_TRUE(q.ends_with("\x1b[c"));
  }
  EXPECT_EQ(terminalQueryFor(TerminalKind::kTextConsole), "\x1b[c");
  EXPECT_EQ(terminalQueryFor(TerminalKind::kDumb), "");
}

}  // namespace
}  // namespace rl::host
