#include "terminal/terminal_presenter.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "adapter/font.h"
#include "os/fd_output.h"
#include "presenting/png_snapshot.h"
#include "support/carried_png.h"
#include "support/fakes.h"
#include "support/png_reader.h"
#include "support/pty.h"
#include "terminal/area_average.h"
#include "terminal/kitty_graphics.h"

namespace rl::host {
namespace {

// Reads what the pseudo-terminal's master has, waiting up to a second for
// the first bytes and 50 ms for each further batch.
std::string drain(int fd) {
  return rl::testing::drain(fd, 1, 50);
}

bool contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

using PseudoTerminal = rl::testing::RawPseudoTerminal;

using TerminalPresenterTest = PseudoTerminal;

// A fresh display watched by a presenter writing to a string; the terminal
// at `sizeFd` only tells the size.
struct PresentedDisplay {
  PresentedDisplay(int sizeFd, TerminalPicture picture, const TerminalAnswers& answers = {})
      : presenter(display, out, sizeFd, nullptr, picture, answers) {
    display.setObserver(&presenter);
  }
  PresentedDisplay(int sizeFd, bool sixel) : presenter(display, out, sizeFd, nullptr, sixel) {
    display.setObserver(&presenter);
  }
  ~PresentedDisplay() { display.setObserver(nullptr); }
  adapter::DisplayAdapter display;
  testing::StringOutput out;
  TerminalPresenter presenter;
};

// A fresh display shown in half-blocks on the terminal itself, under a
// guard, as the program runs it: what it writes is read on the master side.
struct DisplayOnTheTerminal {
  explicit DisplayOnTheTerminal(int terminalFd)
      : out(terminalFd),
        guard(terminalFd, terminalFd),
        presenter(display, out, terminalFd, &guard, false) {
    display.setObserver(&presenter);
  }
  ~DisplayOnTheTerminal() { display.setObserver(nullptr); }
  adapter::DisplayAdapter display;
  FdOutput out;
  TerminalGuard guard;
  TerminalPresenter presenter;
};

TEST_F(TerminalPresenterTest, GraphicsModeEntersTheAlternateScreenAndTextModeLeavesIt) {
  DisplayOnTheTerminal rig(slave_);

  rig.display.setMode(adapter::VideoMode{16});
  std::string entered = drain(master_);
  EXPECT_TRUE(contains(entered, "\x1b[?1049h")) << entered;
  EXPECT_TRUE(contains(entered, "\x1b[?25l")) << entered;

  for (int x = 0; x < 640; ++x) rig.display.writePixel(x, 175, 14);
  rig.presenter.present();
  std::string picture = drain(master_);
  EXPECT_TRUE(contains(picture, ";2;255;255;85m")) << "yellow line shown";
  EXPECT_TRUE(contains(picture, "\xe2\xa0\xa4")) << "a one-dot line of braille dots";
  EXPECT_FALSE(contains(picture, "\xe2\x96\x80")) << "no half-cell bar";

  rig.display.setMode(adapter::VideoMode::Text80);
  EXPECT_EQ(drain(master_), kLeaveAlternateScreen);
  rig.guard.restore();
  EXPECT_EQ(drain(master_), "") << "nothing left to restore after text mode";
}

TEST_F(TerminalPresenterTest, GuardRestoreLeavesTheAlternateScreen) {
  DisplayOnTheTerminal rig(slave_);
  rig.display.setMode(adapter::VideoMode{6});
  drain(master_);
  rig.guard.restore();
  std::string restored = drain(master_);
  EXPECT_TRUE(contains(restored, "\x1b[?1049l")) << restored;
  EXPECT_TRUE(contains(restored, "\x1b[?25h")) << restored;
  EXPECT_TRUE(contains(restored, "\x1b[0m")) << restored;
  rig.display.setMode(adapter::VideoMode::Text80);
  EXPECT_EQ(drain(master_), "") << "the leave bytes were already written once";
}

// Answers every point with a pick there, or nothing left of column 320.
struct FakeReader : PointerReader {
  std::string coordinates(double x, double y) const override {
    return "at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
  }
  std::optional<PointerPick> pick(double x, double y, double reach, double snap) const override {
    asked.push_back({x, y, reach, snap});
    if (x < 320.0) return std::nullopt;
    PointerPick p;
    p.x = x;
    p.y = y;
    p.poles = {{x, y}};
    p.summary = "K = 6.00  s = 0.000 \u00b1 1.414j";
    return p;
  }
  struct Asked {
    double x, y, reach, snap;
  };
  mutable std::vector<Asked> asked;
};

TEST_F(TerminalPresenterTest, ClicksPickAndShowTheReadoutOnTheBottomLine) {
  FakeReader reader;
  DisplayOnTheTerminal rig(slave_);
  rig.presenter.setPointerReader(&reader);
  rig.display.setMode(adapter::VideoMode{16});
  EXPECT_EQ(drain(master_), std::string(kEnterAlternateScreen) + std::string(kMouseOn));
  rig.presenter.present();
  drain(master_);

  // The middle of cell (41, 12), counted from 1, in screen pixels.
  const HalfBlockLayout l = halfBlockLayout(80, 24);
  rig.presenter.mouse({0, false, false, false, 41, 12});
  ASSERT_EQ(reader.asked.size(), 1u);
  EXPECT_NEAR(reader.asked[0].x, (40 - l.leftColumn + 0.5) * 640.0 / l.pictureWidth, 1e-9);
  EXPECT_NEAR(reader.asked[0].y, (11 - l.topLine + 0.5) * 2.0 * 350.0 / l.pictureHeight, 1e-9);
  EXPECT_GT(reader.asked[0].reach, reader.asked[0].snap);
  const std::string picked = drain(master_);
  EXPECT_TRUE(contains(picked, "\x1b[24;1H\x1b[0m\x1b[2KK = 6.00  s = 0.000 \u00b1 1.414j"))
      << picked;
  EXPECT_TRUE(contains(picked, ";2;255;255;255m")) << "the white cross on the picture";
  EXPECT_EQ(rig.presenter.readout(), "K = 6.00  s = 0.000 \u00b1 1.414j");

  // Away from the locus: the point; releases, drags of other buttons and
  // the wheel ask nothing.
  rig.presenter.mouse({0, false, false, false, 11, 1});
  EXPECT_EQ(rig.presenter.readout().substr(0, 3), "at ");
  for (MouseReport r :
       {MouseReport{0, false, false, true, 41, 12}, MouseReport{2, false, false, false, 41, 12},
        MouseReport{0, false, true, false, 41, 12}})
    rig.presenter.mouse(r);
  EXPECT_EQ(reader.asked.size(), 2u);
  drain(master_);

  rig.display.setMode(adapter::VideoMode::Text80);
  EXPECT_EQ(drain(master_), kLeaveWithMouse);
  EXPECT_EQ(rig.presenter.readout(), "");
  rig.display.setMode(adapter::VideoMode{16});
  drain(master_);
  rig.guard.restore();
  EXPECT_EQ(drain(master_), kLeaveWithMouse) << "a signal turns the mouse off too";
}

TEST_F(TerminalPresenterTest, UnchangedLinesAreNotRedrawn) {
  PresentedDisplay rig(slave_, false);
  rig.display.setMode(adapter::VideoMode{16});
  rig.presenter.present();
  rig.display.writePixel(10, 10, 15);
  rig.out.text.clear();
  for (int i = 0; i < 1000 && rig.out.text.empty(); ++i) {
    rig.presenter.tick();
    usleep(1000);
  }
  // One text line of the 80x24 picture changed: one cursor placement.
  std::size_t placements = 0;
  for (std::size_t at = rig.out.text.find('H'); at != std::string::npos;
       at = rig.out.text.find('H', at + 1))
    ++placements;
  EXPECT_EQ(placements, 1u) << rig.out.text.size() << " bytes";
}

TEST_F(TerminalPresenterTest, SixelTerminalGetsOneImage) {
  PresentedDisplay rig(slave_, true);
  rig.display.setMode(adapter::VideoMode{4});
  rig.out.text.clear();
  rig.presenter.present();
  // 80x24 cells of 10x20 pixels would take 608x456 pixels; the 320-pixel
  // screen grows by whole columns only, so it is 320x240 over 32 columns
  // and 12 lines, centred above the bottom line.
  EXPECT_EQ(rig.out.text.rfind("\x1b[6;25H\x1bP0;1;0q\"1;1;320;240#", 0), 0u)
      << rig.out.text.substr(0, 40);
  EXPECT_TRUE(rig.out.text.ends_with("\x1b\\"));
}

// A frame of the EGA screen with its four edges in distinct colours, so a
// picture that loses any edge shows it.
void drawEdges(adapter::DisplayAdapter& display) {
  display.setMode(adapter::VideoMode{16});
  for (int x = 0; x < 640; ++x) {
    display.writePixel(x, 0, 14);
    display.writePixel(x, 349, 12);
  }
  for (int y = 0; y < 350; ++y) {
    display.writePixel(0, y, 10);
    display.writePixel(639, y, 11);
  }
}

// The colour registers a sixel image sets, in percent: "#i;2;r;g;b".
std::vector<std::array<int, 3>> sixelPalette(const std::string& sixel) {
  std::vector<std::array<int, 3>> out;
  for (std::size_t at = sixel.find(";2;"); at != std::string::npos; at = sixel.find(";2;", at + 1)) {
    std::array<int, 3> c{};
    if (std::sscanf(sixel.c_str() + at, ";2;%d;%d;%d", &c[0], &c[1], &c[2]) == 3) out.push_back(c);
  }
  return out;
}

// Some register holds `colour` or a darker shade of it: channels within a
// few percent of the colour's own, scaled.
bool holdsShadeOf(const std::vector<std::array<int, 3>>& registers, const adapter::Rgb& colour) {
  const std::array<double, 3> want = {colour.r * 100.0 / 255, colour.g * 100.0 / 255,
                                      colour.b * 100.0 / 255};
  for (const auto& c : registers) {
    const double brightest = std::max({c[0], c[1], c[2]});
    if (brightest < 30) continue;
    const double scale = brightest / std::max({want[0], want[1], want[2]});
    bool same = true;
    for (int k = 0; k < 3; ++k) same = same && std::abs(c[k] - want[k] * scale) <= 4;
    if (same) return true;
  }
  return false;
}

// xterm started as a VT340 with 6x13 cells, as it answers the query.
TerminalAnswers vt340Answers() {
  TerminalAnswers a;
  a.answered = true;
  a.sixel = true;
  a.graphicWidth = 1000;
  a.graphicHeight = 1000;
  a.cellWidth = 6;
  a.cellHeight = 13;
  return a;
}

TEST_F(TerminalPresenterTest, SixelFitsTheVt340sCellsAndLargestGraphicAt80And120Columns) {
  for (int columns : {80, 100, 120}) {
    winsize w{};
    w.ws_col = static_cast<unsigned short>(columns);
    w.ws_row = 24;
    ASSERT_EQ(ioctl(slave_, TIOCSWINSZ, &w), 0);
    PresentedDisplay rig(slave_, TerminalPicture::Sixel, vt340Answers());
    drawEdges(rig.display);
    rig.out.text.clear();
    rig.presenter.present();
    int line = 0, column = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(rig.out.text.c_str(), "\x1b[%d;%dH\x1bP0;1;0q\"1;1;%d;%d#", &line,
                          &column, &width, &height),
              4)
        << rig.out.text.substr(0, 40);
    SCOPED_TRACE(columns);
    EXPECT_LE(width, 1000);
    EXPECT_EQ(height % 6, 0) << "whole sixel bands";
    // Clear of the last line, inside the columns.
    EXPECT_LE((line - 1) * 13 + height, 23 * 13);
    EXPECT_LE((column - 1) * 6 + width, columns * 6);
    EXPECT_GE(height, 23 * 13 - 6) << "as large as the lines allow";
    // All four edges are in the picture: the palette holds each edge's
    // colour, full or averaged with the black around it (its channels in
    // the same proportions).
    const std::vector<std::array<int, 3>> inPalette = sixelPalette(rig.out.text);
    for (const adapter::Rgb& edge : {rig.display.rgbPalette()[10], rig.display.rgbPalette()[11],
                                     rig.display.rgbPalette()[12], rig.display.rgbPalette()[14]})
      EXPECT_TRUE(holdsShadeOf(inPalette, edge))
          << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
  }
}

TEST_F(TerminalPresenterTest, KittyAndInlineImagesCarryTheSnapshotSizedToTheCells) {
  for (TerminalPicture picture : {TerminalPicture::Kitty, TerminalPicture::Inline}) {
    SCOPED_TRACE(std::string(terminalPictureName(picture)));
    TerminalAnswers answers;
    answers.cellWidth = 10;
    answers.cellHeight = 20;
    PresentedDisplay rig(slave_, picture, answers);
    drawEdges(rig.display);
    rig.out.text.clear();
    rig.presenter.present();
    // 80x24 cells of 10x20: 613x460 pixels over 62 columns and 23 lines.
    EXPECT_EQ(rig.out.text.rfind("\x1b[1;10H", 0), 0u);
    const std::string png =
        rl::testing::carriedPng(rig.out.text, picture == TerminalPicture::Kitty);
    const RgbPicture averaged = areaAverage(rig.display.pixels(), 640, 350,
                                            rig.display.rgbPalette(), 613, 460);
    EXPECT_EQ(png, encodePngRgb(613, 460, averaged.rgb));
    const rl::testing::DecodedPng decoded = rl::testing::decodePngBytes(png);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.width, 613);
    EXPECT_EQ(decoded.height, 460);
    // Each edge is there, in its colour or a shade of it; inside is black.
    const auto palette = rig.display.rgbPalette();
    const struct {
      int x, y;
      adapter::Rgb colour;
    } points[] = {{300, 0, palette[14]},   {300, 459, palette[12]}, {0, 200, palette[10]},
                  {612, 100, palette[11]}, {300, 200, palette[0]}};
    for (const auto& p : points) {
      const adapter::Rgb got{decoded.at(p.x, p.y)[0], decoded.at(p.x, p.y)[1],
                             decoded.at(p.x, p.y)[2]};
      EXPECT_TRUE(holdsShadeOf({{got.r * 100 / 255, got.g * 100 / 255, got.b * 100 / 255}},
                               p.colour) ||
                  (p.colour == adapter::Rgb{} && got == adapter::Rgb{}))
          << p.x << "," << p.y;
    }
    if (picture == TerminalPicture::Kitty) {
      EXPECT_NE(rig.out.text.find("c=62,r=23"), std::string::npos);
    } else {
      EXPECT_NE(rig.out.text.find(";width=62;height=23;"), std::string::npos);
    }
    // Unchanged, nothing is sent again; back to text, the kitty image goes.
    rig.out.text.clear();
    rig.presenter.tick();
    rig.presenter.tick();
    rig.presenter.tick();
    rig.presenter.tick();
    EXPECT_EQ(rig.out.text, "");
    rig.display.setMode(adapter::VideoMode::Text80);
    EXPECT_EQ(rig.out.text,
              picture == TerminalPicture::Kitty
                  ? std::string(kKittyDeleteImage) + std::string(kLeaveAlternateScreen)
                  : std::string(kLeaveAlternateScreen));
  }
}

