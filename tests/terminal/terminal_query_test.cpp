#include "terminal/terminal_query.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/fakes.h"
#include "support/pty.h"

namespace rl::host {
namespace {

// Answers as terminals of each kind give them to the combined query.
constexpr std::string_view kKittyAnswers =
    "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[6;20;10t\x1b[4;480;800t\x1b[?62;c";
constexpr std::string_view kWezTermAnswers =
    "\x1bP>|WezTerm 20230712\x1b\\\x1b[6;16;8t\x1b[?65;4;6;18;22c";
constexpr std::string_view kITermAnswers =
    "\x1bP>|iTerm2 3.4.19\x1b\\\x1b]1337;ReportCellSize=17.0;8.0;2.0\x1b\\\x1b[?62;4c";
constexpr std::string_view kXtermVt340Answers =
    "\x1bP>|XTerm(379)\x1b\\\x1b[?2;0;1000;1000S\x1b[6;13;6t\x1b[4;312;480t"
    "\x1b[?63;1;2;4;6;9;15;16;22;28;29c";
constexpr std::string_view kTmuxAnswers = "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c";

TEST(TerminalAnswerScan, EachTerminalsAnswersSayWhatItShows) {
  struct Case {
    std::string_view bytes;
    bool kitty, inlineImages, sixel;
    int cellWidth, cellHeight, graphicWidth, graphicHeight;
    const char* name;
  };
  const Case cases[] = {
      {kKittyAnswers, true, false, false, 10, 20, 0, 0, "kitty(0.26.5)"},
      {kWezTermAnswers, false, true, true, 8, 16, 0, 0, "WezTerm 20230712"},
      {kITermAnswers, false, true, true, 0, 0, 0, 0, "iTerm2 3.4.19"},
      {kXtermVt340Answers, false, false, true, 6, 13, 1000, 1000, "XTerm(379)"},
      {kTmuxAnswers, false, false, false, 0, 0, 0, 0, "tmux 3.3a"},
      // A kitty error, a refused graphics query and a bare attributes answer.
      {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?2;3;0S\x1b[?64;4c", false, false, true, 0, 0, 0, 0,
       ""},
  };
  for (const Case& c : cases) {
    const AnswerScan scan = scanAnswers(c.bytes);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(scan.complete);
    EXPECT_TRUE(scan.answers.answered);
    EXPECT_EQ(scan.answers.kitty, c.kitty);
    EXPECT_EQ(scan.answers.inlineImages, c.inlineImages);
    EXPECT_EQ(scan.answers.sixel, c.sixel);
    EXPECT_EQ(scan.answers.cellWidth, c.cellWidth);
    EXPECT_EQ(scan.answers.cellHeight, c.cellHeight);
    EXPECT_EQ(scan.answers.graphicWidth, c.graphicWidth);
    EXPECT_EQ(scan.answers.graphicHeight, c.graphicHeight);
    EXPECT_EQ(scan.answers.name, c.name);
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
  EXPECT_EQ(scan.withoutAnswers, "1\x1b[A");
  EXPECT_EQ(bytes.substr(scan.length), "\x1b[6;1;1t2\r");
  EXPECT_EQ(scan.answers.cellHeight, 13);
}

TEST(TerminalAnswerScan, AnAnswerCutOffIsLeftUnreadUntilTheRestComes) {
  const std::string_view cuts[] = {"\x1b", "\x1b[?63;1;", "\x1b_Gi=31;OK", "\x1b_Gi=31;OK\x1b",
                                   "\x1bP>|XTe"};
  for (std::string_view cut : cuts) {
    const std::string bytes = "ab" + std::string(cut);
    const AnswerScan scan = scanAnswers(bytes);
    EXPECT_FALSE(scan.complete) << cut.substr(1);
    EXPECT_EQ(scan.length, 2u) << cut.substr(1);
    EXPECT_EQ(scan.withoutAnswers, "ab");
  }
}

TEST(TerminalAnswerScan, NonsenseNeverCountsAsAnAnswer) {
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
  const std::string_view answers[] = {kKittyAnswers, kWezTermAnswers, kITermAnswers,
                                      kXtermVt340Answers, kTmuxAnswers};
  for (std::string_view a : answers) {
    StdinInput input(slave_);
    testing::StringOutput out;
    typeIn("y" + std::string(a) + "es\n");
    const TerminalAnswers got = queryTerminal(input, out, 1000);
    EXPECT_TRUE(got.answered) << a.substr(1);
    EXPECT_EQ(out.text, kTerminalQuery);
    EXPECT_EQ(input.buffered(), "yes\n") << a.substr(1);
    EXPECT_EQ(input.readLine(), "yes");
  }
}

TEST_F(TerminalQueryTest, ATerminalThatAnswersNothingCostsOnlyTheLimit) {
  StdinInput input(slave_);
  testing::StringOutput out;
  typeIn("1\n");
  const TerminalAnswers got = queryTerminal(input, out, 30);
  EXPECT_FALSE(got.answered);
  EXPECT_FALSE(got.sixel);
  EXPECT_EQ(input.readLine(), "1");
}

TEST(TerminalQuery, InputThatIsNotATerminalIsNotAsked) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinInput input(fds[0]);
  testing::StringOutput out;
  EXPECT_FALSE(queryTerminal(input, out, 1000).answered);
  EXPECT_EQ(out.text, "");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace rl::host
