// The window under a real X server (Xvfb, started here on a display number
// it picks itself): what it shows, the keys pressed in it, its closing.
// Skipped when Xvfb, xdotool, xwd or convert are missing, or when this
// build has no SDL2.
#include "window/sdl_presenter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fakes.h"
#include "support/xvfb_server.h"
#include "window/presenting_keyboard.h"

namespace rl::host {
namespace {

using namespace rl::testing::x11;

// The client message event of Xlib, declared here (its header's macros
// clash with GoogleTest's names).
struct ClientMessageEvent {
  int type;
  unsigned long serial;
  int sendEvent;
  void* display;
  unsigned long window;
  unsigned long messageType;
  int format;
  long data[5];
};
// The padding gives the union the 24 longs of Xlib's own XEvent, so XSendEvent never reads past
// the end of the smaller client message.
union XEventBytes {
  ClientMessageEvent client;
  long pad[24];
};
constexpr int kClientMessage = 33;

// Sends the message a window manager sends when the close button is pressed. True means only that
// the event was sent: the window acts on it later, when its own event loop runs. A missing
// library, symbol or display gives false.
bool askWindowToClose(const std::string& display, unsigned long id) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto internAtom =
      reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(x11, "XInternAtom"));
  auto sendEvent = reinterpret_cast<int (*)(void*, unsigned long, int, long, XEventBytes*)>(
      dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
  auto closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  if (openDisplay && internAtom && sendEvent && flush && closeDisplay) {
    if (void* d = openDisplay(display.c_str())) {
      XEventBytes e{};
      e.client.type = kClientMessage;
      e.client.window = id;
      e.client.messageType = internAtom(d, "WM_PROTOCOLS", 0);
      // Format 32 has the data read as longs, the first of which names the protocol asked for.
      e.client.format = 32;
      e.client.data[0] = static_cast<long>(internAtom(d, "WM_DELETE_WINDOW", 0));
      sent = sendEvent(d, id, 0, 0, &e) != 0;
      flush(d);
      closeDisplay(d);
    }
  }
  dlclose(x11);
  return sent;
}

// One X server serves the whole suite, while each test gets its own display, presenter and pipe.
// The presenter observes the display, so mode changes and pixels written to display_ reach the
// window; the pipe stands in for the terminal's input.
class WindowTest : public ::testing::Test {
 protected:
  // A failure here is only recorded in skipWhy_, and SetUp then skips each test with that reason.
  // DISPLAY must be set before SetUp opens the presenter, since SDL finds its X server through it.
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
      if (!onPath(tool)) {
        skipWhy_ = std::string(tool) + " is not installed";
        return;
      }
    server_ = new Xvfb;
    if (!server_->start()) {
      skipWhy_ = "Xvfb did not start";
      return;
    }
    setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    unsetenv("DISPLAY");
  }

  void SetUp() override {
    if (!skipWhy_.empty()) GTEST_SKIP() << skipWhy_;
    std::string error;
    presenter_ = withSdlStartUpLeaksIgnored([&] { return SdlPresenter::open(display_, error); });
#ifndef RL_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2: " << error;
#endif
    ASSERT_NE(presenter_, nullptr) << error;
    display_.setObserver(presenter_.get());
    ASSERT_EQ(pipe(input_), 0);
  }
  // Runs after a skipped SetUp too, hence the checks for descriptors still at -1. The observer is
  // detached first, so that the display does not keep a pointer to a destroyed presenter.
  void TearDown() override {
    display_.setObserver(nullptr);
    presenter_.reset();
    if (input_[0] >= 0) close(input_[0]);
    if (input_[1] >= 0) close(input_[1]);
  }

  // Green screen with a yellow block in the middle.
  void drawPattern() {
    withSdlStartUpLeaksIgnored([&] { display_.setMode(adapter::VideoMode{16}); });
    // Colour 14 fills columns 200 to 439 of rows 100 to 249, and colour 2 the rest of the 640 x
    // 350 screen.
    for (int row = 0; row < 350; ++row)
      for (int x = 0; x < 640; ++x)
        display_.writePixel(x, row, (x >= 200 && x < 440 && row >= 100 && row < 250) ? 14 : 2);
    presenter_->present();
  }

  // The key the window keyboard reads while `command` runs alongside; a
  // watchdog ends a wait that hears nothing with Enter from the console.
  Key keyWhile(const std::string& command) {
    testing::FakeKeyboard base;
    StdinInput input(input_[0]);
    PresentingKeyboard keyboard(base, &input, *presenter_);
    // The ampersand lets system() return at once, so that readKey is already waiting, or soon will
    // be, when the key arrives.
    std::system((command + " &").c_str());
    bool done = false;
    std::thread watchdog([&] {
      // A thousand sleeps of 10 ms give the key about ten seconds. The flag is a plain bool shared
      // by two threads, so both sides go through the atomic builtins.
      for (int i = 0; i < 1000 && !__atomic_load_n(&done, __ATOMIC_SEQ_CST); ++i) usleep(10000);
      if (!__atomic_load_n(&done, __ATOMIC_SEQ_CST)) (void)!write(input_[1], "\n", 1);
    });
    const Key key = keyboard.readKey();
    __atomic_store_n(&done, true, __ATOMIC_SEQ_CST);
    // The thread refers to the local flag and must end before this function returns.
    watchdog.join();
    return key;
  }

  std::string xdotool(const std::string& args) const {
    return "DISPLAY=" + server_->display() + " xdotool " + args;
  }

  static inline Xvfb* server_ = nullptr;
  static inline std::string skipWhy_;
  adapter::DisplayAdapter display_;
  std::unique_ptr<SdlPresenter> presenter_;
  int input_[2] = {-1, -1};
};