// A reader whose picks carry a step response's picture, as the program's
// does: a screen with a white top row and a yellow bottom row.
struct StepReader : FakeReader {
  StepReader() {
    step.setMode(adapter::VideoMode{16});
    for (int x = 0; x < 640; ++x) {
      step.writePixel(x, 0, 15);
      step.writePixel(x, 349, 14);
    }
  }
  std::optional<PointerPick> pick(double x, double y, double reach, double snap) const override {
    auto p = FakeReader::pick(x, y, reach, snap);
    if (p) p->step = &step;
    return p;
  }
  adapter::DisplayAdapter step;
};

TEST_F(TerminalPresenterTest, APickWithAStepResponseShowsItOverTheLowerRightOfThePlot) {
  for (TerminalPicture picture :
       {TerminalPicture::Sixel, TerminalPicture::Kitty, TerminalPicture::Inline}) {
    SCOPED_TRACE(std::string(terminalPictureName(picture)));
    StepReader reader;
    PresentedDisplay rig(slave_, picture, vt340Answers());
    rig.presenter.setPointerReader(&reader);
    drawEdges(rig.display);
    rig.presenter.present();
    rig.out.text.clear();
    rig.presenter.mouse({0, false, false, false, 60, 12});
    // The plot picture first, then the step picture placed lower right,
    // then the read-out.
    const std::string& sent = rig.out.text;
    const std::size_t readout = sent.find("K = 6.00");
    ASSERT_NE(readout, std::string::npos);
    const std::size_t second =
        picture == TerminalPicture::Sixel   ? sent.find("\x1bP", sent.find("\x1bP") + 2)
        : picture == TerminalPicture::Kitty ? sent.find("i=2,p=2")
                                            : sent.find("\x1b]1337", sent.find("\x1b]1337") + 2);
    ASSERT_NE(second, std::string::npos) << "no second picture";
    EXPECT_LT(second, readout);
    if (picture == TerminalPicture::Kitty) {
      EXPECT_EQ(sent.find("i=2,p=2"), sent.rfind("i=2,p=2"));
      rig.display.setMode(adapter::VideoMode::Text80);
      EXPECT_TRUE(rig.out.text.ends_with(std::string(kKittyDeleteStepImage) +
                                         std::string(kKittyDeleteImage) +
                                         std::string(kLeaveWithMouse)))
          << "both images go";
    }
    if (picture == TerminalPicture::Sixel) {
      // The white and yellow rows of the step picture are in it.
      const std::string inset = sent.substr(second, readout - second);
      EXPECT_NE(inset.find("#14;2;"), std::string::npos);
    }
  }
}

