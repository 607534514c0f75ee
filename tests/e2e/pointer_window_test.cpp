// The pointer in the window, under a private X server: the title follows
// the pointer, a click on the locus of 1/(s(s+1)(s+2)) reads its gain, pole
// and damping there, a click far from it reads nothing, the key wait still
// takes its key, and the PNG of the key wait is the same as without clicks.
// Skipped when Xvfb or the X tools are missing, in a build without SDL2 and
// under the sanitizers (SDL's start-up keeps memory for the process's life).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/sanitized.h"
#include "support/xvfb_server.h"

namespace rl::testing {
namespace {

using Clock = std::chrono::steady_clock;

// G = 1/(s(s+1)(s+2)) typed at the prompts, unity feedback, 60 gains from 0
// by 0.05: the plot and its key wait.
constexpr const char* kToTheKeyWait = "1\n0\n1\n1\n0\n0\n1\n3\n0 -1 -2\n0\n3\n0 0.05 1\n60\n";
constexpr const char* kAfterThePass = "N\nN\nN\n";

// How long a pointer move or click may take to show in the title and the
// picture. A wait ends as soon as the change shows; the bound is generous
// because on a busy machine the program's redraw can lag the pointer by
// seconds, and a wait cut short reads the title before it changed.
constexpr int kRedrawWaitMs = 15000;

template <class Done>
bool waitUntil(Done done, int ms = 10000) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The program on a display, its standard input a pipe the test writes to.
class WindowRun {
 public:
  WindowRun(const std::string& display, const TempDir& dir) : dir_(dir) {
    int in[2];
    if (pipe(in) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      const int out = open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(out, 2);
      close(in[1]);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      const std::string env = "DISPLAY=" + display;
      const std::string path =
          std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "");
      char* const envp[] = {const_cast<char*>(env.c_str()), const_cast<char*>(path.c_str()),
                            nullptr};
      char* const argv[] = {const_cast<char*>(RL_PROGRAM), const_cast<char*>("--png=p%d.png"),
                            nullptr};
      execve(RL_PROGRAM, argv, envp);
      _exit(127);
    }
    close(in[0]);
    input_ = in[1];
  }
  ~WindowRun() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void type(const std::string& text) {
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
  }
  // The exit status after the end of input, or -1 when it does not end.
  int finish() {
    close(input_);
    input_ = -1;
    int status = 0;
    const bool ended = waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    waited_ = ended;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool atKeyWait(int n) const {
    return access(dir_.file("p" + std::to_string(n) + ".png").c_str(), F_OK) == 0;
  }

 private:
  const TempDir& dir_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool waited_ = false;
};

// A straight map from the plane to window pixels, found from two pointer
// positions and the coordinates the title showed there.
struct WindowMap {
  double x0 = 0, xPerUnit = 1, y0 = 0, yPerUnit = 1;
  std::string at(std::complex<double> s) const {
    return std::to_string(std::lround(x0 + s.real() * xPerUnit)) + " " +
           std::to_string(std::lround(y0 + s.imag() * yPerUnit));
  }
};

class PointerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef RL_SANITIZED
    GTEST_SKIP() << "SDL's start-up memory is reported by the leak check";
#endif
    const std::string missing = x11::missingX11Tool();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!server_.start()) GTEST_SKIP() << "Xvfb did not start";
  }

  std::string xdotool(const std::string& args) const {
    return x11::run("DISPLAY=" + server_.display() + " xdotool " + args + " 2>/dev/null");
  }
  std::string title() const {
    std::string t = xdotool("getwindowname " + window_);
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
  }
  // Moves the pointer to window pixel "x y"; the title once it changed.
  std::string moveTo(const std::string& xy) {
    const std::string before = title();
    xdotool("mousemove --window " + window_ + " " + xy);
    waitUntil([&] { return title() != before; }, kRedrawWaitMs);
    return title();
  }
  // A click off the locus may leave the title as the move left it, so its
  // wait is a short one.
  std::string clickAt(const std::string& xy, bool onTheLocus = true) {
    moveTo(xy);
    const std::string before = title();
    xdotool("click --window " + window_ + " 1");
    waitUntil([&] { return title() != before; }, onTheLocus ? kRedrawWaitMs : 3000);
    return title();
  }

  // Starts the run, waits for its key wait and its window.
  bool plotShown(WindowRun& run) {
    run.type(kToTheKeyWait);
    if (!waitUntil([&] { return run.atKeyWait(1); })) return false;
    return waitUntil([&] {
      window_ = xdotool("search --onlyvisible --name '^rootlocus'");
      window_ = window_.substr(0, window_.find('\n'));
      return !window_.empty();
    });
  }

  // Ends the pass with a key in the window and the run with its answers.
  // A window the pointer never clicked may not have the keyboard's focus
  // yet when the key is sent (there is no window manager to give it), so
  // the focus is set first and the key sent again while nothing heard it.
  int endWithKey(WindowRun& run, const TempDir& dir) {
    xdotool("windowfocus --sync " + window_);
    auto asked = [&] {
      return readFile(dir.file("out.txt")).find("Change gain range") != std::string::npos;
    };
    for (int attempt = 0; attempt < 5 && !asked(); ++attempt) {
      xdotool("key --window " + window_ + " q");
      waitUntil(asked, 5000);
    }
    if (!asked()) return -1;
    run.type(kAfterThePass);
    return run.finish();
  }

  // The plane point the title shows: "rootlocus  σ + jω = A + Bj".
  static bool titlePoint(const std::string& t, double& re, double& im) {
    const std::size_t eq = t.find("= ");
    if (t.find("\u03c3 + j\u03c9") == std::string::npos || eq == std::string::npos) return false;
    char* end = nullptr;
    re = std::strtod(t.c_str() + eq + 2, &end);
    const char sign = end[1];
    im = std::strtod(end + 3, nullptr) * (sign == '-' ? -1.0 : 1.0);
    return true;
  }

  static double numberAfter(const std::string& t, const std::string& label) {
    const std::size_t at = t.find(label);
    return at == std::string::npos ? NAN : std::strtod(t.c_str() + at + label.size(), nullptr);
  }

  bool calibrate(WindowMap& m) {
    double a = 0, b = 0, c = 0, d = 0;
    if (!titlePoint(moveTo("300 200"), a, b) || !titlePoint(moveTo("900 700"), c, d)) return false;
    m.xPerUnit = 600.0 / (c - a);
    m.x0 = 300.0 - a * m.xPerUnit;
    m.yPerUnit = 500.0 / (d - b);
    m.y0 = 200.0 - b * m.yPerUnit;
    return true;
  }

  std::size_t whitePixels() const {
    const x11::Screenshot s = x11::screenshot(server_.display());
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < s.bytes.size(); i += 3)
      n += s.bytes[i] == '\xff' && s.bytes[i + 1] == '\xff' && s.bytes[i + 2] == '\xff';
    return n;
  }

  x11::Xvfb server_;
  std::string window_;
};

