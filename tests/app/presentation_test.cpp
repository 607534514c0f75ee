/*
 * Builds presentations from a display choice and its surroundings, then draws through the shared
 * display adapter to see what reaches a window or terminal. The later tests run a plot pass that
 * tells the presentation's observer after each gain and before the key wait. The presentation must
 * exist before the pass starts, because it follows the adapter's mode changes. Pictures are taken
 * during the key wait, while the graphics mode is still set. Environment variables are shared by
 * the whole process, so a guard clears and restores them around tests that change them.
 */
#include "app/presentation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <complex>
#include <cstdlib>
#include <functional>
#include <string>

#include "dialogue/dialogue.h"
#include "plot/display_canvas.h"
#include "plot/plot_layer.h"
#include "support/ega_frame.h"
#include "support/fakes.h"
#include "support/run_program.h"
#include "support/xvfb_server.h"
#include "terminal/halfblock_renderer.h"
#include "terminal/terminal_presenter.h"

namespace rl::app {
namespace {

using namespace rl::testing::x11;

// Keeps DISPLAY, WAYLAND_DISPLAY and RL_TERMINAL_PICTURE as a test sets
// them and puts them back.
class DisplayEnvironment {
 public:
  DisplayEnvironment() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "RL_TERMINAL_PICTURE"}) {
      const char* v = std::getenv(name);
      // The text is copied before unsetenv, as the pointer from getenv need not stay valid after
      // it. An unset variable is stored as nullopt, which keeps it apart from one set to an empty
      // string.
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  ~DisplayEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Holds the objects a presentation is built on. The presentation hands back this very keyboard and
// speaker and watches this display, so Parts must be declared before the result and outlive it.
struct Parts {
  adapter::DisplayAdapter display;
  testing::StringOutput console;
  testing::FakeKeyboard keyboard;
  testing::FakeSpeaker speaker;
  PresentationParts with(DisplayChoice choice, bool terminal) {
    return {choice, display, nullptr, console, keyboard, speaker, nullptr, terminal, -1, 30};
  }
};

struct Choice {
  DisplayChoice choice;
  bool stdoutIsTerminal;
  const char* display;  // DISPLAY, or null
  const char* shown;    // describe(), or null when an error is expected
  const char* error;    // the start of the error
};

TEST(Presentation, ChoiceAndCircumstancesDecideWhatShowsThePlot) {
  // ":65000" stands for a display that cannot be opened: an explicit window choice then fails,
  // while Auto falls back to the terminal. Without a terminal, Auto settles for none, but an
  // explicit terminal choice is an error.
  const Choice cases[] = {
      {DisplayChoice::None, true, nullptr, "none", ""},
      {DisplayChoice::Auto, false, nullptr, "none", ""},
      {DisplayChoice::Auto, true, nullptr, "terminal (half-blocks)", ""},
      {DisplayChoice::Terminal, true, nullptr, "terminal (half-blocks)", ""},
      {DisplayChoice::Terminal, false, nullptr, nullptr,
       "--display=terminal: standard output is not a terminal"},
      {DisplayChoice::Window, true, nullptr, nullptr, "--display=window: cannot open a window"},
      {DisplayChoice::Window, false, ":65000", nullptr, "--display=window: cannot open a window"},
      {DisplayChoice::Auto, true, ":65000", "terminal (half-blocks)", ""},
  };
  for (const Choice& c : cases) {
    // Made anew for each row, before DISPLAY is set, so one row's setting cannot leak into the
    // next.
    DisplayEnvironment env;
    if (c.display) setenv("DISPLAY", c.display, 1);
    Parts parts;
    PresentationResult r = buildPresentation(parts.with(c.choice, c.stdoutIsTerminal));
    std::string what =
        std::string(c.shown ? c.shown : "error") + " / " + (c.display ? c.display : "-");
    if (!c.shown) {
      EXPECT_EQ(r.presentation, nullptr) << what;
      // rfind with position 0 matches only at the start, so the error may go on with a reason that
      // differs between machines.
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << what << ": " << r.error;
      continue;
    }
    ASSERT_NE(r.presentation, nullptr) << what << ": " << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.presentation->describe(), c.shown);
    EXPECT_EQ(r.presentation->live(), std::string(c.shown) != "none") << what;
    // A plot pass needs an observer just when something is shown live; for "none" the pointer is
    // null.
    EXPECT_EQ(r.presentation->passObserver() != nullptr, r.presentation->live()) << what;
  }
}

TEST(Presentation, TheOptionElseTheEnvironmentForcesTheTerminalPicture) {
  using host::TerminalPicture;
  struct Case {
    std::optional<TerminalPicture> option;
    const char* environment;  // RL_TERMINAL_PICTURE, or null
    const char* shown;
  };
  // The option comes first, even when it is Auto; the variable counts only when the option is
  // unset, and an unknown word in it has the same effect as no variable.
  const Case cases[] = {
      {std::nullopt, nullptr, "terminal (half-blocks)"},
      {std::nullopt, "kitty", "terminal (kitty)"},
      {std::nullopt, "inline", "terminal (inline)"},
      {std::nullopt, "sixel", "terminal (sixel)"},
      {std::nullopt, "nonsense", "terminal (half-blocks)"},
      {TerminalPicture::Inline, "kitty", "terminal (inline)"},
      {TerminalPicture::Auto, "kitty", "terminal (half-blocks)"},
      {TerminalPicture::HalfBlocks, nullptr, "terminal (half-blocks)"},
  };
  for (const Case& c : cases) {
    DisplayEnvironment env;
    if (c.environment) setenv("RL_TERMINAL_PICTURE", c.environment, 1);
    Parts parts;
    PresentationParts with = parts.with(DisplayChoice::Terminal, true);
    with.terminalPicture = c.option;
    PresentationResult r = buildPresentation(with);
    ASSERT_NE(r.presentation, nullptr) << r.error;
    EXPECT_EQ(r.presentation->describe(), c.shown) << (c.environment ? c.environment : "-");
  }
}

TEST(Presentation, WithoutAWindowTheBaseKeyboardAndSpeakerAreUsed) {
  DisplayEnvironment env;  // no display server named, whatever the caller's environment
  Parts parts;
  auto r = buildPresentation(parts.with(DisplayChoice::Auto, true));
  ASSERT_NE(r.presentation, nullptr);
  EXPECT_EQ(&r.presentation->keyboard(), &parts.keyboard);
  EXPECT_EQ(&r.presentation->speaker(), &parts.speaker);
}

TEST(Presentation, TerminalPresentationFollowsTheAdaptersModes) {
  DisplayEnvironment env;
  Parts parts;
  {
    // The result lives in this inner block so that the presentation is destroyed while the adapter
    // goes on, which the last check needs.
    auto r = buildPresentation(parts.with(DisplayChoice::Terminal, true));
    ASSERT_NE(r.presentation, nullptr);
    parts.display.setMode(adapter::VideoMode{16});
    EXPECT_NE(parts.console.text.find("\x1b[?1049h"), std::string::npos);
    parts.display.setMode(adapter::VideoMode::Text80);
    EXPECT_TRUE(parts.console.text.ends_with("\x1b[?1049l"));
  }
  // Emptied after the presentation is gone, so output from its lifetime or its destruction cannot
  // be mistaken for a reaction to the next mode change.
  parts.console.text.clear();
  parts.display.setMode(adapter::VideoMode{16});
  EXPECT_EQ(parts.console.text, "") << "a presentation gone no longer watches";
}

// The closed-loop poles of 1/(s(s+1)(s+2)) for gain k: the roots of
// s^3 + 3s^2 + 2s + k (Durand-Kerner iteration).
std::array<std::complex<double>, 3> closedLoopPoles(double k) {
  // The starting values must differ, or a difference in the divisor would be zero, and must not
  // all be real, since real values would stay real and could not reach a complex pair.
  std::array<std::complex<double>, 3> z{
      std::complex<double>(0.4, 0.9),
      std::complex<double>(0.4, 0.9) * std::complex<double>(0.4, 0.9),
      std::complex<double>(-0.6, 0.5)};
  // The cubic in nested form: for k = 0 and s = -1 it gives ((2)(-1) + 2)(-1) + 0 = 0, the
  // open-loop pole at -1.
  auto p = [k](std::complex<double> s) { return ((s + 3.0) * s + 2.0) * s + k; };
  for (int it = 0; it < 200; ++it)
    for (std::size_t i = 0; i < 3; ++i) {
      std::complex<double> d = 1.0;
      for (std::size_t j = 0; j < 3; ++j)
        if (j != i) d *= z[i] - z[j];
      // Each root is replaced at once, so the roots after it in the same round already use the
      // improved value. The number of rounds is fixed; there is no test for convergence.
      z[i] -= p(z[i]) / d;
    }
  return z;
}

// One plot pass of 1/(s(s+1)(s+2)) in the 640x350 mode, drawn through the
// plotting layer the way a plot pass draws (axes, grid, open-loop poles,
// then the locus gain by gain with the observer told after each gain, then
// the key wait), and back to text mode.
struct PlotPass {
  explicit PlotPass(adapter::DisplayAdapter& display) : screen(display), plot(screen, reporter) {}