TEST_F(TerminalPresenterTest, APickWithoutAStepResponseTakesTheKittyStepImageAway) {
  StepReader reader;
  PresentedDisplay rig(slave_, TerminalPicture::Kitty, vt340Answers());
  rig.presenter.setPointerReader(&reader);
  drawEdges(rig.display);
  rig.presenter.present();
  rig.presenter.mouse({0, false, false, false, 60, 12});
  rig.out.text.clear();
  rig.presenter.mouse({0, false, false, false, 2, 2});  // away from the locus
  EXPECT_NE(rig.out.text.find(kKittyDeleteStepImage), std::string::npos) << rig.out.text.size();
  rig.display.setMode(adapter::VideoMode::Text80);
  EXPECT_EQ(rig.out.text.find(std::string(kKittyDeleteStepImage) + std::string(kKittyDeleteImage)),
            std::string::npos);
}

// A terminal claiming cells of a million pixels and a graphic as large, or
// a thousand columns and lines of 100x200-pixel cells, gets a picture within
// the limits, in every protocol, and the bytes sent for it stay bounded.
TEST_F(TerminalPresenterTest, NoClaimOfTheTerminalMakesAPictureLargerThanTheLimits) {
  struct Case {
    TerminalPicture picture;
    unsigned short size;  // columns and lines
    int cell;             // cell width; the height is twice it
    int graphic;
  } cases[] = {
      {TerminalPicture::Sixel, 80, 1048576, 1048576}, {TerminalPicture::Sixel, 1000, 100, 0},
      {TerminalPicture::Kitty, 1000, 100, 0},         {TerminalPicture::Inline, 80, 1048576, 0},
      {TerminalPicture::HalfBlocks, 65535, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(terminalPictureName(c.picture)) + " " + std::to_string(c.size));
    winsize w{};
    w.ws_col = w.ws_row = c.size;
    ASSERT_EQ(ioctl(slave_, TIOCSWINSZ, &w), 0);
    TerminalAnswers answers;
    answers.answered = true;
    answers.sixel = c.picture == TerminalPicture::Sixel;
    answers.cellWidth = c.cell;
    answers.cellHeight = 2 * c.cell;
    answers.graphicWidth = answers.graphicHeight = c.graphic;
    PresentedDisplay rig(slave_, c.picture, answers);
    drawEdges(rig.display);
    rig.out.text.clear();
    rig.presenter.present();
    ASSERT_FALSE(rig.out.text.empty());
    EXPECT_LT(rig.out.text.size(), 64u << 20);
    int width = 0, height = 0;
    if (c.picture == TerminalPicture::Sixel) {
      const auto raster = rig.out.text.find("\"1;1;");
      ASSERT_NE(raster, std::string::npos);
      ASSERT_EQ(std::sscanf(rig.out.text.c_str() + raster, "\"1;1;%d;%d", &width, &height), 2);
    } else if (c.picture != TerminalPicture::HalfBlocks) {
      const rl::testing::DecodedPng decoded = rl::testing::decodePngBytes(
          rl::testing::carriedPng(rig.out.text, c.picture == TerminalPicture::Kitty));
      ASSERT_TRUE(decoded.ok) << decoded.error;
      width = decoded.width;
      height = decoded.height;
    } else {
      continue;  // the layout's own limit is checked with the layout
    }
    EXPECT_LE(width, kLargestPictureSide);
    EXPECT_LE(height, kLargestPictureSide);
    EXPECT_LE(static_cast<long long>(width) * height, kLargestPicturePixels);
    EXPECT_GT(static_cast<long long>(width) * height, kLargestPicturePixels / 2);
  }
}

