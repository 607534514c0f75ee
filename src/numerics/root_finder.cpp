#include "numerics/root_finder.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace rl::numerics {
namespace {

constexpr int kWork = kMaxWorkOrder + 1;
constexpr double kStartRe = 0.1;
constexpr double kStartIm = 1.0;
constexpr double kReduction = 4.0;
constexpr int kMaxReductions = 20;

// Double-precision working copy of the coefficients (constant first); m is
// the number of live coefficients. Entries from m up are never read, so the
// arrays are left uninitialised.
struct Work {
  std::array<double, kWork> cr;
  std::array<double, kWork> ci;
  int m = 0;
};

struct Point {
  double x = 0.0;
  double y = 0.0;
};

struct Limits {
  int iterationLimit = 0;
  double residualTolerance = 0.0;
  double stepTolerance = 0.0;
};

// F(z), |F(z)|^2 and F'(z) at z = x + j y in one pass over the m coefficients.
// The powers come from the recurrence z^k = 2x z^(k-1) - |z|^2 z^(k-2), the
// two before the current one kept in registers; with kKeepPowers they are also
// left in p + j q. F sums C(k) z^k and F' sums k C(k) z^(k-1), both in
// increasing k, each value formed exactly as by separate passes.
struct Evaluation {
  Residual f;
  Point d;
};

// Adds the term of index k (order == k, carried as a double), with
// z^k = pk + j qk and z^(k-1) = pLast + j qLast.
inline void addTerm(Evaluation& e, std::span<const double> cr, std::span<const double> ci, int k,
                    double order, double pk, double qk, double pLast, double qLast) {
  e.f.fr = e.f.fr + cr[k] * pk - ci[k] * qk;
  e.f.fi = e.f.fi + cr[k] * qk + ci[k] * pk;
  e.d.x = e.d.x + order * (pLast * cr[k] - qLast * ci[k]);
  e.d.y = e.d.y + order * (qLast * cr[k] + pLast * ci[k]);
}

template <bool kKeepPowers>
[[gnu::always_inline]] inline Evaluation sweep(double x, double y, std::span<const double> cr,
                                               std::span<const double> ci, int m,
                                               std::span<double> p, std::span<double> q) {
  Evaluation e;
  if constexpr (kKeepPowers) {
    p[0] = 1.0;
    q[0] = 0.0;
  }
  e.f.fr = e.f.fr + cr[0] * 1.0 - ci[0] * 0.0;
  e.f.fi = e.f.fi + cr[0] * 0.0 + ci[0] * 1.0;
  if (m > 1) {
    if constexpr (kKeepPowers) {
      p[1] = x;
      q[1] = y;
    }
    addTerm(e, cr, ci, 1, 1.0, x, y, 1.0, 0.0);
  }
  const double r2 = x * x + y * y;
  const double t = x * 2.0;
  double pBack = 1.0;  // z^(k-2)
  double qBack = 0.0;
  double pLast = x;  // z^(k-1)
  double qLast = y;
  double order = 2.0;
  for (int k = 2; k < m; ++k, order += 1.0) {
    const double pk = t * pLast - r2 * pBack;
    const double qk = t * qLast - r2 * qBack;
    if constexpr (kKeepPowers) {
      p[k] = pk;
      q[k] = qk;
    }
    addTerm(e, cr, ci, k, order, pk, qk, pLast, qLast);
    pBack = pLast;
    qBack = qLast;
    pLast = pk;
    qLast = qk;
  }
  e.f.f2 = e.f.fr * e.f.fr + e.f.fi * e.f.fi;
  return e;
}

[[gnu::always_inline]] inline Evaluation evaluate(const Work& w, Point z) {
  return sweep<false>(z.x, z.y, w.cr, w.ci, w.m, {}, {});
}

// Searches one root from the fixed start. False when the search has to end:
// iteration limit, step reduction exhausted with a large residual, or a zero
// derivative. A residual that does not compare (NaN) counts as no decrease.
bool newtonRoot(Work& w, const Limits& lim, Point& root) {
  Point z{kStartRe, kStartIm};
  Evaluation at = evaluate(w, z);
  for (int iteration = 1;; ++iteration) {
    const Residual fz = at.f;
    const Point d = at.d;
    const double d2 = d.x * d.x + d.y * d.y;
    if (d2 == 0.0) return false;
    Point step{-(fz.fr * d.x + fz.fi * d.y) / d2, (fz.fr * d.y - fz.fi * d.x) / d2};
    Point trial;
    Evaluation next;
    for (int reductions = 1;; ++reductions) {
      trial = Point{z.x + step.x, z.y + step.y};
      next = evaluate(w, trial);
      const Residual& ft = next.f;
      if (ft.f2 < fz.f2) break;
      if (reductions > kMaxReductions) {
        root = trial;
        return std::fabs(ft.fr) <= lim.residualTolerance &&
               std::fabs(ft.fi) <= lim.residualTolerance;
      }
      step.x = step.x / kReduction;
      step.y = step.y / kReduction;
    }
    if (std::fabs(step.x) < lim.stepTolerance && std::fabs(step.y) < lim.stepTolerance) {
      root = trial;
      return true;
    }
    if (iteration > lim.iterationLimit) return false;
    z = trial;
    at = next;
  }
}

// Divides the working polynomial by (s - r), top down; drops the remainder.
void deflate(Work& w, Point r) {
  const int top = w.m - 1;
  double br = w.cr[top];
  double bi = w.ci[top];
  double upperR = 0.0;  // the new C(k+1), kept in registers
  double upperI = 0.0;
  w.cr[top] = upperR;
  w.ci[top] = upperI;
  for (int k = top - 1; k >= 0; --k) {
    const double oldr = w.cr[k];
    const double oldi = w.ci[k];
    const double newr = r.x * upperR - r.y * upperI + br;
    const double newi = r.x * upperI + r.y * upperR + bi;
    w.cr[k] = newr;
    w.ci[k] = newi;
    upperR = newr;
    upperI = newi;
    br = oldr;
    bi = oldi;
  }
  w.m = w.m - 1;
}

// Root of C(1) + C(2) s; false when the leading coefficient is zero.
bool linearRoot(const Work& w, Point& root) {
  const double q = w.cr[1] * w.cr[1] + w.ci[1] * w.ci[1];
  if (q == 0.0) return false;
  root.x = -(w.cr[0] * w.cr[1] + w.ci[0] * w.ci[1]) / q;
  root.y = (w.cr[0] * w.ci[1] - w.ci[0] * w.cr[1]) / q;
  return true;
}

void store(std::span<float> rr, std::span<float> ri, int index, Point r) {
  rr[index] = static_cast<float>(r.x);
  ri[index] = static_cast<float>(r.y);
}

// Splits off zero constant terms in the caller's arrays, storing a zero root
// at the top for each. Returns the number of coefficients left.
int splitZeroRoots(std::span<float> cr, std::span<float> ci, std::span<float> rr,
                   std::span<float> ri, int m) {
  while (m > 1 && cr[0] == 0.0f && ci[0] == 0.0f) {
    for (int k = 0; k < m - 1; ++k) {
      cr[k] = cr[k + 1];
      ci[k] = ci[k + 1];
    }
    rr[m - 2] = 0.0f;
    ri[m - 2] = 0.0f;
    cr[m - 1] = 0.0f;
    ci[m - 1] = 0.0f;
    m = m - 1;
  }
  return m;
}

bool sizesFit(std::span<float> cr, std::span<float> ci, std::span<float> rr, std::span<float> ri,
              int n) {
  if (n < 0 || n > kMaxWorkOrder) return false;
  const auto roots = static_cast<std::size_t>(n);
  return cr.size() > roots && ci.size() > roots && rr.size() >= roots && ri.size() >= roots;
}

}  // namespace

