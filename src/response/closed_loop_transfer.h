// The closed loop's transfer function at one gain, in double:
// T(s) = K Ng Dh / (Dg Dh + K Ng Nh) for G = Ng/Dg and H = Nh/Dh.
//
// A rational function here is two coefficient lists, highest power first, as
// the program's polynomials store them; the lists have no leading zeros (the
// zero polynomial is the empty list).
#pragma once

#include <vector>

#include "numerics/polynomial.h"

namespace rl::response {

struct Rational {
  std::vector<double> num;
  std::vector<double> den;
};

// The forward and feedback transfer functions of a problem.
struct Loop {
  numerics::Polynomial gNum, gDen, hNum, hDen;
};

// T at `gain`. Each product of two float coefficients is exact in double;
// a coefficient of the denominator's sum that is no larger than the rounding
// of its two terms is taken as an exact zero, so a gain that cancels the
// leading term (or the constant term) lowers the order (or puts a pole at
// the origin) rather than leaving rounding noise there.
Rational closedLoopTransfer(const Loop& loop, double gain);

// The coefficients of one program polynomial, highest power first, leading
// zeros dropped.
std::vector<double> coefficientsOf(const numerics::Polynomial& p);

// Product of two coefficient lists (highest first); empty when either is.
std::vector<double> multiply(const std::vector<double>& a, const std::vector<double>& b);

// Drops leading zero coefficients.
void dropLeadingZeros(std::vector<double>& p);

// Value of a coefficient list at s = 0: its constant term (0 when empty).
inline double valueAtZero(const std::vector<double>& p) { return p.empty() ? 0.0 : p.back(); }

}  // namespace rl::response
