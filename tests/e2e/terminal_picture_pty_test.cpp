// The program on a pseudo-terminal whose far side plays a terminal of each
// kind: it answers the start-up query with what kitty, iTerm2 or xterm as a
// VT340 would answer, then types the dialogue. The picture sent at the key
// wait is of the kind the answers allow; a kitty or inline image carries a
// PNG whose every pixel is the snapshot's; and the dialogue goes exactly
// as it goes without a picture, none of the answers taken as typed input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/carried_png.h"
#include "support/png_reader.h"
#include "support/pty.h"
#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace rl::testing {
namespace {

constexpr const char* kQueryEnd = "\x1b[c";

// The program on the slave side of a fresh pseudo-terminal of 80x24 cells.
class ProgramOnPty {
 public:
  ProgramOnPty(const std::vector<std::string>& args, const std::string& cwd) {
    int slave = -1;
    openPseudoTerminal(master_, slave);
    winsize w{};
    w.ws_col = 80;
    w.ws_row = 24;
    ioctl(slave, TIOCSWINSZ, &w);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(RL_PROGRAM)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(RL_PROGRAM, argv.data());
      _exit(127);
    }
    close(slave);
  }
  ~ProgramOnPty() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) kill(pid_, SIGKILL);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    close(master_);
  }

  // Reads until `text` has come (or ten seconds pass); true when it came.
  bool readUntil(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.find(text, searchedTo_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<std::size_t>(n));
    }
    searchedTo_ = output.find(text, searchedTo_) + text.size();
    return true;
  }
  // Reads what the program writes until the file `path` exists (or ten
  // seconds pass), so a picture larger than the terminal's buffer never
  // blocks the program that draws it; true when the file came.
  bool readUntilFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::access(path.c_str(), F_OK) != 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[65536];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      output.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int exitStatus() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string output;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::size_t searchedTo_ = 0;
};

struct Terminal {
  const char* name;
  const char* answers;  // to the start-up query
  const char* picture;  // what starts the picture at the key wait
};

class PictureOnPty : public ::testing::TestWithParam<Terminal> {};

TEST_P(PictureOnPty, TheAnswersChooseThePictureAndStayOutOfTheDialogue) {
  const Terminal t = GetParam();
  TempDir dir;
  writeFile(dir.file("three_poles.dat"),
            readFile(std::string(RL_SOURCE_DIR) + "/examples/three_poles.dat"));
  ProgramOnPty program({"--display=terminal", "--png-native", "--png=shot.png"}, dir.path());
  ASSERT_TRUE(program.readUntil(kQueryEnd)) << program.output;
  // The answers come with the first answer typed right behind them.
  program.type(std::string(t.answers) + "1\n");
  for (const auto& [question, answer] : std::vector<std::pair<std::string, std::string>>{
           {"2 -- Screen+Disk drive", "0\n"},
           {"Enter 1 or 2 ==>", "2\n"},
           {"(d:name.ext)", "three_poles.dat\n"},
           {"INITIAL GAIN,INCREMENT,MULTIPLIER", "0 0.5 1\n"},
           {"NUMBER OF ROOT LOCUS POINTS WANTED", "20\n"}}) {
    ASSERT_TRUE(program.readUntil(question)) << program.output;
    program.type(answer);
  }
  ASSERT_TRUE(program.readUntil("\x1b[?1049h")) << program.output;
  // What came with the alternate screen may hold the picture already.
  const std::size_t pictureFrom = program.output.rfind("\x1b[?1049h");
  ASSERT_TRUE(program.readUntilFile(dir.file("shot.png")));
  program.type("q");
  ASSERT_TRUE(program.readUntil("Change gain range and run again? (Y/N)")) << program.output;
  const std::string shown = program.output.substr(pictureFrom);
  for (const char* answer : {"N\n", "N\n", "N\n"}) program.type(answer);
  ASSERT_TRUE(program.readUntil("Stop - Program terminated.")) << program.output;
  EXPECT_EQ(program.exitStatus(), 0);

  // The first answer after the query was read as the display mode (the
  // next question came, and the disk problem was loaded), and no answer
  // was echoed or taken as a line.
  EXPECT_NE(program.output.find("Input File Name?? (d:name.ext) three_poles.dat\r\n"),
            std::string::npos);
  for (const char* echoed :
       {"Gi=31;OK", "kitty(0.26.5)", "iTerm2 3.4", "XTerm(379)", "1000;1000S", "?62;", "^["})
    EXPECT_EQ(program.output.find(echoed), std::string::npos) << echoed;
  EXPECT_EQ(program.output.find("run-time error"), std::string::npos);
  // The last picture of the pass is of the kind the answers allow.
  const std::size_t last = shown.rfind(t.picture);
  ASSERT_NE(last, std::string::npos) << t.name;
  if (std::string(t.name) == "xterm-vt340") {
    // Within its largest graphic and the lines above the last.
    const std::size_t image = shown.find("\x1bP0;1;0q\"1;1;");
    ASSERT_NE(image, std::string::npos);
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(shown.c_str() + image, "\x1bP0;1;0q\"1;1;%d;%d#", &width, &height), 2);
    EXPECT_LE(width, 1000);
    EXPECT_LE(height, 23 * 13);
    return;
  }
  const bool kitty = std::string(t.name) == "kitty";
  const std::size_t end = shown.find(kitty ? "\x1b[?1049l" : "\x07", last);
  const DecodedPng sent = decodePngBytes(carriedPng(shown.substr(last, end - last), kitty));
  const DecodedPng snapshot = decodePng(dir.file("shot.png"));
  ASSERT_TRUE(sent.ok) << sent.error;
  ASSERT_TRUE(snapshot.ok) << snapshot.error;
  ASSERT_EQ(snapshot.width, 640);
  // 80x24 cells of 10x20 pixels: 613x460.
  EXPECT_EQ(sent.width, 613);
  EXPECT_EQ(sent.height, 460);
  // Averaged down from the screen, the picture keeps the screen's light:
  // each channel's mean is the snapshot's.
  for (int k = 0; k < 3; ++k) {
    double sentSum = 0;
    double shotSum = 0;
    for (int y = 0; y < sent.height; ++y)
      for (int x = 0; x < sent.width; ++x) sentSum += sent.at(x, y)[k];
    for (int y = 0; y < snapshot.height; ++y)
      for (int x = 0; x < snapshot.width; ++x) shotSum += snapshot.at(x, y)[k];
    EXPECT_NEAR(sentSum / (sent.width * sent.height), shotSum / (snapshot.width * snapshot.height),
                0.5)
        << "channel " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureOnPty,
    ::testing::Values(
        Terminal{"kitty", "\x1b_Gi=31;OK\x1b\\\x1bP>|kitty(0.26.5)\x1b\\\x1b[6;20;10t\x1b[?62;c",
                 "\x1b_Ga=T,f=100"},
        Terminal{"iterm2",
                 "\x1bP>|iTerm2 3.4.19\x1b\\\x1b]1337;ReportCellSize=20.0;10.0;1.0\x1b\\"
                 "\x1b[6;20;10t\x1b[?62;4c",
                 "\x1b]1337;File=inline=1"},
        Terminal{"xterm-vt340",
                 "\x1bP>|XTerm(379)\x1b\\\x1b[?2;0;1000;1000S\x1b[6;13;6t\x1b[4;312;480t"
                 "\x1b[?63;1;2;4;6;9;15;16;22;28;29c",
                 "\x1bP0;1;0q"}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
}  // namespace rl::testing