TEST_F(WindowTest, GraphicsModeShowsTheScreenScaledInAWindowNamedRootlocus) {
  drawPattern();
  unsigned long id = presenter_->nativeWindowId();
  ASSERT_NE(id, 0u);
  std::string found = run(xdotool("search --onlyvisible --name '^rootlocus$'"));
  EXPECT_NE(found.find(std::to_string(id)), std::string::npos) << found;

  Geometry g = geometry(server_->display(), id);
  ASSERT_GT(g.width, 0);
  EXPECT_EQ(g.width * 3, g.height * 4) << "a 4:3 window";
  // Colours 14 and 2 of the standard 16-colour palette, as RGB.
  const Rgb8 yellow{255, 255, 85};
  const Rgb8 green{0, 170, 0};
  Screenshot shot;
  // The server draws in its own time, so the centre pixel is polled for up to about five seconds,
  // presenting again before each new try. The checks below then judge the last screenshot, whether
  // or not yellow was seen.
  for (int attempt = 0; attempt < 50; ++attempt) {
    shot = screenshot(server_->display());
    if (shot.width > 0 && shot.at(g.x + g.width / 2, g.y + g.height / 2) == yellow) break;
    presenter_->present();
    usleep(100000);
  }
  ASSERT_GT(shot.width, 0) << "no screenshot";
  EXPECT_EQ(shot.at(g.x + g.width / 2, g.y + g.height / 2), yellow) << "centre";
  EXPECT_EQ(shot.at(g.x + 10, g.y + g.height / 2), green) << "left edge";
  EXPECT_EQ(shot.at(g.x + g.width - 10, g.y + 10), green) << "top right";
  // The block spans screen columns 200..439 of 640: a quarter in from the left.
  EXPECT_EQ(shot.at(g.x + g.width * 205 / 640, g.y + g.height / 2), yellow);
  // These two points lie five screen columns either side of the block's edge at 200. In a window
  // 1280 wide they are pixels 410 and 390, around the edge at 400.
  EXPECT_EQ(shot.at(g.x + g.width * 195 / 640, g.y + g.height / 2), green);
}

TEST_F(WindowTest, TextModeHidesTheWindow) {
  drawPattern();
  ASSERT_TRUE(presenter_->showing());
  display_.setMode(adapter::VideoMode::Text80);
  EXPECT_FALSE(presenter_->showing());
  std::string found;
  // showing() changes at once, but the server may take a while to unmap the window; the search is
  // repeated for about two seconds until it finds nothing.
  for (int attempt = 0; attempt < 20; ++attempt) {
    found = run(xdotool("search --onlyvisible --name '^rootlocus$'"));
    if (found.empty()) break;
    usleep(100000);
  }
  EXPECT_EQ(found, "");
}

struct WindowKey {
  const char* keys;  // as xdotool names them
  Key expected;
};

TEST_F(WindowTest, KeysPressedInTheWindowAreTheKeyWaitsKeys) {
  const WindowKey cases[] = {
      {"a", {1, 97}},      {"shift+a", {1, 65}}, {"F1", {0, 59}},    {"F10", {0, 68}},
      {"F12", {0, 134}},   {"Up", {0, 72}},      {"Next", {0, 81}},  {"Delete", {0, 83}},
      {"Return", {1, 13}}, {"Escape", {1, 27}},  {"space", {1, 32}},
  };
  drawPattern();
  std::string id = std::to_string(presenter_->nativeWindowId());
  for (const WindowKey& c : cases) {
    // Naming the window sends the key straight to it, so the test does not depend on which window
    // has the focus.
    Key key = keyWhile(xdotool("key --window " + id + " " + c.keys));
    EXPECT_EQ(key, c.expected) << c.keys << ": got " << key.kind << "," << key.code;
  }
}

TEST_F(WindowTest, AKeyTypedInTheTerminalCountsToo) {
  drawPattern();
  testing::FakeKeyboard base;
  base.push(1, 65);
  StdinInput input(input_[0]);
  PresentingKeyboard keyboard(base, &input, *presenter_);
  // The byte is in the pipe before the wait starts, so the terminal has input ready at the first
  // look. The single wait counted below shows that the key itself was then read from the base
  // keyboard.
  ASSERT_EQ(write(input_[1], "A", 1), 1);
  const Key key = keyboard.readKey();
  EXPECT_EQ(key, (Key{1, 65}));
  EXPECT_EQ(base.waits, 1);
}

TEST_F(WindowTest, ClosingTheWindowIsEscapeAndItStaysClosedUntilTheNextPass) {
  drawPattern();
  unsigned long id = presenter_->nativeWindowId();
  ASSERT_TRUE(askWindowToClose(server_->display(), id));
  testing::FakeKeyboard base;
  StdinInput input(input_[0]);
  PresentingKeyboard keyboard(base, &input, *presenter_);
  const Key key = keyboard.readKey();
  EXPECT_EQ(key, (Key{1, 27}));
  // The base keyboard was never asked, so the Escape came from the window's closing.
  EXPECT_EQ(base.waits, 0);
  EXPECT_FALSE(presenter_->showing());

  display_.setPalette(0, 1);  // still the same pass: stays closed
  EXPECT_FALSE(presenter_->showing());
  // Leaving for text mode and setting the graphics mode again begins a new pass, which brings the
  // window back.
  display_.setMode(adapter::VideoMode::Text80);
  withSdlStartUpLeaksIgnored([&] { display_.setMode(adapter::VideoMode{16}); });
  EXPECT_TRUE(presenter_->showing());
}

}  // namespace
}  // namespace rl::host
