// The live picture of a plot pass on a real terminal, as a person sees it:
// tmux (which answers the device-attributes query without sixel) runs the
// program with --display=terminal in a pane of fixed size; at the key wait
// the pane is on its alternate screen and shows the graphics screen as
// upper-half-block characters in 24-bit colour, scaled to the pane; the key
// that ends the pass brings the dialogue's own screen back, cursor shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

// A cell of the picture: a half-block (U+2580) or a braille character of
// dots (U+2800-U+28FF); the length of the one at `at` of `line`, else 0.
std::size_t pictureCellAt(std::string_view line, std::size_t at) {
  if (at + 3 > line.size() || line[at] != '\xe2') return 0;
  const auto second = static_cast<unsigned char>(line[at + 1]);
  if (second == 0x96 && line[at + 2] == '\x80') return 3;
  return second >= 0xa0 && second <= 0xa3 ? 3 : 0;
}

// Where the next picture cell at or after `from` starts, else npos.
std::size_t findPictureCell(std::string_view line, std::size_t from = 0) {
  for (std::size_t at = line.find('\xe2', from); at != std::string_view::npos;
       at = line.find('\xe2', at + 1))
    if (pictureCellAt(line, at) != 0) return at;
  return std::string_view::npos;
}
constexpr std::size_t kCellBytes = 3;

// How the half-blocks lie on a captured screen.
struct HalfBlocks {
  std::size_t total = 0;   // half-blocks and text between them on the whole screen
  std::size_t lines = 0;   // lines holding at least one
  std::size_t widest = 0;  // most on one line
};

HalfBlocks countHalfBlocks(const std::string& screen) {
  HalfBlocks h;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::size_t onLine = 0;
    for (std::size_t at = findPictureCell(line); at != std::string::npos;
         at = findPictureCell(line, at + kCellBytes))
      ++onLine;
    if (onLine == 0) continue;
    // The text written over the picture counts as part of it.
    for (std::size_t at = findPictureCell(line); at != std::string::npos;) {
      std::size_t next = findPictureCell(line, at + kCellBytes);
      std::size_t end = next == std::string::npos ? line.size() : next;
      for (std::size_t i = at + kCellBytes; i < end; ++i)
        if (line[i] != ' ' && next != std::string::npos) ++onLine;
      at = next;
    }
    ++h.lines;
    h.total += onLine;
    if (onLine > h.widest) h.widest = onLine;
  }
  return h;
}

// The distinct 24-bit colours (foreground or background, as "R;G;B") on a
// screen captured with its escape sequences.
std::set<std::string> trueColours(const std::string& screen) {
  std::set<std::string> colours;
  for (const char* lead : {"\x1b[38;2;", "\x1b[48;2;"}) {
    const std::string introducer = lead;
    for (auto at = screen.find(introducer); at != std::string::npos;
         at = screen.find(introducer, at + 1)) {
      const std::size_t from = at + introducer.size();
      const std::size_t end = screen.find('m', from);
      if (end == std::string::npos) break;
      const std::string rgb = screen.substr(from, end - from);
      if (std::count(rgb.begin(), rgb.end(), ';') == 2 &&
          rgb.find_first_not_of("0123456789;") == std::string::npos)
        colours.insert(rgb);
    }
  }
  return colours;
}

class TerminalPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed; terminal tests skipped";
  }

  // The program with the picture asked for on the terminal. A PNG is written
  // just after the full picture is drawn, before each key wait: the sign
  // that the key wait has come.
  std::string command() const {
    return shellQuote(RL_PROGRAM) +
           " --display=terminal --printer=" + shellQuote(dir.file("printer.txt")) +
           " --png=" + shellQuote(dir.file("p%d.png"));
  }

  // Types G(s) = 1/(s(s+1)(s+2)) factored, unity feedback, gains 0, 0.5,
  // ... and ten points, each answer after its question shows.
  static void typeProblem(TmuxPane& pane) {
    ASSERT_TRUE(pane.answer(threePoleRunToTheKeyWait())) << pane.screen();
  }

  // Polls until the pane shows a half-block picture of at least `lines`
  // lines (about ten seconds at most); returns the last capture.
  static std::string waitForPicture(TmuxPane& pane, std::size_t lines) {
    std::string screen;
    for (int i = 0; i < 200; ++i) {
      screen = pane.screen();
      if (countHalfBlocks(screen).lines >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return screen;
  }

  // Polls a tmux format until it expands to `value` (about ten seconds at
  // most); returns the last expansion.
  static std::string waitForFormat(TmuxPane& pane, const std::string& format,
                                   const std::string& value) {
    std::string got;
    for (int i = 0; i < 200; ++i) {
      got = pane.format(format);
      if (got == value) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return got;
  }

  // The whole pass at a pane of `columns` x `lines`: the picture at the key
  // wait, then "q" and the dialogue's screen again, then N, N, N to the end.
  void picturedPass(int columns, int lines) {
    TmuxPane pane(command(), dir.path(), columns, lines);
    ASSERT_TRUE(pane.started());
    ASSERT_EQ(pane.format("#{pane_width}x#{pane_height}"),
              std::to_string(columns) + "x" + std::to_string(lines));
    typeProblem(pane);
    if (HasFatalFailure()) return;

    // The key wait: the full picture has been drawn.
    ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
    const auto cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines);
    const std::string screen = waitForPicture(pane, static_cast<std::size_t>(lines) - 1);
    const HalfBlocks blocks = countHalfBlocks(screen);
    // Most of the pane: all lines but the last, three quarters of the
    // columns or more (the picture keeps the screen's 4:3 shape), and
    // nothing of the dialogue's text left.
    EXPECT_GE(blocks.lines, static_cast<std::size_t>(lines) - 1) << screen;
    EXPECT_GE(4 * blocks.widest, 3 * static_cast<std::size_t>(columns)) << screen;
    EXPECT_GE(10 * blocks.total, 7 * cells) << screen;
    EXPECT_EQ(screen.find("NUMBER OF ROOT LOCUS POINTS WANTED"), std::string::npos) << screen;
    // In colour: the grid, the axes and the locus are not all one colour.
    const std::set<std::string> colours = trueColours(pane.screenWithColours());
    EXPECT_GE(colours.size(), 3u) << ::testing::PrintToString(colours);
    EXPECT_EQ(pane.format("#{alternate_on}"), "1");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "0");
    EXPECT_EQ(::access(dir.file("p2.png").c_str(), F_OK), -1);

    // Time for the key wait to begin reading, as a person would take it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // One key without Enter ends the pass: the dialogue's screen is back
    // as it was, cursor shown.
    pane.type("q", false);
    ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
    EXPECT_EQ(waitForFormat(pane, "#{alternate_on}", "0"), "0");
    EXPECT_EQ(waitForFormat(pane, "#{cursor_flag}", "1"), "1");
    const std::string back = pane.screen();
    EXPECT_EQ(findPictureCell(back), std::string::npos) << back;
    EXPECT_NE(back.find(" NUMBER OF ROOT LOCUS POINTS WANTED\n10\n Change gain range"),
              std::string::npos)
        << back;

    pane.type("N");
    ASSERT_TRUE(pane.waitFor("Save this problem to disk?? (Y/N)")) << pane.screen();
    pane.type("N");
    ASSERT_TRUE(pane.waitFor("Do you want to do another problem? (Y/N)")) << pane.screen();
    pane.type("N");
    ASSERT_TRUE(pane.waitFor("[exit 0]")) << pane.screen();
    EXPECT_TRUE(pane.hasLine("Stop - Program terminated.")) << pane.screen();
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    // Nothing the program sent became the pane's title, which tmux's status
    // line shows: it is still the one tmux gave the pane, its host's name.
    EXPECT_EQ(pane.format("#{pane_title}"), pane.format("#{host}"));
    // One key wait only, and the ten points on the printer.
    EXPECT_EQ(::access(dir.file("p2.png").c_str(), F_OK), -1);
    const std::string printed = readFile(dir.file("printer.txt"));
    std::size_t gains = 0;
    for (std::size_t at = 0; (at = printed.find(" GAIN = ", at)) != std::string::npos; ++at)
      ++gains;
    EXPECT_EQ(gains, 10u);
  }

  TempDir dir;
};

