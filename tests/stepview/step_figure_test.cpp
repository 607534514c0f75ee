// A step response as the values of its report picture: the samples, the
// figures a stable response has, and the caption's words.
#include "stepview/step_figure.h"

#include <gtest/gtest.h>

namespace rl::stepview {
namespace {

TEST(StepFigure, HoldsTheSamplesTheFiguresAndTheCaption) {
  // 27(s+1)/(s+3)^3: overshoot 24.9 % at t = 1, settling at 2.63 s.
  response::StepResponse r = response::stepResponseOf({{27.0, 27.0}, {1.0, 9.0, 27.0, 27.0}});
  r.gain = 27;
  const figure::StepFigure f = stepFigureOf(r, "G(s) = 27 (s + 1) / (s + 3)^3, H(s) = 1");
  ASSERT_EQ(f.samples.size(), r.value.size());
  EXPECT_EQ(f.samples[5].time, r.time[5]);
  EXPECT_EQ(f.samples[5].value, r.value[5]);
  ASSERT_TRUE(f.finalValue && f.peak && f.settlingTime);
  EXPECT_NEAR(*f.finalValue, 1.0, 1e-9);
  EXPECT_NEAR(f.peak->time, 1.0, 1e-6);
  EXPECT_NEAR(f.peak->value, 1.249, 1e-3);
  EXPECT_NEAR(*f.settlingTime, 2.63, 0.01);
  EXPECT_EQ(f.heading, "Unit step response at K = 27");
  EXPECT_EQ(f.figures.rfind("overshoot 24.9 %, peak 1.000 s, ", 0), 0u) << f.figures;
  EXPECT_EQ(f.loop, "G(s) = 27 (s + 1) / (s + 3)^3, H(s) = 1");
}

TEST(StepFigure, AnUnstableResponseHasNoFiguresAndSaysSo) {
  // 1/(s - 1): grows as e^t.
  response::StepResponse r = response::stepResponseOf({{1.0}, {1.0, -1.0}});
  r.gain = 0.5;
  const figure::StepFigure f = stepFigureOf(r, "");
  EXPECT_FALSE(f.samples.empty());
  EXPECT_FALSE(f.finalValue);
  EXPECT_FALSE(f.peak);
  EXPECT_FALSE(f.settlingTime);
  EXPECT_EQ(f.heading, "Unit step response at K = 0.5");
  EXPECT_EQ(f.figures, "unstable");
}

}  // namespace
}  // namespace rl::stepview
