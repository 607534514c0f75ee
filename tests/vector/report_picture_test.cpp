// The report style's picture of a pass: what it draws for the design
// (--design), and that it draws nothing of a design without one.
#include "vector/report_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace rl::vector {
namespace {

// 1/(s(s+1)(s+2)) on the screen's window, with a design's targets at
// -1 +- 1.732j and, when asked, a branch of its compensated locus.
figure::PlotFigure threePoles(bool design, bool designBranch) {
  figure::PlotFigure f;
  f.x = {-3.0f, 1.0f, 0.5f, 1};
  f.y = {-2.5f, 2.5f, 0.5f, 1};
  f.poles = {{0, 0}, {-1, 0}, {-2, 0}};
  f.closedLoop = {{-0.4, 0.5}, {-0.4, -0.5}};
  if (design) f.designTargets = {{-1.0, 1.732}, {-1.0, -1.732}};
  if (designBranch) f.designBranches = {{{-1.5, 0.0}, {-1.0, 1.732}, {-0.8, 2.2}}};
  f.openLoop = "G(s)H(s) = 1 / (s^3 + 3 s^2 + 2 s)";
  return f;
}

struct Counted {
  int plusMarks = 0;       // of the design's colour
  int designLines = 0;     // paths of the design's colour
  bool targetsNamed = false, locusNamed = false;
};

Counted counted(const Picture& p) {
  Counted c;
  Rgb design{};
  for (const Item& item : p.items)
    if (const Mark* m = std::get_if<Mark>(&item); m != nullptr && m->shape == Shape::Plus)
      design = m->colour;
  for (const Item& item : p.items) {
    if (const Mark* m = std::get_if<Mark>(&item))
      c.plusMarks += m->shape == Shape::Plus && m->colour == design;
    if (const Path* l = std::get_if<Path>(&item)) c.designLines += l->colour == design;
    if (const Text* t = std::get_if<Text>(&item)) {
      c.targetsNamed = c.targetsNamed || t->text == "design targets";
      c.locusNamed = c.locusNamed || t->text == "designed locus";
    }
  }
  return c;
}

TEST(ReportPicture, DrawsTheDesignsTargetsAndLocusAndNamesThemInTheLegend) {
  const Counted both = counted(reportPicture(threePoles(true, true)));
  EXPECT_EQ(both.plusMarks, 3) << "two targets and the legend's sample";
  EXPECT_EQ(both.designLines, 2) << "the compensated branch and the legend's sample";
  EXPECT_TRUE(both.targetsNamed);
  EXPECT_TRUE(both.locusNamed);

  const Counted targets = counted(reportPicture(threePoles(true, false)));
  EXPECT_EQ(targets.plusMarks, 3);
  EXPECT_TRUE(targets.targetsNamed);
  EXPECT_FALSE(targets.locusNamed) << "no compensated locus without branches";

  const Counted none = counted(reportPicture(threePoles(false, false)));
  EXPECT_EQ(none.plusMarks, 0);
  EXPECT_FALSE(none.targetsNamed);
  EXPECT_FALSE(none.locusNamed);
}

}  // namespace
}  // namespace rl::vector