Residual evaluatePolynomial(double x, double y, ConstantFirst<const double> c, int m,
                            std::span<double> p, std::span<double> q) {
  if (m < 1) return Residual{};
  const std::span<const double> cr = c.re();
  const std::span<const double> ci = c.im();
  const auto count = static_cast<std::size_t>(m);
  if (cr.size() < count || ci.size() < count || p.size() < count || q.size() < count) {
    return Residual{};
  }
  return sweep<true>(x, y, cr, ci, m, p, q).f;
}

void findRoots(ConstantFirst<float> c, std::span<float> rr, std::span<float> ri, std::int16_t n,
               std::int16_t iterationLimit, float residualTolerance, float stepTolerance) {
  const std::span<float> cr = c.re();
  const std::span<float> ci = c.im();
  if (n == 0 || !sizesFit(cr, ci, rr, ri, n)) return;
  Work w;
  w.m = splitZeroRoots(cr, ci, rr, ri, n + 1);
  if (w.m <= 1) return;
  for (int k = 0; k < w.m - 1; ++k) store(rr, ri, k, Point{kRootNotFound, kRootNotFound});
  for (int k = 0; k < w.m; ++k) {
    w.cr[k] = cr[k];
    w.ci[k] = ci[k];
  }
  const Limits lim{iterationLimit, residualTolerance, stepTolerance};
  while (w.m > 2) {
    Point root;
    if (!newtonRoot(w, lim, root)) return;
    store(rr, ri, w.m - 2, root);
    deflate(w, root);
  }
  Point root;
  if (linearRoot(w, root)) store(rr, ri, 0, root);
}

}  // namespace rl::numerics