  struct Silent : plot::FrameReporter {
    void text(std::string_view) override {}
    void textI5(std::string_view, std::int16_t) override {}
    void textI4(std::string_view, std::int16_t) override {}
    void textE14_6(std::string_view, float) override {}
  };

  // The observer may be null, and the pass then draws without telling anyone. The callback runs
  // before the return to text mode, the last moment at which the picture can be read.
  void run(dialogue::PlotPassObserver* observer, const std::function<void()>& onKeyWait) {
    plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
    float ymax = 2.5f;
    plot.setUpFrame(testing::egaFrame(-4.0f, 1.0f, -2.5f, ymax));
    plot.drawXAxis(-4.0f, 1.0f, 0.5f, 1, plot::AxisLabels::TicksAndOrigin, 1);
    plot.drawYAxis(-2.5f, 2.5f, 0.5f, 1, plot::AxisLabels::TicksAndOrigin, 1);
    plot.setPen(plot::kSolidLine, 7, plot::kNoMarker, 7);
    // Eleven lines each way, half a unit apart: k = 0 gives y -2.5 and x -4, k = 10 gives y 2.5
    // and x 1, the edges of the frame.
    for (int k = 0; k <= 10; ++k) {
      float v = -2.5f + 0.5f * static_cast<float>(k);
      float h = -4.0f + 0.5f * static_cast<float>(k);
      std::vector<float> x{-4.0f, 1.0f}, y{v, v};
      plot.plotPoints(plot::Join::WithLines, 2, x, y);
      std::vector<float> x2{h, h}, y2{-2.5f, 2.5f};
      plot.plotPoints(plot::Join::WithLines, 2, x2, y2);
    }
    const std::vector<float> poleX{0.0f, -1.0f, -2.0f}, poleY{0.0f, 0.0f, 0.0f};
    plot.setPen(plot::kSolidLine, 13, 'X', 13);
    plot.plotPoints(plot::Join::MarkersOnly, 3, poleX, poleY);
    plot.setPen(plot::kSolidLine, 14, '*', 14);
    double gain = 0;
    for (int point = 0; point < 60; ++point) {
      // The steps grow with the gain: 0.0216, then 0.0449, up to about 27 at the sixtieth point,
      // so the locus is dense near the open-loop poles and still reaches the frame's edge.
      gain = (gain + 0.02) * 1.08;
      std::vector<float> x, y;
      for (auto z : closedLoopPoles(gain)) {
        if (z.real() < -4 || z.real() > 1 || std::abs(z.imag()) > 2.5) continue;
        x.push_back(static_cast<float>(z.real()));
        y.push_back(static_cast<float>(z.imag()));
      }
      // Poles outside the frame were dropped, and none may be left: at the last gain the real pole
      // is near -4.11 and the pair near 0.56 ± 2.504j, just past the limits of -4 and 2.5.
      if (!x.empty())
        plot.plotPoints(plot::Join::MarkersOnly, static_cast<std::int16_t>(x.size()), x, y);
      if (observer) observer->afterSweepPoint();
    }
    if (observer) observer->beforeKeyWait();
    onKeyWait();
    plot.setScreenMode(plot::ScreenMode::Text80);
  }

