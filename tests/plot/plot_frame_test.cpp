/*
 * Exercises the plotting layer through a PlotRig: mapping a world window onto a pixel rectangle,
 * refusing bad frames, and drawing graphic text and numeric labels. Frame tests send a request to
 * setUpFrame, then look at the stored scales, the returned option and the records the reporter
 * received. Text and number tests paint known colours first and read pixels back, so that
 * overwritten and untouched cells can be told apart. The last tests read the recording, which
 * receives the same drawing calls as the screen through the rig's fanout.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "plot/plot_rig.h"
#include "support/drawn_items.h"

namespace rl::testing {
namespace {

using Records = std::vector<FrameRecord>;

// aspectOption and ymax go in and come out: call() sends them in the request and overwrites them
// with the outcome. A test that calls twice must set them again if the second call is to start
// from known values.
struct FrameSetUp : ::testing::Test {
  PlotRig rig{16};
  std::int16_t aspectOption = 0;
  float ymax = 4.0f;
  void call(std::int16_t c1, std::int16_t c2, std::int16_t r1, std::int16_t r2, float xmin,
            float xmax, float ymin, float xOrigin = 0.0f, float yOrigin = 0.0f, float yoverx = 1.5f,
            float aspect = 1.51f) {
    plot::FrameRequest request = PlotRig::request(c1, c2, r1, r2, xmin, xmax, ymin, ymax);
    request.xOrigin = xOrigin;
    request.yOrigin = yOrigin;
    request.aspectOption = aspectOption;
    request.yOverX = yoverx;
    request.aspect = aspect;
    const plot::FrameOutcome out = rig.plot.setUpFrame(request);
    aspectOption = out.aspectOption;
    ymax = out.yMax;
  }
};

TEST_F(FrameSetUp, MapsTheWindowOntoTheRectangle) {
  rig.plot.setPen(4, 5, 6, 7);
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f, 0.25f, -0.5f);
  const plot::PlotFrame& f = rig.plot.frame();
  // The x scale is 560 columns / 10 units = 56 and the offset 40 + 5 * 56 = 320; for y they are
  // 320 / 8 = 40 and 20 + 4 * 40 = 180. The origins are stored but do not shift the mapping.
  EXPECT_EQ(f.xScale, 56.0f);
  EXPECT_EQ(f.xOffset, 320.0f);
  EXPECT_EQ(f.yScale, 40.0f);
  EXPECT_EQ(f.yOffset, 180.0f);
  EXPECT_EQ(f.xOrigin, 0.25f);
  EXPECT_EQ(f.yOrigin, -0.5f);
  EXPECT_EQ(rig.plot.columnOf(0.0f), 320);
  EXPECT_EQ(rig.plot.yOf(0.0f), 180);
  EXPECT_EQ(rig.plot.columnOf(5.0f), 600);
  EXPECT_EQ(rig.plot.yOf(4.0f), 340);
  EXPECT_EQ(aspectOption, 0);
  EXPECT_EQ(ymax, 4.0f);
  // Setting up a frame replaces the pen set above, so a caller must choose its pen after the
  // frame.
  const plot::Pen& p = rig.plot.pen();
  EXPECT_EQ((std::array{p.style, p.colour, p.marker, p.markerColour}),
            (std::array<std::int16_t, 4>{0, 1, -1, 1}));
  EXPECT_TRUE(rig.reporter.records.empty());
}

TEST_F(FrameSetUp, TheOffsetIsTruncatedTowardZero) {
  ymax = 2.0f;
  call(0, 10, 0, 10, 1.0f, 2.0f, 1.0f);
  EXPECT_EQ(rig.plot.frame().xScale, 10.0f);
  // The left edge less xmin times the scale is 0 - 1 * 10 = -10. The stored -9 is what -10 plus a
  // half gives when cut toward zero, which puts xmin in column 1 and not in column 0.
  EXPECT_EQ(rig.plot.frame().xOffset, -9.0f);
  EXPECT_EQ(rig.plot.columnOf(1.0f), 1);
  // -0.05 maps to -9.5 and truncates toward zero as well.
  EXPECT_EQ(rig.plot.columnOf(-0.05f), -9);
}

// Floats near 103 are about 0.0000076 apart, so a sum of 102.99999982 cannot be held in single
// precision. Storing the product or sum as a float before the truncation would move the point one
// column right.
TEST_F(FrameSetUp, TheMappingKeepsTheExactProductUntilTheSumIsTruncated) {
  ymax = 1.0f;
  call(100, 103, 0, 10, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(rig.plot.frame().xScale, 3.0f);
  EXPECT_EQ(rig.plot.frame().xOffset, 100.0f);
  // 0.99999994 * 3 + 100 = 102.99999982; rounded to single precision on the
  // way it would become 103.
  EXPECT_EQ(rig.plot.columnOf(0.99999994f), 102);
}

TEST_F(FrameSetUp, HugeAndNonFiniteWorldValuesSaturateToSixteenBits) {
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig.plot.columnOf(1e30f), 32767);
  EXPECT_EQ(rig.plot.columnOf(-1e30f), -32768);
  EXPECT_EQ(rig.plot.yOf(std::numeric_limits<float>::infinity()), 32767);
  EXPECT_EQ(rig.plot.yOf(-std::numeric_limits<float>::infinity()), -32768);
  // Not a number goes to the low end, the same column as a hugely negative value.
  EXPECT_EQ(rig.plot.columnOf(std::numeric_limits<float>::quiet_NaN()), -32768);
}

// Text is compared exactly, blanks included, and " irow2=" has no trailing blank. Both closing
// lines belong to the message whichever pair is equal. Plain text records carry the value 0.
const Records kAreaMessage = {{"I5", " icol1= ", 40},
                              {"I5", " icol2= ", 40},
                              {"I5", " irow1= ", 20},
                              {"I5", " irow2=", 340},
                              {"A", " column values can not be equal", 0},
                              {"A", " row values can not be equal", 0}};

TEST_F(FrameSetUp, EqualColumnsWriteTheSixAreaRecordsEvenWhenTheRowsDiffer) {
  call(40, 40, 20, 340, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig.reporter.records, kAreaMessage);
  // The option comes back as -2 when the frame is refused, whichever check failed.
  EXPECT_EQ(aspectOption, -2);
}

TEST_F(FrameSetUp, EqualRowsWriteTheSameAreaRecords) {
  call(40, 600, 20, 20, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig.reporter.records.size(), 6u);
  EXPECT_EQ(rig.reporter.records[3], (FrameRecord{"I5", " irow2=", 20}));
  EXPECT_EQ(aspectOption, -2);
}

TEST_F(FrameSetUp, AnEmptyXRangeWritesTheXRecords) {
  call(40, 600, 20, 340, 2.5f, 2.5f, -4.0f);
  EXPECT_EQ(rig.reporter.records, (Records{{"E14.6", " xmin= ", 2.5},
                                           {"E14.6", " xmax= ", 2.5},
                                           {"A", " xmin can not equal xmax", 0}}));
  EXPECT_EQ(aspectOption, -2);
}

TEST_F(FrameSetUp, AnEmptyYRangeWritesTheYRecordsWithTheGivenIopt) {
  // The message shows the option as passed in, 3, although the same call hands back -2.
  aspectOption = 3;
  ymax = -4.0f;
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig.reporter.records, (Records{{"I4", " for iopt = ", 3},
                                           {"E14.6", " ymin =", -4.0},
                                           {"A", " can not equal ", 0},
                                           {"E14.6", " ymax =", -4.0}}));
  EXPECT_EQ(aspectOption, -2);
}

TEST_F(FrameSetUp, AZeroAspectProductWritesTheAspectRecords) {
  aspectOption = 1;
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f, 0.0f, 0.0f, 0.0f, 1.51f);
  // The reporter widens the float to double, so the expected value must be widened from 1.51f too;
  // the double 1.51 is a different number and would not compare equal.
  EXPECT_EQ(rig.reporter.records, (Records{{"E14.6", " yoverx =", 0.0},
                                           {"E14.6", " aspect =", static_cast<double>(1.51f)},
                                           {"A", " both must be non-zero", 0}}));
  EXPECT_EQ(aspectOption, -2);
}

// Both factors are non-zero here (1.5 and 1.51). The text mode alone leads to the refusal, with
// the same three records.
TEST_F(FrameSetUp, AspectModeInATextModeWritesTheAspectRecords) {
  rig.plot.setScreenMode(plot::ScreenMode::Text80);
  aspectOption = 1;
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig.reporter.records.size(), 3u);
  EXPECT_EQ(rig.reporter.records[2].text, " both must be non-zero");
  EXPECT_EQ(aspectOption, -2);
}

// The first call gives valid scales. The next two fail on equal columns and on an empty x range,
// yet rectangle and origins are those of the last call while the scales stay at 56 and 40. The pen
// style is back to 0, so a refused frame resets the pen as well.
TEST_F(FrameSetUp, AFailedAreaOrXCheckKeepsTheOldScalesButStoresTheRectangle) {
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  rig.plot.setPen(3, 3, 3, 3);
  call(50, 50, 30, 300, -1.0f, 1.0f, -1.0f, 2.0f, 3.0f);
  call(60, 70, 30, 300, 1.0f, 1.0f, -1.0f, 2.0f, 3.0f);
  const plot::PlotFrame& f = rig.plot.frame();
  EXPECT_EQ(f.leftColumn, 60);
  EXPECT_EQ(f.rightColumn, 70);
  EXPECT_EQ(f.bottomRow, 30);
  EXPECT_EQ(f.topRow, 300);
  EXPECT_EQ(f.xOrigin, 2.0f);
  EXPECT_EQ(f.yOrigin, 3.0f);
  EXPECT_EQ(f.xScale, 56.0f);
  EXPECT_EQ(f.xOffset, 320.0f);
  EXPECT_EQ(f.yScale, 40.0f);
  EXPECT_EQ(f.yOffset, 180.0f);
  EXPECT_EQ(rig.plot.pen().style, 0);
}

// The x mapping is stored before the y range is checked. A failure there leaves the new x scale of
// 10 beside the old y scale of 40, so the kept frame mixes two windows.
TEST_F(FrameSetUp, AFailedYCheckKeepsTheOldYScaleOnly) {
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  ymax = -4.0f;
  call(0, 10, 0, 10, 1.0f, 2.0f, -4.0f);
  const plot::PlotFrame& f = rig.plot.frame();
  EXPECT_EQ(f.xScale, 10.0f);
  EXPECT_EQ(f.xOffset, -9.0f);
  EXPECT_EQ(f.yScale, 40.0f);
  EXPECT_EQ(f.yOffset, 180.0f);
}

TEST_F(FrameSetUp, AspectModeRaisesOrLowersYmaxToTheAspectWindow) {
  // r = 320 * 1.5 * (640 / 350 / 1.51) / 560 = 1.037978; top = 10 r - 4.
  aspectOption = 1;
  ymax = 100.0f;
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  // The returned sign tells which way ymax moved: -1 when it was lowered, here from 100, and 1
  // when it was raised, below from 4.
  EXPECT_EQ(aspectOption, -1);
  EXPECT_NEAR(ymax, 6.379781, 1e-5);
  // The new window is 10.379781 units high, so the scale is 320 / 10.379781 = 30.829167; 20 + 4 *
  // 30.829167 = 143.3 then gives the offset 143.
  EXPECT_NEAR(rig.plot.frame().yScale, 30.829167, 1e-4);
  EXPECT_EQ(rig.plot.frame().yOffset, 143.0f);

  // The first call left -1 and the adjusted ymax in the fixture, so both are set again.
  aspectOption = 1;
  ymax = 4.0f;
  call(40, 600, 20, 340, -5.0f, 5.0f, -4.0f);
  EXPECT_EQ(aspectOption, 1);
  EXPECT_NEAR(ymax, 6.379781, 1e-5);
  EXPECT_TRUE(rig.reporter.records.empty());
}

// Not a number compares unequal even to itself, so ymin and ymax do not count as an equal pair and
// no record is written. Column -32768 is the one a result that is not a number maps to.
TEST_F(FrameSetUp, NonFiniteWindowsNeitherCrashNorReport) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ymax = nan;
  call(40, 600, 20, 340, -inf, inf, nan);
  EXPECT_TRUE(rig.reporter.records.empty());
  EXPECT_EQ(rig.plot.columnOf(1.0f), -32768);
}

TEST_F(FrameSetUp, ExtremeAspectArgumentsGiveInfiniteButHarmlessWindows) {
  aspectOption = 1;
  ymax = 0.0f;
  call(40, 600, 20, 340, -3e38f, 3e38f, -4.0f, 0.0f, 0.0f, 3e38f, 1e-38f);
  EXPECT_EQ(aspectOption, 1);
  EXPECT_EQ(ymax, std::numeric_limits<float>::infinity());
  // With an infinite ymax a finite y falls on the bottom row, 20, as a scale of zero gives.
  EXPECT_EQ(rig.plot.yOf(1.0f), 20);
  // The axis calls have no expectation of their own; the test needs them to return on such a
  // frame.
  rig.plot.drawXAxis(-1.0f, 1.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
  rig.plot.drawYAxis(-1.0f, 1.0f, 1.0f, 1, plot::AxisLabels::TicksAndOrigin, 0);
}

// --- graphic text ---

struct ScratchCase {
  std::int16_t code;
  // The last text column: 39 on a 320-pixel screen and 79 on a 640-pixel one, with cells 8 pixels
  // wide.
  int column;
};

class GraphicTextScratch : public ::testing::TestWithParam<ScratchCase> {};

TEST_P(GraphicTextScratch, UsesTheTopRightCellAndLeavesItBlankWithTheCursorThere) {
  PlotRig rig(GetParam().code);
  const int ch = rig.plot.currentRow().cellHeight;
  // Lower edge of the top text line, with y counted upward: 349 + 1 - 14 = 336 in mode 16 and 199
  // + 1 - 8 = 192 in modes 4 and 6.
  const int top = rig.plot.topPixelRow() + 1 - ch;
  const int x = GetParam().column * 8;
  // Lit beforehand, so that a blank cell afterwards proves it was cleared and not merely left
  // alone.
  rig.fill(x, top, 8, ch, 1);
  rig.plot.drawText(1, "A", 1, 0, 0, 0);
  EXPECT_TRUE(rig.blockIs(x, top, 8, ch, 0));
  EXPECT_TRUE(rig.cellShows(0, 0, 'A', 1));
  EXPECT_EQ(rig.display.cursorColumn(), GetParam().column);
  EXPECT_EQ(rig.display.cursorLine(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicTextScratch,
                         ::testing::Values(ScratchCase{4, 39}, ScratchCase{6, 79},
                                           ScratchCase{16, 79}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST(GraphicText, ACharacterAtTheOriginOfModeSixteenPaintsItsWholeCellOpaque) {
  PlotRig rig(16);
  rig.fill(0, 0, 20, 20, 9);
  rig.plot.drawText(1, "X", 14, 0, 0, 0);
  // cellShows also wants colour 0 where the glyph has no bit, so the 9s under the character must
  // be gone. The next two checks cover the filled pixels to the right of the cell and above it.
  EXPECT_TRUE(rig.cellShows(0, 0, 'X', 14));
  EXPECT_TRUE(rig.blockIs(8, 0, 12, 20, 9));
  EXPECT_TRUE(rig.blockIs(0, 14, 8, 6, 9));
}

TEST(GraphicText, NoCharactersOnlyClearTheScratchCell) {
  PlotRig rig(16);
  // This is the scratch cell of mode 16: column 79 * 8 = 632, rows 336 to 349. As nothing else is
  // lit, a blank screen shows both that it was cleared and that no character was drawn.
  rig.fill(632, 336, 8, 14, 2);
  rig.plot.drawText(0, "ABC", 3, 100, 100, 0);
  EXPECT_TRUE(rig.blank());
}

// Zero steps right by the cell width of 8, a positive direction up by the cell height of 14, and a
// negative one down by 14, whatever its size: -3 still moves to 86.
TEST(GraphicText, DirectionsRunRightUpOrDown) {
  PlotRig rig(16);
  rig.plot.drawText(2, "AB", 5, 100, 100, 0);
  EXPECT_TRUE(rig.cellShows(100, 100, 'A', 5));
  EXPECT_TRUE(rig.cellShows(108, 100, 'B', 5));
  rig.plot.drawText(2, "CD", 5, 200, 100, 1);
  EXPECT_TRUE(rig.cellShows(200, 100, 'C', 5));
  EXPECT_TRUE(rig.cellShows(200, 114, 'D', 5));
  rig.plot.drawText(2, "EF", 5, 300, 100, -3);
  EXPECT_TRUE(rig.cellShows(300, 100, 'E', 5));
  EXPECT_TRUE(rig.cellShows(300, 86, 'F', 5));
}

TEST(GraphicText, EachCharacterIsKeptWithItsCellAndColourByTheTextBackEnd) {
  PlotRig rig(16);
  rig.plot.drawText(2, "AB", 21, 100, 100, 0);
  rig.plot.drawText(2, "CD", 5, 200, 100, 1);
  const auto drawn = rig.textCells.inDrawingOrder();
  // Cells counted from the top: the lower-left pixel y 100 of topPixelRow 349
  // is row 249, the cell's top row 236.
  // The colour as drawn: the screen masks it to its bits when it paints.
  const std::vector<draw::DrawnCharacter> want = {{100, 236, 14, 'A', 21, drawn[0].order},
                                                  {108, 236, 14, 'B', 21, drawn[1].order},
                                                  {200, 236, 14, 'C', 5, drawn[2].order},
                                                  {200, 222, 14, 'D', 5, drawn[3].order}};
  EXPECT_EQ(drawn, want);
}

TEST(GraphicText, CellsPartlyOffTheScreenKeepTheirOnScreenPart) {
  PlotRig rig(6);
  rig.plot.drawText(1, "W", 1, -4, -3, 0);
  // This cell lies wholly off the screen at the 16-bit extremes.
  rig.plot.drawText(1, "W", 1, 32767, -32768, 0);
  const auto glyph = adapter::glyph8x8('W');
  // With the corner at (-4, -3), glyph rows 0 to 4 land on y 4 to 0 and glyph columns 4 to 7 on x
  // 0 to 3; the rest falls outside.
  for (int g = 0; g < 5; ++g)
    for (int i = 4; i < 8; ++i)
      EXPECT_EQ(rig.at(i - 4, 4 - g), (glyph[static_cast<std::size_t>(g)] & (0x80 >> i)) ? 1 : 0);
}

TEST(Cellcopy, CopiesEveryPixelOfTheCellIncludingColourZero) {
  PlotRig rig(16);
  rig.fill(10, 10, 8, 14, 6);
  rig.screen.putDot(3, 5, 2);
  rig.screen.putDot(7, 13, 11);
  rig.screen.copyCellToPixels(0, 0, 10, 10);
  EXPECT_EQ(rig.at(13, 15), 2);
  EXPECT_EQ(rig.at(17, 23), 11);
  EXPECT_EQ(rig.at(10, 10), 0);
  // Two dots in the source cell and two in the copy. The fill of colour 6 adds nothing because the
  // source's zero pixels overwrote it.
  EXPECT_EQ(rig.lit().size(), 4u);
}

// --- numeric labels ---

struct DrawNumber : ::testing::Test {
  PlotRig rig{16};
  static constexpr int kX = 100;
  static constexpr int kY = 100;
  void draw(float value, std::int16_t decimals) {
    // Ten cells are filled with colour 3, so a cell the label skips keeps 3 while a painted cell
    // shows 7 on 0.
    rig.fill(kX, kY, 8 * 10, 14, 3);
    rig.plot.drawNumber(kX, kY, value, decimals);
    // drawNumber may change the value it is given; the copy lets a test see what was written back.
    written = value;
  }
  ::testing::AssertionResult column(int k, char c) { return rig.cellShows(kX + 8 * k, kY, c, 7); }
  ::testing::AssertionResult untouched(int k) { return rig.blockIs(kX + 8 * k, kY, 8, 14, 3); }
  float written = 0;
};

// Cells 1 to 5 hold the integer digits, 6 the point and 7 to 9 the decimals. The sign sits just
// before the first shown digit, here in cell 3, and skipped cells are not painted.
TEST_F(DrawNumber, MinusTwelvePointFiveWithOneDecimal) {
  draw(-12.5f, 1);
  for (int k : {0, 1, 2, 8, 9}) EXPECT_TRUE(untouched(k)) << k;
  EXPECT_TRUE(column(3, '-'));
  EXPECT_TRUE(column(4, '1'));
  EXPECT_TRUE(column(5, '2'));
  EXPECT_TRUE(column(6, '.'));
  EXPECT_TRUE(column(7, '5'));
}

// 0.7f is stored as about 0.69999999, so cutting after one decimal leaves 6.
TEST_F(DrawNumber, PointSevenWithOneDecimalShowsPointSixBecauseDigitsAreTruncated) {
  draw(0.7f, 1);
  for (int k : {0, 1, 2, 3, 4, 8}) EXPECT_TRUE(untouched(k)) << k;
  EXPECT_TRUE(column(5, '0'));
  EXPECT_TRUE(column(6, '.'));
  EXPECT_TRUE(column(7, '6'));
}

TEST_F(DrawNumber, ValuesBeyondTheLargestLabelAreClampedAndWrittenBack) {
  draw(123456.0f, 0);
  EXPECT_TRUE(untouched(0));
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(column(k, '9')) << k;
  EXPECT_TRUE(untouched(6));
  // This is the largest float below 100000; neighbours at this size are 0.0078125 apart.
  EXPECT_EQ(written, 99999.9921875f);

  draw(-123456.0f, 2);
  EXPECT_TRUE(column(0, '-'));
  EXPECT_TRUE(column(6, '.'));
  EXPECT_TRUE(column(7, '9'));
  EXPECT_TRUE(column(8, '9'));
  // The minus sign is drawn, but the value written back is the positive limit.
  EXPECT_EQ(written, 99999.9921875f);
}

TEST_F(DrawNumber, ShowsAtMostThreeDecimals) {
  draw(1.25f, 5);
  EXPECT_TRUE(column(5, '1'));
  EXPECT_TRUE(column(7, '2'));
  EXPECT_TRUE(column(8, '5'));
  EXPECT_TRUE(column(9, '0'));
  // Cell 10 lies past the filled area, so colour 0 there means no fourth decimal was painted.
  EXPECT_TRUE(rig.blockIs(kX + 80, kY, 8, 14, 0));
}

TEST_F(DrawNumber, NotANumberIsLabelledAsTheLargestLabel) {
  draw(std::numeric_limits<float>::quiet_NaN(), 0);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(column(k, '9')) << k;
  EXPECT_EQ(written, 99999.9921875f);
}

struct DigitsCase {
  float value;
  // Five integer digits, then three decimals, as character codes. A plain 0 marks a blank leading
  // place and differs from the character '0'.
  std::array<std::int16_t, 8> digits;
};

class LeadingDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(LeadingDigits, GivesFiveIntegerDigitsWithBlankLeadersAndThreeTruncatedDecimals) {
  std::array<std::int16_t, 8> d{};
  plot::PlotLayer::leadingDigits(GetParam().value, d);
  EXPECT_EQ(d, GetParam().digits);
}

// The sign is dropped, as -105.25 shows, and zero keeps one integer digit. 7.001f is stored just
// below 7.001, so its decimals are cut to 000.
INSTANTIATE_TEST_SUITE_P(
    Values, LeadingDigits,
    ::testing::Values(DigitsCase{0.7f, {0, 0, 0, 0, '0', '6', '9', '9'}},
                      DigitsCase{-105.25f, {0, 0, '1', '0', '5', '2', '5', '0'}},
                      DigitsCase{0.0f, {0, 0, 0, 0, '0', '0', '0', '0'}},
                      DigitsCase{99999.9921875f, {'9', '9', '9', '9', '9', '9', '9', '2'}},
                      DigitsCase{90000.5f, {'9', '0', '0', '0', '0', '5', '0', '0'}},
                      DigitsCase{30000.0f, {'3', '0', '0', '0', '0', '0', '0', '0'}},
                      DigitsCase{7.001f, {0, 0, 0, 0, '7', '0', '0', '0'}}));

}  // namespace
}  // namespace rl::testing

namespace rl::testing {
namespace {

TEST(Description, AScreenModeStartsAPictureOfItsGeometryAndTheFrameIsHandedOn) {
  PlotRig rig(4);
  rig.frame(10, 300, 5, 190, -2.0f, 2.0f, -1.0f, 1.0f);
  rig.plot.setScreenColours(0, 1);
  const auto items = rig.recording.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(describe(items[0]), "picture mode 4 320x200 cell 8x8 top 199");
  EXPECT_EQ(std::get<draw::Frame>(items[1]), rig.plot.frame());
  EXPECT_EQ(describe(items[2]), "colours 0 1");
  rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
  // Changing the mode starts the recording afresh: the three earlier items are gone and just the
  // new picture remains.
  EXPECT_EQ(describeAll(rig.recording.items()),
            (std::vector<std::string>{"picture mode 16 640x350 cell 8x14 top 349"}));
}

TEST(Description, ARefusedFrameIsStillHandedOnAsTheLayerKeepsIt) {
  PlotRig rig(16);
  // Equal columns make the layer refuse this frame.
  rig.frame(10, 10, 5, 190, -2.0f, 2.0f, -1.0f, 1.0f);
  const auto frames = rig.recorded<draw::Frame>();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], rig.plot.frame());
}

TEST(Description, TextIsOneItemOfItsCharactersUpToTheCountInThePartSet) {
  PlotRig rig(16);
  rig.plot.setPart(draw::Part::DampingLabel);
  rig.plot.drawText(3, "0.5x", 6, 100, 50, 1);
  // A negative count acts as zero characters.
  rig.plot.drawText(-1, "never", 6, 100, 50, 0);
  const auto texts = rig.recorded<draw::KeptText>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(describe(texts[0]), "text DampingLabel \"0.5\" at (100,50) colour 6 direction 1");
  EXPECT_EQ(texts[1].characters, "") << "an empty text still clears the scratch cell";
}

// The number starts at its first shown cell: a negative number's sign, the
// cell after a positive number's blank.
TEST_F(DrawNumber, IsOneNumberTextFromItsFirstShownCell) {
  draw(-12.5f, 1);
  draw(3.0f, 0);
  const auto texts = rig.recorded<draw::KeptText>();
  ASSERT_EQ(texts.size(), 2u);
  // The sign is in cell 3, so x is 100 + 3 * 8 = 124; the single digit of the next number is in
  // cell 5, at 100 + 5 * 8 = 140.
  EXPECT_EQ(describe(texts[0]), "text Number Unnamed \"-12.5\" at (124,100) colour 7");
  EXPECT_EQ(describe(texts[1]), "text Number Unnamed \"3\" at (140,100) colour 7");
}

}  // namespace
}  // namespace rl::testing
