// The listed bytes of the gains of interest and the suggested sweep.
#include "listing/gain_advice_listing.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "textio/textio.h"

namespace rl::listing {
namespace {

using problem::GainAdvice;
using problem::GainEvent;
using problem::PairStanding;
using problem::SuggestedSweep;

// The program's console over string streams.
struct Console {
  testing::StringOutput out, err, printer, aux;
  testing::ScriptedInput in;
  textio::TextIO io{{out, err, in, printer, aux, {}}};
};

TEST(ListGainAdvice, WritesThePartInTheBlockLayouts) {
  Console rig;
  GainAdvice a;
  a.gains = {{0.3849, GainEvent::Breakaway}, {6.0, GainEvent::Crossing}};
  a.sweep = SuggestedSweep{0.0315f, 0.0f, 1.222f, 60};
  rig.io.writeRecords(textio::kConsole, gainAdviceListing(a));
  // On the console the line-control column is not shown, a line of blanks
  // comes out empty and a line is ended when the next one starts.
  EXPECT_EQ(rig.out.text,
            "\r\n"
            " GAINS OF INTEREST\r\n"
            "     GAIN           AT\r\n"
            "   .3849E+00  BREAKAWAY\r\n"
            "   .6000E+01  IMAGINARY AXIS CROSSING\r\n"
            "\r\n"
            " SUGGESTED SWEEP    .3150E-01    .0000E+00    .1222E+01  POINTS  60");
}

TEST(ListGainAdvice, MarksADampingGainWhosePairIsNotDominantOrWhoseLoopIsUnstable) {
  Console rig;
  GainAdvice a;
  a.gains = {{13.41, GainEvent::Damping707, PairStanding::NotDominant},
             {53.17, GainEvent::Damping05, PairStanding::Dominant},
             {4.709e4, GainEvent::Damping707, PairStanding::Unstable}};
  a.sweep = SuggestedSweep{1.0f, 0.0f, 1.5f, 60};
  rig.io.writeRecords(textio::kConsole, gainAdviceListing(a));
  EXPECT_EQ(rig.out.text,
            "\r\n"
            " GAINS OF INTEREST\r\n"
            "     GAIN           AT\r\n"
            "   .1341E+02  DAMPING RATIO 0.707  NOT DOMINANT\r\n"
            "   .5317E+02  DAMPING RATIO 0.5\r\n"
            "   .4709E+05  DAMPING RATIO 0.707  UNSTABLE\r\n"
            "\r\n"
            " SUGGESTED SWEEP    .1000E+01    .0000E+00    .1500E+01  POINTS  60");
}

TEST(ListGainAdvice, SaysNoneWithoutGains) {
  Console rig;
  rig.io.writeRecords(textio::kConsole, gainAdviceListing(GainAdvice{}));
  EXPECT_EQ(rig.out.text,
            "\r\n GAINS OF INTEREST\r\n     GAIN           AT\r\n   NONE\r\n"
            "\r\n SUGGESTED SWEEP    NONE");
}

}  // namespace
}  // namespace rl::listing
