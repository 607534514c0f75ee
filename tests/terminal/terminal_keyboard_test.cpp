#include "terminal/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/pty.h"

namespace rl::host {
namespace {

// A pseudo-terminal: the test types on the master side, the keyboard reads
// the slave side as its terminal.
class TerminalKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(rl::testing::openPseudoTerminal(master_, slave_));
    ASSERT_EQ(tcgetattr(slave_, &original_), 0);
    ASSERT_TRUE(original_.c_lflag & ICANON);
    ASSERT_TRUE(original_.c_lflag & ECHO);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    closeMaster();
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  std::pair<std::int16_t, std::int16_t> key(TerminalKeyboard& keyboard) {
    const Key k = keyboard.readKey();
    return {k.kind, k.code};
  }
  void expectSettingsAsFound() { rl::testing::expectSettingsAsFound(slave_, original_); }

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
};

using KeyPair = std::pair<std::int16_t, std::int16_t>;

TEST_F(TerminalKeyboardTest, ReadsCursorKeyAndLetterWithoutEnterAndPutsModeBack) {
  StdinInput in(slave_);
  ASSERT_TRUE(in.isTerminal());
  TerminalKeyboard keyboard(in);
  type("\x1b[A");
  EXPECT_EQ(key(keyboard), (KeyPair{0, 72}));
  expectSettingsAsFound();
  type("a");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 97}));
  expectSettingsAsFound();
}

TEST_F(TerminalKeyboardTest, ReadsFunctionKeysInTheirSeveralForms) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  type("\x1bOP\x1b[24~\x1b[1;5D");
  EXPECT_EQ(key(keyboard), (KeyPair{0, 59}));
  EXPECT_EQ(key(keyboard), (KeyPair{0, 134}));
  EXPECT_EQ(key(keyboard), (KeyPair{0, 75}));
}

struct HeardReports : MouseListener {
  void mouse(const MouseReport& r) override { heard.push_back({r.column, r.line}); }
  std::vector<std::pair<int, int>> heard;
};

TEST_F(TerminalKeyboardTest, MouseReportsAreNeverKeys) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  HeardReports listener;
  keyboard.setMouseListener(&listener);
  // Before the key: heard; right after it: dropped, so the line that follows
  // is the answer alone; a report cut off is dropped as well.
  type("\x1b[<0;85;10M\x1b[<0;85;10mq\x1b[<0;3;4MN\n");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 'q'}));
  EXPECT_EQ(in.buffered(), "N\n");
  EXPECT_EQ(listener.heard, (std::vector<std::pair<int, int>>{{85, 10}, {85, 10}, {3, 4}}));
  in.consume(2);
  keyboard.setMouseListener(nullptr);
  type("\x1b[<0;5;5M\x1b");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 27})) << "no listener: still no key; Escape stays Escape";
  expectSettingsAsFound();
  // A report cut off by the end of input is dropped; the end is Enter.
  type("\x1b[<0;1");
  closeMaster();
  EXPECT_EQ(key(keyboard), (KeyPair{1, 13}));
}

struct HeardAnswers : AnswerListener {
  void answered(const TerminalAnswers& a) override {
    heard.push_back({a.graphicWidth, a.graphicHeight});
  }
  std::vector<std::pair<int, int>> heard;
};

// Answers to the terminal's questions that come during the key wait (the
// largest graphic asked again after a resize, a late answer to the
// start-up question) are told, never keys; one cut in two is joined.
TEST_F(TerminalKeyboardTest, AnswersAreNeverKeys) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinInput in(fds[0]);
  TerminalKeyboard keyboard(in);
  HeardAnswers listener;
  keyboard.setAnswerListener(&listener);
  auto put = [&](std::string_view bytes) {
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  put("\x1b[?2;0;792;559S\x1b[?1;3;0S\x1b[6;13;6t\x1b[?63;4c\x1bP>|XTerm(379)\x1b\\");
  put("\x1b[?2;0;4");
  ASSERT_EQ(in.awaitMore(-1), StdinInput::Arrival::kReady);
  put("80;312Sq\x1b[?2;0;1;1SN\n");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 'q'}));
  EXPECT_EQ(in.buffered(), "N\n");
  ASSERT_GE(listener.heard.size(), 3u);
  EXPECT_EQ(listener.heard.front(), (std::pair<int, int>{792, 559}));
  EXPECT_EQ(listener.heard[listener.heard.size() - 2], (std::pair<int, int>{480, 312}));
  EXPECT_EQ(listener.heard.back(), (std::pair<int, int>{1, 1}));
  close(fds[1]);
  close(fds[0]);
}

