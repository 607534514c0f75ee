// A private X server for window tests (Xvfb on a display number it picks
// itself, killed when the object goes) and the X tools the tests look
// through: screenshots of the root window and window geometry.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>

namespace rl::testing::x11 {

inline bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string run(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  pclose(f);
  return out;
}

// An X server of its own for this test program; killed when it goes.
class Xvfb {
 public:
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~Xvfb() { stop(SIGTERM); }
  // Ends the server now, as a crash would with SIGKILL; waits until it is gone.
  void stop(int signo) {
    if (pid_ > 0) {
      kill(pid_, signo);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct Rgb8 {
  int r, g, b;
  bool operator==(const Rgb8&) const = default;
};

// The root window as a PPM picture.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::string bytes;
  Rgb8 at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    3;
    return {static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]),
            static_cast<unsigned char>(bytes[i + 2])};
  }
};

inline Screenshot screenshot(const std::string& display) {
  std::string ppm = run("xwd -root -silent -display " + display + " | convert xwd:- ppm:-");
  Screenshot s;
  // P6, then width, height and 255, each possibly after # comment lines.
  std::size_t i = 0;
  auto token = [&]() {
    for (;;) {
      while (i < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[i]))) ++i;
      if (i < ppm.size() && ppm[i] == '#') {
        while (i < ppm.size() && ppm[i] != '\n') ++i;
        continue;
      }
      std::size_t start = i;
      while (i < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[i]))) ++i;
      return ppm.substr(start, i - start);
    }
  };
  if (token() != "P6") return {};
  s.width = std::atoi(token().c_str());
  s.height = std::atoi(token().c_str());
  if (token() != "255") return {};
  s.bytes = ppm.substr(i + 1);
  if (s.bytes.size() < static_cast<std::size_t>(s.width * s.height * 3)) return {};
  return s;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

inline Geometry geometry(const std::string& display, unsigned long id) {
  std::istringstream in(
      run("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + std::to_string(id)));
  Geometry g;
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

// What a window manager sends when the close button is pressed: the
// WM_DELETE_WINDOW client message. libX11 is loaded at run time so the test
// needs no link to it.
// Runs `start` (SDL's video start-up, or a mode switch that makes SDL
// create and show its window) with the leak checker looking away: SDL's
// message-bus start-up and the X input method of each window keep a few
// hundred bytes for the life of the process, allocated in libraries that
// are unloaded again, so no suppression could name them. Everything else
// stays checked.
template <class Start>
auto withSdlStartUpLeaksIgnored(Start start) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
  if constexpr (std::is_void_v<decltype(start())>) {
    start();
    __lsan_enable();
  } else {
    auto result = start();
    __lsan_enable();
    return result;
  }
#else
  return start();
#endif
}

// Empty when everything a window test needs is installed, else what is not.
inline std::string missingX11Tool() {
  for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
    if (!onPath(tool)) return std::string(tool) + " is not installed";
  return "";
}

}  // namespace rl::testing::x11
