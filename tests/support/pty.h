// A pseudo-terminal for the tests of the terminal code: the test plays the
// terminal on the master side, the code under test is given the slave side.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace rl::testing {

// Opens a master and its slave, neither becoming the controlling terminal.
// Fails the test on the spot when that is refused; wrap the call in
// ASSERT_NO_FATAL_FAILURE so the test stops there too. `slavePath`, when
// given, receives the slave's name for code that opens the terminal itself.
inline void openPseudoTerminal(int& master, int& slave, std::string* slavePath = nullptr) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string path = ptsname(master);
  if (slavePath != nullptr) *slavePath = path;
  slave = open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
}

// The terminal `fd` is back in the line mode it was found in (`found`):
// canonical input with echo, the local flags and VMIN as they were.
inline void expectSettingsAsFound(int fd, const termios& found) {
  termios now{};
  ASSERT_EQ(tcgetattr(fd, &now), 0);
  EXPECT_TRUE(now.c_lflag & ICANON);
  EXPECT_TRUE(now.c_lflag & ECHO);
  EXPECT_EQ(now.c_lflag, found.c_lflag);
  EXPECT_EQ(now.c_cc[VMIN], found.c_cc[VMIN]);
}

// Reads what arrives on `fd`: each wait is up to a second while fewer than
// `expected` bytes came, then `laterWaitMs` for any that follow. A wait of
// 0 takes only what is already there.
inline std::string drain(int fd, std::size_t expected, int laterWaitMs = 0) {
  std::string got;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, got.size() >= expected ? laterWaitMs : 1000) <= 0) return got;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

// A pseudo-terminal of 80x24 cells whose slave side is in raw mode, as the
// terminal code finds it; the test types on the master side.
class RawPseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openPseudoTerminal(master_, slave_));
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    cfmakeraw(&t);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
    winsize w{};
    w.ws_col = 80;
    w.ws_row = 24;
    ASSERT_EQ(ioctl(slave_, TIOCSWINSZ, &w), 0);
  }
  void TearDown() override {
    close(slave_);
    close(master_);
  }
  void typeIn(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace rl::testing
