// The listed bytes of the gains of interest and the suggested sweep.
#include "listing/gain_advice_listing.h"

#include <gtest/gtest.h>

#include "support/fakes.h"
#include "textio/textio.h"

namespace rl::listing {
namespace {

using problem::GainAdvice;
using problem::GainEvent;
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

TEST(ListGainAdvice, SaysNoneWithoutGains) {
  Console rig;
  rig.io.writeRecords(textio::kConsole, gainAdviceListing(GainAdvice{}));
  EXPECT_EQ(rig.out.text,
            "\r\n GAINS OF INTEREST\r\n     GAIN           AT\r\n   NONE\r\n"
            "\r\n SUGGESTED SWEEP    NONE");
}

}  // namespace
}  // namespace rl::listing