TEST_F(TerminalKeyboardTest, LoneEscapeIsEscapeKey) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  type("\x1b");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 27}));
  expectSettingsAsFound();
}

// Alt-X arrives as Escape and x: one key, and the answer typed next is read
// whole, with no x in front of it.
TEST_F(TerminalKeyboardTest, AltLetterIsOneKeyAndLeavesTheNextAnswerWhole) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  type("\x1bx");
  EXPECT_EQ(key(keyboard), (KeyPair{0, 45}));
  type("N\n");
  EXPECT_EQ(in.readLine(), "N");
}

TEST_F(TerminalKeyboardTest, EnterIsCode13) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  type("\r");
  EXPECT_EQ(key(keyboard), (KeyPair{1, 13}));
}

TEST_F(TerminalKeyboardTest, KeepsKeysTypedAheadOfALineRead) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  type("y\n\x1b[B");
  EXPECT_EQ(in.readLine(), "y");
  EXPECT_EQ(key(keyboard), (KeyPair{0, 80}));
  type("next line\n");
  EXPECT_EQ(in.readLine(), "next line");
}

TEST_F(TerminalKeyboardTest, EndOfInputIsEnter) {
  StdinInput in(slave_);
  TerminalKeyboard keyboard(in);
  closeMaster();
  EXPECT_EQ(key(keyboard), (KeyPair{1, 13}));
  EXPECT_EQ(key(keyboard), (KeyPair{1, 13}));
}

TEST_F(TerminalKeyboardTest, KeyboardOverAPipeReadsItsBytesAsKeys) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "\x1b[3~z", 5), 5);
  close(fds[1]);
  StdinInput in(fds[0]);
  TerminalKeyboard keyboard(in);
  EXPECT_EQ(key(keyboard), (KeyPair{0, 83}));
  EXPECT_EQ(key(keyboard), (KeyPair{1, 122}));
  EXPECT_EQ(key(keyboard), (KeyPair{1, 13}));
  close(fds[0]);
}

TEST_F(TerminalKeyboardTest, JoinsASequenceSplitAcrossReads) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinInput in(fds[0]);
  TerminalKeyboard keyboard(in);
  ASSERT_EQ(write(fds[1], "\x1b[1", 3), 3);
  ASSERT_EQ(in.awaitMore(-1), StdinInput::Arrival::kReady);  // the first part is buffered
  ASSERT_EQ(write(fds[1], "5~", 2), 2);                      // the rest waits in the pipe
  EXPECT_EQ(key(keyboard), (KeyPair{0, 63}));
  close(fds[1]);
  close(fds[0]);
}

// However long a sequence runs (here longer than a pipe holds, so it comes
// in many reads), it is one unknown key, dropped up to its end: none of its
// bytes is left in front of the answer typed next.
TEST_F(TerminalKeyboardTest, ARunawaySequenceIsOneKeyDroppedToItsEnd) {
  const std::string cases[] = {
      "\x1b[" + std::string(5000, '1') + "~",
      "\x1b[<" + std::string(100000, '9') + ";1;1M",
      "\x1bO" + std::string(70000, '5') + "P",
      "\x1b[" + std::string(40, '2') + ";" + std::string(40, '3') + " !q",
  };
  for (const auto& sequence : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    StdinInput in(fds[0]);
    TerminalKeyboard keyboard(in);
    std::thread typist([&] {
      const std::string bytes = sequence + "N\n";
      for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n =
            write(fds[1], bytes.data() + at, std::min<std::size_t>(4096, bytes.size() - at));
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      close(fds[1]);
    });
    EXPECT_EQ(key(keyboard), (KeyPair{0, 0})) << sequence.size();
    EXPECT_EQ(in.readLine(), "N") << sequence.size();
    typist.join();
    close(fds[0]);
  }
}

}  // namespace
}  // namespace rl::host
