/*
 * Multiplies G and H into one open loop, finds its zeros and poles, and measures how far they
 * reach. openLoopOf passes the two products straight on to the root finding. extentOf runs later,
 * on the roots alone.
 */
#include "problem/open_loop.h"

#include <cmath>

#include "numerics/polynomial_algebra.h"

namespace rl::problem {
namespace {

void takeIntoExtent(PlotExtent& e, const Roots& roots) {
  for (int i = 0; i < roots.count; ++i) {
    if (roots.re[i] > e.highestReal) e.highestReal = roots.re[i];
    if (roots.re[i] < e.lowestReal) e.lowestReal = roots.re[i];
    // No lowest imaginary part is kept: complex roots of real coefficients come in conjugate
    // pairs.
    if (roots.im[i] > e.highestImag) e.highestImag = roots.im[i];
  }
}

void widen(PlotExtent& e) {
  // Poles at -6 and -2 give 3 here, so highestImag rises from 0 to 3 and highestReal from -2 to
  // 0.5.
  const float halfLowest = std::fabs(e.lowestReal / 2.0f);
  if (e.highestImag < halfLowest) e.highestImag = halfLowest;
  if (!(e.highestReal > 0.0f)) e.highestReal = 0.5f;
}

}  // namespace

OpenLoopRoots rootsOfOpenLoop(const Polynomial& ghNum, const Polynomial& ghDen,
                              RootCompletion completion) {
  return {rootsOf(ghNum, completion), rootsOf(ghDen, completion)};
}

OpenLoop openLoopOf(const Problem& p, RootCompletion completion) {
  OpenLoop gh;
  gh.completion = completion;
  numerics::multiplyPolynomials(p.gNum.c, p.gNum.order, p.hNum.c, p.hNum.order, gh.num.c,
                                gh.num.order);
  numerics::multiplyPolynomials(p.gDen.c, p.gDen.order, p.hDen.c, p.hDen.order, gh.den.c,
                                gh.den.order);
  gh.roots = rootsOfOpenLoop(gh.num, gh.den, completion);
  return gh;
}

PlotExtent extentOf(const OpenLoopRoots& roots, bool asListed) {
  PlotExtent extent{1.0e10f, -1.0e10f, -1.0e10f};
  for (const Roots* found : {&roots.zeros, &roots.poles})
    takeIntoExtent(extent, asListed ? tidied(*found) : *found);
  widen(extent);
  return extent;
}

}  // namespace rl::problem
