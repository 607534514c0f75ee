// Lead networks C(s) = ((s + z)/(s + p))^count that supply a wanted angle at
// a point of the upper half plane, by the two textbook constructions.
//
// Bisector: from the target s_d draw the horizontal to the left and the line
// to the origin; the zero and the pole lie where two lines through s_d at
// half the wanted angle either side of their bisector meet the real axis.
// This keeps p/z as small as the construction allows. Zero under the target:
// the zero at -Re(s_d) contributes 90 degrees, and the pole goes where it
// takes back 90 degrees less the wanted angle.
#pragma once

#include <optional>

#include "design/loop.h"

namespace rl::design {

enum class LeadMethod { Bisector, ZeroUnderTarget };

struct LeadNetwork {
  double zero = 0.0;  // z of (s + z)
  double pole = 0.0;  // p of (s + p)
  int count = 1;      // identical networks in series
};

// The network of one method that supplies angleDeg at target (Im > 0) with
// count identical networks, each supplying angleDeg / count; none when the
// construction leaves no zero and pole with 0 < z < p on the negative real
// axis.
std::optional<LeadNetwork> leadNetwork(LeadMethod method, Complex target, double angleDeg,
                                       int count);

// C(s) as a numerator and a denominator.
Coefficients networkNumerator(const LeadNetwork& n);
Coefficients networkDenominator(const LeadNetwork& n);

}  // namespace rl::design