TEST_F(PointerWindowTest, ClicksReadTheLocusAndLeaveTheKeyWaitAndSnapshotAlone) {
  TempDir clicked;
  {
    WindowRun run(server_.display(), clicked);
    ASSERT_TRUE(plotShown(run)) << readFile(clicked.file("out.txt"));
    WindowMap m;
    ASSERT_TRUE(calibrate(m)) << title();
    const std::size_t plain = whitePixels();

    const std::string crossing = clickAt(m.at({0.0, std::sqrt(2.0)}));
    EXPECT_NE(crossing.find("K = 6.00"), std::string::npos) << crossing;
    EXPECT_NE(crossing.find("\u00b1 1.414j"), std::string::npos) << crossing;

    const std::string half = clickAt(m.at({-1.0 / 3.0, std::sqrt(3.0) / 3.0}));
    // One window pixel along the branch is about 0.005 in K there.
    EXPECT_NEAR(numberAfter(half, "K = "), 1.037, 0.03) << half;
    EXPECT_NEAR(numberAfter(half, "s = "), -1.0 / 3.0, 0.01) << half;
    EXPECT_NEAR(numberAfter(half, "\u00b1 "), std::sqrt(3.0) / 3.0, 0.01) << half;
    EXPECT_NEAR(numberAfter(half, "\u03b6 = "), 0.5, 0.01) << half;
    // The cross, rings and box are drawn over the picture.
    EXPECT_TRUE(waitUntil([&] { return whitePixels() > plain + 500; }, kRedrawWaitMs));

    const std::string far = clickAt(m.at({-4.0, 2.0}), false);
    EXPECT_EQ(far.find("K = "), std::string::npos) << far;
    EXPECT_NE(far.find("\u03c3 + j\u03c9 = -4.0"), std::string::npos) << far;

    EXPECT_FALSE(run.atKeyWait(2)) << "a click was taken as a key";
    EXPECT_EQ(endWithKey(run, clicked), 0) << readFile(clicked.file("out.txt"));
    EXPECT_FALSE(run.atKeyWait(2));
  }
  TempDir quiet;
  {
    WindowRun run(server_.display(), quiet);
    ASSERT_TRUE(plotShown(run)) << readFile(quiet.file("out.txt"));
    EXPECT_EQ(endWithKey(run, quiet), 0) << readFile(quiet.file("out.txt"));
  }
  const std::string snapshot = readFile(clicked.file("p1.png"));
  EXPECT_FALSE(snapshot.empty());
  EXPECT_TRUE(snapshot == readFile(quiet.file("p1.png"))) << "the clicks reached the screen";
}

}  // namespace
}  // namespace rl::testing
