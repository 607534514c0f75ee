// The open loop a design works on, and the polynomial arithmetic it needs,
// in double precision (long double inside the evaluations).
//
// A polynomial is its coefficient list, highest power first. The open loop
// is G(s)H(s) as typed or loaded: its numerator holds the gain term, so a
// gain K found here multiplies G as the user gave it.
#pragma once

#include <complex>
#include <vector>

#include "response/closed_loop_transfer.h"

namespace rl::design {

using Complex = std::complex<double>;
using Coefficients = std::vector<double>;

struct OpenLoop {
  Coefficients num;  // N(s) of GH
  Coefficients den;  // D(s) of GH
};

// The product of two polynomials: the step response's own.
using response::multiply;
// p(s) for a complex s.
Complex evaluate(const Coefficients& p, Complex s);
// The factor (s + a).
Coefficients factor(double a);
// The same open loop with its numerator times cNum and its denominator times
// cDen: a compensator C = cNum / cDen placed in the loop.
OpenLoop compensated(const OpenLoop& loop, const Coefficients& cNum, const Coefficients& cDen);
// D(s) + K N(s), aligned at the constant terms.
Coefficients characteristic(const OpenLoop& loop, double gain);
// Every root of p, sorted by real and then imaginary part.
std::vector<Complex> rootsOf(const Coefficients& p);

// The gain of the monic form: K times the ratio of the leading coefficients
// of N and D (0 for a zero numerator).
double loopGain(const OpenLoop& loop, double gain);

// The angle of GH at s in degrees, within (-180, 180], to a nanodegree.
double angleDeg(const OpenLoop& loop, Complex s);
// An angle in degrees brought into (-180, 180].
double wrapDeg(double deg);

}  // namespace rl::design