  // Members are built in the order declared, and the plotting layer is given both the canvas and
  // the reporter, so it has to come last.
  Silent reporter;
  plot::DisplayCanvas screen;
  plot::PlotLayer plot;
};

// Where pictures of these tests go: RL_SCREENSHOT_DIR when set (the
// screenshots script), else a folder of the test's own.
std::string pictureFolder(const testing::TempDir& temp) {
  const char* dir = std::getenv("RL_SCREENSHOT_DIR");
  // A variable that is set but empty counts as unset.
  return dir && *dir ? dir : temp.path();
}

int countColour(const Screenshot& shot, Rgb8 colour) {
  int n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) n += shot.at(x, y) == colour;
  return n;
}

TEST(PresentationPlot, SweepIsShownLiveInTheWindow) {
  if (std::string missing = missingX11Tool(); !missing.empty()) GTEST_SKIP() << missing;
  DisplayEnvironment env;
  Xvfb server;
  ASSERT_TRUE(server.start());
  setenv("DISPLAY", server.display().c_str(), 1);
  Parts parts;
  auto r = withSdlStartUpLeaksIgnored(
      [&] { return buildPresentation(parts.with(DisplayChoice::Auto, false)); });
  ASSERT_NE(r.presentation, nullptr) << r.error;
#ifndef RL_HAVE_SDL2
  GTEST_SKIP() << "built without SDL2";
#endif
  ASSERT_EQ(r.presentation->describe(), "window");
  testing::TempDir temp;
  std::string png = pictureFolder(temp) + "/window.png";
  Screenshot shot;
  PlotPass pass(parts.display);
  withSdlStartUpLeaksIgnored([&] {
    pass.run(r.presentation->passObserver(), [&] {
      std::string id = run("DISPLAY=" + server.display() +
                           " xdotool search --onlyvisible --name '^rootlocus$' | head -1");
      Geometry g = geometry(server.display(), std::strtoul(id.c_str(), nullptr, 10));
      std::string crop = std::to_string(g.width) + "x" + std::to_string(g.height) + "+" +
                         std::to_string(g.x) + "+" + std::to_string(g.y);
      // The window may show the picture some time after it was drawn, so the screen is read up to
      // thirty times, a tenth of a second apart, until yellow appears. If it does not, the last
      // shot goes on to the checks below and fails there.
      for (int attempt = 0; attempt < 30; ++attempt) {
        shot = screenshot(server.display());
        if (shot.width > 0 && countColour(shot, {255, 255, 85}) > 0) break;
        usleep(100000);
      }
      // This cropped file is only for looking at; the colour counts use the shot of the whole
      // screen.
      run("xwd -root -silent -display " + server.display() + " | convert xwd:- -crop " + crop +
          " +repage png:" + png);
    });
  });
  ASSERT_GT(shot.width, 0);
  EXPECT_GT(countColour(shot, {255, 255, 85}), 200) << "locus (yellow)";
  EXPECT_GT(countColour(shot, {255, 85, 255}), 20) << "pole markers (magenta)";
  EXPECT_GT(countColour(shot, {170, 170, 170}), 1000) << "grid (grey)";
}