// A resize at the key wait draws the picture again at the new size: grown
// from 80x24 to 120x40 it fills the larger pane, shrunk back it fits the
// smaller one again, with nothing of the larger one left; the key wait
// still takes its one key.
TEST_F(TerminalPictureTest, AResizeAtTheKeyWaitDrawsThePictureAgainAtTheNewSize) {
  TmuxPane pane(command(), dir.path(), 80, 24);
  ASSERT_TRUE(pane.started());
  typeProblem(pane);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
  ASSERT_GE(countHalfBlocks(waitForPicture(pane, 23)).lines, 23u) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  pane.resize(120, 40);
  ASSERT_EQ(waitForFormat(pane, "#{pane_width}x#{pane_height}", "120x40"), "120x40");
  const std::string grown = waitForPicture(pane, 39);
  const HalfBlocks big = countHalfBlocks(grown);
  EXPECT_GE(big.lines, 39u) << grown;
  EXPECT_GE(4 * big.widest, 3u * 120u) << grown;

  pane.resize(80, 24);
  ASSERT_EQ(waitForFormat(pane, "#{pane_width}x#{pane_height}", "80x24"), "80x24");
  std::string shrunk;
  for (int i = 0; i < 100; ++i) {
    shrunk = pane.screen();
    const HalfBlocks h = countHalfBlocks(shrunk);
    if (h.lines == 23 && h.widest <= 80) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const HalfBlocks small = countHalfBlocks(shrunk);
  EXPECT_EQ(small.lines, 23u) << shrunk;
  EXPECT_GE(4 * small.widest, 3u * 80u) << shrunk;

  pane.type("q", false);
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  EXPECT_TRUE(pane.declineToTheEnd()) << pane.screen();
}

// Ctrl-Z at the key wait gives the shell back its terminal: main screen,
// cursor shown, line editing. fg brings the picture back whole on the
// alternate screen and the key wait takes one key without Enter again.
TEST_F(TerminalPictureTest, StopAtTheKeyWaitGivesTheTerminalBackAndContinueShowsThePlotAgain) {
  if (std::system("bash --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for job control";
  TmuxPane pane("PS1='job$ ' bash --norc --noprofile -i", dir.path(), 80, 24);
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.waitFor("job$")) << pane.screen();
  pane.type(command());
  typeProblem(pane);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
  ASSERT_GE(countHalfBlocks(waitForPicture(pane, 23)).lines, 23u) << pane.screen();
  // Time for the key wait to begin reading, as a person would take it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  pane.key("C-z");
  ASSERT_TRUE(pane.waitFor("Stopped")) << pane.screen();
  EXPECT_EQ(waitForFormat(pane, "#{alternate_on}", "0"), "0");
  EXPECT_EQ(waitForFormat(pane, "#{cursor_flag}", "1"), "1");
  EXPECT_EQ(findPictureCell(pane.screen()), std::string::npos) << pane.screen();

  pane.type("fg");
  EXPECT_EQ(waitForFormat(pane, "#{alternate_on}", "1"), "1");
  EXPECT_EQ(waitForFormat(pane, "#{cursor_flag}", "0"), "0");
  EXPECT_GE(countHalfBlocks(waitForPicture(pane, 23)).lines, 23u) << pane.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  pane.type("q", false);  // one key, no Enter
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  EXPECT_EQ(waitForFormat(pane, "#{alternate_on}", "0"), "0");
  for (const char* question :
       {"Save this problem to disk?? (Y/N)", "Do you want to do another problem? (Y/N)"}) {
    pane.type("N");
    ASSERT_TRUE(pane.waitFor(question)) << pane.screen();
  }
  pane.type("N");
  ASSERT_TRUE(pane.waitFor("Stop - Program terminated.")) << pane.screen();
}

TEST_F(TerminalPictureTest, HalfBlockPictureFillsAStandardPaneUntilTheKey) {
  picturedPass(80, 24);
}

// tmux shows none of the image protocols, so the half-block picture it
// gets carries the plot's text as characters: examples/three_poles at 80x24
// shows its x-axis labels and its three open-loop poles readably.
TEST_F(TerminalPictureTest, HalfBlockPictureShowsTheLabelsAndMarkersAsText) {
  writeFile(dir.file("three_poles.dat"),
            readFile(std::string(RL_SOURCE_DIR) + "/examples/three_poles.dat"));
  TmuxPane pane(command(), dir.path(), 80, 24);
  ASSERT_TRUE(pane.started());
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"Enter 1, 2 or 3 ==>", "1"},
      {"2 -- Screen+Disk drive", "0"},
      {"Enter 1 or 2 ==>", "2"},
      {"Input File Name?? (d:name.ext)", "three_poles.dat"},
      {" GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "0 0.5 1"},
      {" NUMBER OF ROOT LOCUS POINTS WANTED", "20"},
  };
  for (const auto& [question, answer] : answers) {
    ASSERT_TRUE(pane.waitFor(question)) << pane.screen();
    pane.type(answer);
  }
  ASSERT_TRUE(waitForFile(dir.file("p1.png"))) << pane.screen();
  const std::string screen = waitForPicture(pane, 23);
  // The x axis's labels, -4.5 to 0.5 every half, on one line between the
  // half-blocks; those around the crossing point may lie under markers.
  std::istringstream lines(screen);
  bool labelLine = false;
  for (std::string line; std::getline(lines, line);)
    labelLine =
        labelLine ||
        (line.find("-4.5") != std::string::npos && line.find("-2.0") != std::string::npos &&
         line.find("0.5") != std::string::npos && findPictureCell(line) != std::string::npos);
  EXPECT_TRUE(labelLine) << screen;
  EXPECT_NE(screen.find("-2"), std::string::npos) << screen;
  EXPECT_NE(screen.find("0"), std::string::npos) << screen;
  // The open-loop poles 0, -1 and -2 as X.
  EXPECT_EQ(std::count(screen.begin(), screen.end(), 'X'), 3) << screen;
  pane.type("q", false);
  ASSERT_TRUE(pane.waitFor("Change gain range and run again? (Y/N)")) << pane.screen();
  for (const char* answer : {"N", "N", "N"}) pane.type(answer);
  ASSERT_TRUE(pane.waitFor("[exit 0]")) << pane.screen();
}

TEST_F(TerminalPictureTest, HalfBlockPictureScalesToALargePane) {
  picturedPass(200, 60);
}

}  // namespace
}  // namespace rl::testing
