// The report style of a step response: the window starts at t = 0 and holds
// every sample and the band, the curve lies inside the frame, and the legend
// names just what the response has.
#include "vector/report_step_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>

namespace rl::vector {
namespace {

// A response rising to 1 with a peak of 1.2 at t = 2 and settled by t = 6,
// sampled to t = 10.
figure::StepFigure settling() {
  figure::StepFigure f;
  for (int k = 0; k <= 100; ++k) {
    const double t = k / 10.0;
    f.samples.push_back({t, t < 2.0 ? 0.6 * t : 1.0 + 0.2 * std::max(0.0, 1.0 - (t - 2.0) / 4.0)});
  }
  f.finalValue = 1.0;
  f.peak = figure::TimePoint{2.0, 1.2};
  f.settlingTime = 6.0;
  f.loop = "G(s) = 1 / (s^2 + s), H(s) = 1";
  f.heading = "Unit step response at K = 2";
  f.figures = "overshoot 20.0 %";
  return f;
}

std::set<std::string> texts(const Picture& p) {
  std::set<std::string> t;
  for (const Item& item : p.items)
    if (const Text* x = std::get_if<Text>(&item)) t.insert(x->text);
  return t;
}

TEST(ReportStepPicture, NamesWhatTheResponseHasAndCaptionsItsLoopAndFigures) {
  const std::set<std::string> all = texts(reportStepPicture(settling()));
  for (const char* t : {"Time (s)", "Response", "response", "final value", "2 % band", "peak",
                        "settling time", "G(s) = 1 / (s^2 + s), H(s) = 1",
                        "Unit step response at K = 2: overshoot 20.0 %", "0"})
    EXPECT_EQ(all.count(t), 1u) << t;

  figure::StepFigure unstable = settling();
  unstable.finalValue.reset();
  unstable.peak.reset();
  unstable.settlingTime.reset();
  unstable.figures = "unstable";
  const std::set<std::string> few = texts(reportStepPicture(unstable));
  EXPECT_EQ(few.count("response"), 1u);
  EXPECT_EQ(few.count("Unit step response at K = 2: unstable"), 1u);
  for (const char* t : {"final value", "2 % band", "peak", "settling time"})
    EXPECT_EQ(few.count(t), 0u) << t;
}

TEST(ReportStepPicture, TheCurveLiesInsideTheFrameFromItsLeftEdge) {
  const Picture p = reportStepPicture(settling());
  // The longest path is the curve; the frame is the 1.5-wide outline.
  const Path* curve = nullptr;
  const Path* frame = nullptr;
  for (const Item& item : p.items)
    if (const Path* l = std::get_if<Path>(&item)) {
      if (curve == nullptr || l->points.size() > curve->points.size()) curve = l;
      if (l->width == 1.5) frame = l;
    }
  ASSERT_TRUE(curve != nullptr && frame != nullptr);
  ASSERT_EQ(curve->points.size(), 101u) << "every sample, none cut";
  const double left = frame->points[0].x, top = frame->points[0].y;
  const double right = frame->points[2].x, bottom = frame->points[2].y;
  EXPECT_DOUBLE_EQ(curve->points.front().x, left) << "t = 0 at the frame's left edge";
  EXPECT_DOUBLE_EQ(curve->points.front().y, bottom) << "a response never below 0 stands on it";
  for (const Point& q : curve->points) {
    EXPECT_GE(q.x, left);
    EXPECT_LE(q.x, right);
    EXPECT_GE(q.y, top);
    EXPECT_LE(q.y, bottom);
  }
}

}  // namespace
}  // namespace rl::vector
