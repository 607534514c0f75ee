// The traced branches cut to the window: every point handed to the plotting
// layer lies in the window, a branch that leaves and comes back is two runs,
// and the pieces inside keep the branch's own points.
#include "view/branch_plot.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace rl::view {
namespace {

// Runs made-up branches through windowRuns and compares the pieces with those expected, point by
// point. The helper turns a list of points into a branch with gains 1, 2, 3 and so on, rising as
// along a traced branch; the checks look only at the positions. Each table case becomes one test
// on a fixed window, and a separate test covers windows without an area.
trace::Branch branchThrough(const std::vector<std::complex<double>>& points) {
  trace::Branch b;
  double gain = 0.0;
  for (const auto& s : points) b.push_back({gain += 1.0, s});
  return b;
}

// One row of the table: the branch's points in order and the runs they must leave, where an empty
// list means that nothing is inside. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct RunCase {
  std::string name;
  std::vector<std::complex<double>> points;
  std::vector<std::vector<std::pair<float, float>>> runs;
};

// The window is [-1, 1] x [-2, 2].
const std::vector<RunCase> kCases = {
    {"InsideIsOneRunOfItsOwnPoints",
     {{-0.5, 0.0}, {0.0, 1.0}, {0.5, 0.0}},
     {{{-0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.0f}}}},
    {"LeavingIsCutAtTheEdge", {{0.0, 0.0}, {2.0, 0.0}}, {{{0.0f, 0.0f}, {1.0f, 0.0f}}}},
    {"ComingInStartsAtTheEdge", {{0.0, 4.0}, {0.0, 0.0}}, {{{0.0f, 2.0f}, {0.0f, 0.0f}}}},
    {"CrossingIsCutAtBothEdges", {{-3.0, 1.0}, {3.0, 1.0}}, {{{-1.0f, 1.0f}, {1.0f, 1.0f}}}},
    {"OutsideGivesNothing", {{2.0, 0.0}, {3.0, 1.0}, {5.0, 5.0}}, {}},
    {"LeavingAndComingBackIsTwoRuns",
     {{0.0, 0.0}, {0.0, 3.0}, {0.5, 3.0}, {0.5, 0.0}},
     {{{0.0f, 0.0f}, {0.0f, 2.0f}}, {{0.5f, 2.0f}, {0.5f, 0.0f}}}},
    {"NotANumberBreaksTheRun",
     {{0.0, 0.0}, {0.5, 0.0}, {std::nan(""), 0.0}, {0.0, 1.0}, {0.5, 1.0}},
     {{{0.0f, 0.0f}, {0.5f, 0.0f}}, {{0.0f, 1.0f}, {0.5f, 1.0f}}}},
};

class WindowRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(WindowRuns, CutTheBranchToTheWindow) {
  const auto runs = windowRuns(branchThrough(GetParam().points), -1.0f, 1.0f, -2.0f, 2.0f);
  // The counts of runs and of points are asserted first, since the loops index both lists by the
  // expected sizes.
  ASSERT_EQ(runs.size(), GetParam().runs.size());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const auto& want = GetParam().runs[r];
    ASSERT_EQ(runs[r].x.size(), want.size()) << "run " << r;
    for (std::size_t i = 0; i < want.size(); ++i) {
      // Floats are compared exactly, so a cut must land on the edge itself: from (0, 0) to (2, 0)
      // the run ends at 1, not just near it.
      EXPECT_EQ(runs[r].x[i], want[i].first) << "run " << r << " point " << i;
      EXPECT_EQ(runs[r].y[i], want[i].second) << "run " << r << " point " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Branches, WindowRuns, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(WindowRunsEdge, AnEmptyWindowGivesNothing) {
  const auto b = branchThrough({{0.0, 0.0}, {0.5, 0.5}});
  EXPECT_TRUE(windowRuns(b, 1.0f, 1.0f, -1.0f, 1.0f).empty());
  // Reversed limits are not swapped: both points lie between -1 and 1, so swapping them would give
  // a run.
  EXPECT_TRUE(windowRuns(b, 1.0f, -1.0f, -1.0f, 1.0f).empty());
}

}  // namespace
}  // namespace rl::view