// The half-block picture as an 80x24 terminal shows it, each cell 8x16
// pixels, written as a binary PPM.
std::string halfBlockPpm(const adapter::DisplayAdapter& display) {
  host::HalfBlockLayout l = host::halfBlockLayout(80, 24);
  host::Picture p = host::resamplePicture(display.pixels(), display.width(), display.height(),
                                          l.pictureWidth, l.pictureHeight);
  const int width = 80 * 8;
  const int height = 24 * 16;
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  auto palette = display.rgbPalette();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A cell is one picture pixel wide and two high, so both directions divide by 8 but the top
      // line counts double. With topLine 1, y = 16 gives 16 / 8 - 2 = 0, the picture's first row.
      int px = x / 8 - l.leftColumn;
      int py = y / 8 - 2 * l.topLine;
      adapter::Rgb c{};
      // Positions in the margin around the picture keep the zero colour, black.
      if (px >= 0 && px < p.width && py >= 0 && py < p.height) c = palette[p.at(px, py)];
      ppm += static_cast<char>(c.r);
      ppm += static_cast<char>(c.g);
      ppm += static_cast<char>(c.b);
    }
  }
  return ppm;
}

TEST(PresentationPlot, SweepIsShownLiveInTheTerminal) {
  Parts parts;
  auto r = buildPresentation(parts.with(DisplayChoice::Terminal, true));
  ASSERT_NE(r.presentation, nullptr) << r.error;
  testing::TempDir temp;
  std::string ppm;
  PlotPass pass(parts.display);
  // The picture is made inside the key wait because the adapter is back in text mode once run
  // returns.
  pass.run(r.presentation->passObserver(), [&] { ppm = halfBlockPpm(parts.display); });
  const std::string& shown = parts.console.text;
  EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos);
  // The search leaves out the number before ";2;", which is 38 for a foreground and 48 for a
  // background colour, because a half-block cell can carry a pixel's colour as either.
  EXPECT_NE(shown.find(";2;255;255;85m"), std::string::npos) << "locus (yellow)";
  EXPECT_NE(shown.find(";2;255;85;255m"), std::string::npos) << "markers (magenta)";
  EXPECT_NE(shown.find(";2;170;170;170m"), std::string::npos) << "grid (grey)";
  // The pass ends by setting text mode, and that must be what returns the terminal to its normal
  // screen, since the presentation still exists here.
  EXPECT_TRUE(shown.ends_with(host::kLeaveAlternateScreen));
  testing::writeFile(pictureFolder(temp) + "/terminal.ppm", ppm);
}

}  // namespace
}  // namespace rl::app