TEST_F(TerminalPresenterTest, AnImageOfANewSizeClearsWhatTheLastOneLeft) {
  PresentedDisplay rig(slave_, TerminalPicture::Sixel, vt340Answers());
  drawEdges(rig.display);
  rig.presenter.present();
  rig.out.text.clear();
  rig.presenter.present();
  EXPECT_EQ(rig.out.text.find("\x1b[2J"), std::string::npos) << "same size";
  winsize w{};
  w.ws_col = 60;
  w.ws_row = 20;
  ASSERT_EQ(ioctl(slave_, TIOCSWINSZ, &w), 0);
  rig.out.text.clear();
  rig.presenter.present();
  EXPECT_EQ(rig.out.text.rfind("\x1b[0m\x1b[2J\x1b[", 0), 0u);
}

TEST_F(TerminalPresenterTest, HalfBlocksCarryTheDrawnTextAsCharacters) {
  PresentedDisplay rig(slave_, false);
  rig.display.setMode(adapter::VideoMode{16});
  rig.display.writeGlyph(0, 0, adapter::glyph8x14('X'), 14);
  rl::draw::Canvas* text = rig.presenter.textLayer();
  ASSERT_NE(text, nullptr);
  text->picture({16, 640, 350, 8, 14, 349});
  text->text({"X", {{0, 349 - 13}, {}}, 0, 14});
  rig.out.text.clear();
  rig.presenter.present();
  // The first line's blocks, then the X at the picture's first cell.
  EXPECT_NE(rig.out.text.find("\x1b[1;10H\x1b[48;2;0;0;0m\x1b[38;2;255;255;85mX\x1b[0m"),
            std::string::npos);
}

