/*
 * Tests how plotPoints turns world points into markers and joining lines. The fixture's frame
 * makes world and pixel coordinates agree, so expected pixels can be read straight from the input.
 * The pen, set after the frame because a frame resets it, chooses line style, line colour, marker
 * and marker colour. The first group checks pixels on the display; the second checks the items
 * handed to the recording, which also keep the world values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "plot/plot_rig.h"
#include "support/drawn_items.h"

namespace rl::testing {
namespace {

using plot::Join;
using Pixels = std::vector<std::pair<int, int>>;

// A frame in which world (x, y) falls on pixel (x, y).
struct PlotPoints : ::testing::Test {
  PlotRig rig{16};
  // Ten pixels over ten units give scale 1 and offset 0. The mapping goes on beyond the small
  // rectangle, so tests can use points anywhere on the screen. The frame also leaves a pen with
  // colour 1 and a plus marker.
  PlotPoints() { rig.frame(0, 10, 0, 10, 0.0f, 10.0f, 0.0f, 10.0f); }
  void plot(Join join, std::vector<float> x, std::vector<float> y) {
    rig.plot.plotPoints(join, static_cast<std::int16_t>(x.size()), x, y);
  }
};

TEST_F(PlotPoints, OnePointDrawsItsMarkerAndNoLineAndNoPointsDrawNothing) {
  plot(Join::WithLines, {}, {});
  EXPECT_TRUE(rig.blank());
  plot(Join::WithLines, {5}, {5});
  // lit() scans from the top row down and left to right, hence the upper arm first and the lower
  // arm last.
  EXPECT_EQ(rig.lit(), (Pixels{{5, 6}, {4, 5}, {5, 5}, {6, 5}, {5, 4}}));
}

TEST_F(PlotPoints, APlusAtTheOriginRaisesItsLowerArmsOntoTheCentre) {
  const auto before = rig.display.changeCount();
  plot(Join::MarkersOnly, {0}, {0});
  // Five dots are written but three pixels are lit: the left arm at column -1 and the lower arm at
  // row -1 are both raised to 0, onto the centre.
  EXPECT_EQ(rig.display.changeCount() - before, 5u);
  EXPECT_EQ(rig.lit(), (Pixels{{0, 1}, {0, 0}, {1, 0}}));
}

TEST_F(PlotPoints, APlusOnTheTopRowLosesItsUpperArm) {
  plot(Join::MarkersOnly, {100}, {349});
  EXPECT_EQ(rig.lit(), (Pixels{{99, 349}, {100, 349}, {101, 349}, {100, 348}}));
}

TEST_F(PlotPoints, APlusOnTheRightEdgeKeepsItsRightArmOnTheCentre) {
  plot(Join::MarkersOnly, {639}, {100});
  EXPECT_EQ(rig.lit(), (Pixels{{639, 101}, {638, 100}, {639, 100}, {639, 99}}));
}

TEST_F(PlotPoints, APlusLeftOfTheScreenLeavesItsRaisedArmInColumnZero) {
  plot(Join::MarkersOnly, {-5}, {100});
  // The left arm, at column -6, is raised to 0 and so becomes visible, although the centre at -5
  // stays off the screen.
  EXPECT_EQ(rig.lit(), (Pixels{{0, 100}}));
}

TEST_F(PlotPoints, MarkersOtherThanCharactersAndNoneArePluses) {
  for (std::int16_t m : {-1, -3, 127, 300}) {
    // Setting the mode again blanks the screen, so the count of five holds on each pass. The
    // frame's mapping must survive this, since the point is still expected at (50, 50).
    rig.plot.setScreenMode(plot::ScreenMode::SixteenColour640x350);
    rig.plot.setPen(plot::kSolidLine, 1, m, 2);
    plot(Join::MarkersOnly, {50}, {50});
    EXPECT_EQ(rig.lit().size(), 5u) << m;
    EXPECT_EQ(rig.at(50, 50), 2) << m;
  }
}

struct MarkerCase {
  std::int16_t code;
  // Half a cell back from the point: -4 for the width of 8, and -7 or -4 for heights of 14 and 8.
  int dx;  // the cell's lower-left corner relative to the point
  int dy;
};

class CharacterMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(CharacterMarker, IsCentredOnThePoint) {
  PlotRig rig(GetParam().code);
  rig.frame(0, 10, 0, 10, 0.0f, 10.0f, 0.0f, 10.0f);
  // Code 0 counts as a character too. The cells are opaque, so each marker replaces the one before
  // and the screen needs no clearing.
  for (std::int16_t m : {'X', '0', '*', '~', '\0'}) {
    rig.plot.setPen(plot::kSolidLine, 3, m, 1);
    const std::vector<float> x{60}, y{60};
    rig.plot.plotPoints(plot::Join::MarkersOnly, 1, x, y);
    EXPECT_TRUE(rig.cellShows(60 + GetParam().dx, 60 + GetParam().dy, static_cast<char>(m), 1))
        << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CharacterMarker,
                         ::testing::Values(MarkerCase{16, -4, -7}, MarkerCase{6, -4, -4},
                                           MarkerCase{4, -4, -4}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(PlotPoints, MarkerMinusTwoWithJoinDrawsOnlyTheLines) {
  rig.plot.setPen(plot::kSolidLine, 4, plot::kNoMarker, 5);
  plot(Join::WithLines, {10, 20, 20}, {10, 10, 30});
  const Pixels lit = rig.lit();
  // 11 pixels across and 21 up share the corner (20, 10), which makes 31.
  EXPECT_EQ(lit.size(), 31u);
  for (const auto& [x, y] : lit) EXPECT_TRUE((y == 10 && x >= 10 && x <= 20) || x == 20);
  EXPECT_EQ(rig.at(20, 30), 4);
}

TEST_F(PlotPoints, EachLineIsDrawnAfterItsFirstMarkerAndBeforeTheNext) {
  rig.plot.setPen(plot::kSolidLine, 2, plot::kPlusMarker, 5);
  plot(Join::WithLines, {10, 20}, {10, 10});
  // The line covers the first marker's centre and right arm, leaving its left arm in colour 5. The
  // second marker comes later and covers the line's end at columns 19 and 20.
  EXPECT_EQ(rig.at(10, 10), 2);
  EXPECT_EQ(rig.at(11, 10), 2);
  EXPECT_EQ(rig.at(9, 10), 5);
  EXPECT_EQ(rig.at(19, 10), 5);
  EXPECT_EQ(rig.at(20, 10), 5);
}

TEST_F(PlotPoints, AStyleOfTwoOrMoreDashesTheJoins) {
  rig.plot.setPen(3, 2, plot::kNoMarker, 0);
  plot(Join::WithLines, {0, 11}, {0, 0});
  std::vector<int> columns;
  for (const auto& [x, y] : rig.lit()) columns.push_back(x);
  // Style 3 lights two pixels and skips two, starting at the first point; columns 10 and 11 fall
  // in a gap.
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 4, 5, 8, 9}));
}

TEST_F(PlotPoints, AJoinTowardAFarPointRunsToTheScreenEdge) {
  const float inf = std::numeric_limits<float>::infinity();
  rig.plot.setPen(plot::kSolidLine, 2, plot::kNoMarker, 0);
  plot(Join::WithLines, {5, inf}, {5, 5});
  // The far end saturates at column 32767, and columns 5 to 639 are the 635 visible ones.
  EXPECT_EQ(rig.lit().size(), 635u);
  EXPECT_TRUE(rig.blockIs(5, 5, 635, 1, 2));

  PlotRig far;
  far.frame(0, 10, 0, 10, 0.0f, 10.0f, 0.0f, 10.0f);
  far.plot.setPen(plot::kSolidLine, 2, plot::kNoMarker, 0);
  const std::vector<float> x{5, 1e30f}, y{7, 2e4f};
  far.plot.plotPoints(plot::Join::WithLines, 2, x, y);
  PlotRig clamped;
  // drawLine takes pixel coordinates, so this rig needs no frame. 1e30 saturates to 32767 while
  // 2e4 still fits, and the slope must follow those clamped ends.
  clamped.plot.drawLine(5, 7, 32767, 20000, 2);
  // std::equal reads as many elements from the second range as the first one has, so the sizes are
  // compared beforehand.
  EXPECT_EQ(far.display.pixels().size(), clamped.display.pixels().size());
  EXPECT_TRUE(std::equal(far.display.pixels().begin(), far.display.pixels().end(),
                         clamped.display.pixels().begin()));
}

TEST_F(PlotPoints, APointThatIsNotANumberIsSkippedWithItsJoins) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  plot(Join::WithLines, {10, nan, 30}, {10, 20, 10});
  // Two pluses of five pixels each. The points on either side of the gap are not joined to one
  // another, so (20, 10) stays dark.
  EXPECT_EQ(rig.lit().size(), 10u);
  EXPECT_EQ(rig.at(20, 10), 0);
}

TEST_F(PlotPoints, NIsLimitedToTheArrays) {
  const std::vector<float> x{1, 2}, y{1};
  rig.plot.setPen(plot::kSolidLine, 1, plot::kPlusMarker, 1);
  // The count of 5 exceeds both arrays, and the shorter one, y with a single value, decides: one
  // plus is drawn.
  rig.plot.plotPoints(plot::Join::MarkersOnly, 5, x, y);
  EXPECT_EQ(rig.lit().size(), 5u);
}

TEST(SetPen, StoresTheFourValues) {
  PlotRig rig;
  rig.plot.setPen(3, 4, 88, 6);
  const plot::Pen& p = rig.plot.pen();
  EXPECT_EQ((std::array{p.style, p.colour, p.marker, p.markerColour}),
            (std::array<std::int16_t, 4>{3, 4, 88, 6}));
}

}  // namespace
}  // namespace rl::testing

namespace rl::testing {
namespace {

// What a point set hands to the back-ends, after the picture and the frame.
std::vector<std::string> drawnAfterFrame(const PlotRig& rig) {
  std::vector<std::string> drawn = describeAll(rig.recording.items());
  // Removes the picture and frame items that the rig and fixture record first, so at least two
  // items must be present.
  drawn.erase(drawn.begin(), drawn.begin() + 2);
  return drawn;
}

TEST_F(PlotPoints, MarkersOnlyAreOneBatchOfTheMappedPointsInTheirPart) {
  rig.plot.setPart(draw::Part::ClosedLoopPole);
  rig.plot.setPen(plot::kSolidLine, 3, '*', 14);
  plot(Join::MarkersOnly, {1, std::numeric_limits<float>::quiet_NaN(), 7.5f}, {2, 4, 3});
  // The middle point is left out without splitting the batch. 7.5 falls on pixel 7, but the world
  // value is kept unrounded.
  EXPECT_EQ(drawnAfterFrame(rig),
            (std::vector<std::string>{
                "markers '*' ClosedLoopPole colour 14: (1,2) world (1,2) (7,3) world (7.5,3)"}));
}

TEST_F(PlotPoints, AManyPointSetKeepsEveryPointInOrderAcrossItsBatches) {
  std::vector<float> x, y;
  for (int i = 0; i < 300; ++i) {
    x.push_back(static_cast<float>(i % 10));
    y.push_back(static_cast<float>(i / 10));
  }
  rig.plot.setPen(plot::kSolidLine, 3, 'X', 14);
  plot(Join::MarkersOnly, x, y);
  std::vector<draw::Place> all;
  // Joins the batches before comparing, so the test does not depend on where a set is split.
  for (const draw::KeptMarkers& m : rig.recorded<draw::KeptMarkers>())
    all.insert(all.end(), m.at.begin(), m.at.end());
  ASSERT_EQ(all.size(), 300u);
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i].world, (draw::World{x[i], y[i]})) << i;
}

TEST_F(PlotPoints, JoinedPointsAreEachMarkerThenTheLineToTheNextInThePensDashes) {
  rig.plot.setPen(4, 2, plot::kPlusMarker, 5);
  plot(Join::WithLines, {1, 3, 5}, {1, 2, 1});
  EXPECT_EQ(drawnAfterFrame(rig),
            (std::vector<std::string>{
                "markers plus Unnamed colour 5: (1,1) world (1,1)",
                "line Unnamed (1,1) world (1,1)-(3,2) world (3,2) colour 2 dash 4",
                "markers plus Unnamed colour 5: (3,2) world (3,2)",
                "line Unnamed (3,2) world (3,2)-(5,1) world (5,1) colour 2 dash 4",
                "markers plus Unnamed colour 5: (5,1) world (5,1)",
            }));
}

TEST_F(PlotPoints, NoMarkerHandsOnOnlyTheLines) {
  rig.plot.setPen(plot::kSolidLine, 2, plot::kNoMarker, 5);
  // With no marker and no joins this call hands on nothing, so the single line expected below
  // comes from the second call.
  plot(Join::MarkersOnly, {1, 3}, {1, 2});
  plot(Join::WithLines, {1, 3}, {1, 2});
  EXPECT_EQ(
      drawnAfterFrame(rig),
      (std::vector<std::string>{"line Unnamed (1,1) world (1,1)-(3,2) world (3,2) colour 2"}));
}

}  // namespace
}  // namespace rl::testing
