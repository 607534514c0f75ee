// The step picture: tick steps of 1, 2 or 5 times a power of ten, and a
// response drawn where its samples fall, with the band and marks in their
// colours and the figures on the top line.
#include "stepview/step_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "adapter/font.h"

namespace rl::stepview {
namespace {

struct TickCase {
  double lo, hi;
  int most;
  double step;
  std::vector<double> values;
};

class TicksTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TicksTest, StepsByOneTwoOrFive) {
  const TickCase& c = GetParam();
  const Ticks t = ticksFor(c.lo, c.hi, c.most);
  EXPECT_DOUBLE_EQ(t.step, c.step);
  ASSERT_EQ(t.values.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(t.values[i], c.values[i], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, TicksTest,
    ::testing::Values(TickCase{0, 1.3, 6, 0.5, {0, 0.5, 1.0}},
                      TickCase{0, 24, 8, 5, {0, 5, 10, 15, 20}},
                      TickCase{-0.7, 1.1, 8, 0.5, {-0.5, 0, 0.5, 1.0}},
                      TickCase{0, 0.003, 3, 0.001, {0, 0.001, 0.002, 0.003}},
                      TickCase{1, 1, 5, 1, {}}));

// The colour counts of the picture.
int count(const adapter::DisplayAdapter& s, int colour) {
  int n = 0;
  for (std::uint8_t p : s.pixels()) n += p == colour ? 1 : 0;
  return n;
}

TEST(StepPicture, DrawsTheCurveTheFinalValueTheBandAndTheMarks) {
  // 27(s+1)/(s+3)^3: overshoot 24.9 % at t = 1, settling at 2.63 s.
  response::StepResponse r = response::stepResponseOf({{27.0, 27.0}, {1.0, 9.0, 27.0, 27.0}});
  r.gain = 27;
  adapter::DisplayAdapter screen;
  drawStepResponse(r, screen);
  ASSERT_EQ(screen.width(), 640);
  ASSERT_EQ(screen.height(), 350);
  for (int colour : {14, 10, 2, 12, 11, 7, 15}) EXPECT_GT(count(screen, colour), 20) << colour;
  // The curve starts at the origin of the axes: y = 0 at t = 0.
  bool curveAtOrigin = false;
  for (int dy = -1; dy <= 1; ++dy) curveAtOrigin |= screen.pixel(73, 300 + dy) == 14;
  EXPECT_TRUE(curveAtOrigin);
}

TEST(StepPicture, ResponseWithoutSamplesHasOnlyItsTitle) {
  response::StepResponse r = response::stepResponseOf({{1.0, 0.0, 0.0}, {1.0, 1.0}});
  adapter::DisplayAdapter screen;
  drawStepResponse(r, screen);
  EXPECT_EQ(count(screen, 14), 0);
  EXPECT_EQ(count(screen, 7), 0);
  EXPECT_GT(count(screen, 15), 0);  // "K = 0   improper T"
  for (int y = 20; y < 350; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
}

}  // namespace
}  // namespace rl::stepview