TEST_F(TerminalPresenterTest, OnlyHalfBlockPicturesReadTheTextOfTheDescription) {
  PresentedDisplay sixel(slave_, true);
  EXPECT_EQ(sixel.presenter.textLayer(), nullptr) << "a sixel picture shows the glyphs itself";
}

TEST_F(TerminalPresenterTest, LeftInGraphicsTheTerminalIsRestoredWhenThePresenterGoes) {
  adapter::DisplayAdapter display;
  testing::StringOutput out;
  {
    TerminalPresenter presenter(display, out, slave_, nullptr, false);
    display.setObserver(&presenter);
    display.setMode(adapter::VideoMode{16});
    display.setObserver(nullptr);
  }
  EXPECT_TRUE(out.text.ends_with(kLeaveAlternateScreen));
}

struct Answer {
  const char* reply;  // what the terminal answers, then what was typed after it
  bool sixel;
  const char* left;  // what stays in the input
};

using SixelQueryTest = PseudoTerminal;

TEST_F(SixelQueryTest, AttributeFourInTheAnswerMeansSixel) {
  const Answer answers[] = {
      {"\x1b[?62;4;6;22c", true, ""},      {"\x1b[?64;1;2;4c", true, ""},
      {"\x1b[?62;22;44c", false, ""},      {"\x1b[?1;2c", false, ""},
      {"\x1b[?65;4cyes\n", true, "yes\n"},
  };
  for (const Answer& a : answers) {
    StdinInput input(slave_);
    testing::StringOutput out;
    typeIn(a.reply);
    EXPECT_EQ(terminalHasSixel(input, out, 1000), a.sixel) << a.reply + 1;
    EXPECT_EQ(out.text, "\x1b[c");
    EXPECT_EQ(input.buffered(), a.left) << a.reply + 1;
    input.consume(input.buffered().size());
  }
}

TEST_F(SixelQueryTest, NoAnswerMeansNoSixel) {
  StdinInput input(slave_);
  testing::StringOutput out;
  EXPECT_FALSE(terminalHasSixel(input, out, 30));
}

TEST(SixelQuery, InputThatIsNotATerminalIsNotAsked) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StdinInput input(fds[0]);
  testing::StringOutput out;
  EXPECT_FALSE(terminalHasSixel(input, out, 1000));
  EXPECT_EQ(out.text, "");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace rl::host
