// The lanes kernel: the Newton searches of several polynomials side by side,
// one polynomial in each lane of a vector, as findRoots does them one at a
// time and bit for bit the same.
//
// Included by one source file per build, which defines RL_LANE_COUNT and
// RL_LANE_KERNEL (the name of the function made). Everything here but that
// function has internal linkage, so the builds for different instruction
// sets never share a compiled function.
//
// Each lane runs findRoots's steps as a state machine: a new root is
// evaluated at the start point; a trial point is evaluated, then accepted,
// reduced, taken as the next Newton point, or the search ends. Every lane
// makes one evaluation per round, with the very operations of the scalar
// finder in the same order (vector adds, multiplies and divides round as
// the scalar ones do, and no multiply-add is fused). When a lane's search
// ends, it takes the next polynomial, so the lanes stay busy. Lanes on
// different roots have different numbers of live coefficients: the terms
// beyond a lane's own are masked out rather than padded with zeros, which
// would change the sums of infinite or signed-zero terms.
#include <cstddef>
#include <cstdint>

#include "numerics/root_lanes_kernel.h"

#if !defined(RL_LANE_COUNT) || !defined(RL_LANE_KERNEL)
#error "define RL_LANE_COUNT and RL_LANE_KERNEL before including this file"
#endif

// Vectors wider than the instruction set's registers pass between functions
// differently from one compiler version to another; every function here
// that takes or gives one by value is internal and inlined, so g++'s note
// on it does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace rl::numerics::lanes {
namespace {

constexpr int kLanes = RL_LANE_COUNT;
constexpr int kWork = 121;  // the working arrays' entries, as findRoots's
constexpr double kStartRe = 0.1;
constexpr double kStartIm = 1.0;
constexpr double kReduction = 4.0;
constexpr double kMaxReductions = 20.0;

typedef double Real __attribute__((vector_size(kLanes * sizeof(double))));
typedef std::int64_t Mask __attribute__((vector_size(kLanes * sizeof(std::int64_t))));

#define RL_INLINE [[gnu::always_inline]] inline

RL_INLINE Real splat(double v) {
  Real r;
  for (int l = 0; l < kLanes; ++l) r[l] = v;
  return r;
}

RL_INLINE Mask splatMask(std::int64_t v) {
  Mask r;
  for (int l = 0; l < kLanes; ++l) r[l] = v;
  return r;
}

// |v| in each lane, as std::fabs gives it: the sign bit cleared.
RL_INLINE Real magnitude(const Real& v) {
  const Mask noSign = (Mask)v & splatMask(INT64_MAX);
  return (Real)noSign;
}

RL_INLINE bool anyLane(const Mask& m) {
  std::int64_t any = 0;
  for (int l = 0; l < kLanes; ++l) any |= m[l];
  return any != 0;
}

// Column l of each entry holds lane l's working coefficient of s^k, in
// double; entries from a lane's live count up are never used.
struct Columns {
  Real re[kWork];
  Real im[kWork];
};

// F(z), |F(z)|^2 and F'(z) at one point per lane.
struct Evaluation {
  Real fr, fi, f2, dx, dy;
};

// Adds the term of s^k to e where `on` holds, as findRoots's addTerm.
template <bool kMasked>
RL_INLINE void addTerm(Evaluation& e, const Columns& c, int k, const Real& order, const Real& pk,
                       const Real& qk, const Real& pLast, const Real& qLast, const Mask& on) {
  const Real cr = c.re[k];
  const Real ci = c.im[k];
  const Real fr = e.fr + cr * pk - ci * qk;
  const Real fi = e.fi + cr * qk + ci * pk;
  const Real dx = e.dx + order * (pLast * cr - qLast * ci);
  const Real dy = e.dy + order * (qLast * cr + pLast * ci);
  if constexpr (kMasked) {
    e.fr = on ? fr : e.fr;
    e.fi = on ? fi : e.fi;
    e.dx = on ? dx : e.dx;
    e.dy = on ? dy : e.dy;
  } else {
    e.fr = fr;
    e.fi = fi;
    e.dx = dx;
    e.dy = dy;
  }
}

// The evaluation of findRoots at x + j y in every lane, over each lane's m
// coefficients (m >= 2): every lane has at least `full` of them, none more
// than `most`.
RL_INLINE void evaluate(const Columns& c, const Real& x, const Real& y, const Real& m, int full,
                        int most, Evaluation& e) {
  const Real one = splat(1.0);
  const Real zero = splat(0.0);
  e.fr = zero + c.re[0] * one - c.im[0] * zero;
  e.fi = zero + c.re[0] * zero + c.im[0] * one;
  e.dx = zero;
  e.dy = zero;
  const Mask all = splatMask(-1);
  addTerm<false>(e, c, 1, one, x, y, one, zero, all);
  const Real r2 = x * x + y * y;
  const Real t = x * 2.0;
  Real pBack = one;  // z^(k-2)
  Real qBack = zero;
  Real pLast = x;  // z^(k-1)
  Real qLast = y;
  double order = 2.0;
  int k = 2;
  for (; k < full; ++k, order += 1.0) {
    const Real pk = t * pLast - r2 * pBack;
    const Real qk = t * qLast - r2 * qBack;
    addTerm<false>(e, c, k, splat(order), pk, qk, pLast, qLast, all);
    pBack = pLast;
    qBack = qLast;
    pLast = pk;
    qLast = qk;
  }
  for (; k < most; ++k, order += 1.0) {
    const Real pk = t * pLast - r2 * pBack;
    const Real qk = t * qLast - r2 * qBack;
    addTerm<true>(e, c, k, splat(order), pk, qk, pLast, qLast, splat(static_cast<double>(k)) < m);
    pBack = pLast;
    qBack = qLast;
    pLast = pk;
    qLast = qk;
  }
  e.f2 = e.fr * e.fr + e.fi * e.fi;
}

// The lanes' polynomials and search states, a value per lane.
struct Lanes {
  Columns c;
  Task task[kLanes];
  Real x, y;        // the Newton point z
  Evaluation at;    // F and F' at z
  Real sx, sy;      // the step from z, as reduced so far
  Real iteration;   // Newton steps of this root
  Real reductions;  // trial points of this step
  Real m;           // live coefficients
  Mask fresh;       // starts a root: evaluated at the start point
  Mask live;        // has a polynomial
  int full = 0;     // the fewest live coefficients of a live lane
  int most = 0;     // the most
};

// The tasks not yet taken.
struct Queue {
  const Task* tasks;
  std::size_t count;
  std::size_t next;
};

// Lane l takes the next polynomial, or stays idle when none is left.
void take(Lanes& s, int l, Queue& q) {
  if (q.next == q.count) {
    s.live[l] = 0;
    s.fresh[l] = 0;
    return;
  }
  const Task& t = q.tasks[q.next++];
  s.task[l] = t;
  for (int k = 0; k < t.m; ++k) {
    s.c.re[k][l] = t.cr[k];
    s.c.im[k][l] = t.ci[k];
  }
  s.m[l] = t.m;
  s.live[l] = -1;
  s.fresh[l] = -1;
}

void measureSpan(Lanes& s) {
  s.full = kWork;
  s.most = 0;
  for (int l = 0; l < kLanes; ++l) {
    if (!s.live[l]) continue;
    const int m = static_cast<int>(s.m[l]);
    s.full = m < s.full ? m : s.full;
    s.most = m > s.most ? m : s.most;
  }
}

void store(const Task& t, int index, double x, double y) {
  t.rr[index] = static_cast<float>(x);
  t.ri[index] = static_cast<float>(y);
}

// The root of lane l's C(1) + C(2) s into its index 0, when C(2) is not 0.
void linearRoot(const Lanes& s, int l) {
  const double cr0 = s.c.re[0][l];
  const double ci0 = s.c.im[0][l];
  const double cr1 = s.c.re[1][l];
  const double ci1 = s.c.im[1][l];
  const double q = cr1 * cr1 + ci1 * ci1;
  if (q == 0.0) return;
  store(s.task[l], 0, -(cr0 * cr1 + ci0 * ci1) / q, (cr0 * ci1 - ci0 * cr1) / q);
}

// Divides the polynomials of the lanes in `on` by (s - r), each from its own
// top down, dropping the remainders.
void deflate(Lanes& s, const Mask& on, const Real& rx, const Real& ry) {
  Real br = splat(0.0);
  Real bi = splat(0.0);
  int most = 0;
  for (int l = 0; l < kLanes; ++l) {
    if (!on[l]) continue;
    const int top = static_cast<int>(s.m[l]) - 1;
    br[l] = s.c.re[top][l];
    bi[l] = s.c.im[top][l];
    s.c.re[top][l] = 0.0;
    s.c.im[top][l] = 0.0;
    most = top > most ? top : most;
  }
  const Real top = s.m - 1.0;
  Real upperR = splat(0.0);  // the new C(k+1)
  Real upperI = splat(0.0);
  for (int k = most - 1; k >= 0; --k) {
    const Mask go = on & (splat(static_cast<double>(k)) < top);
    const Real oldr = s.c.re[k];
    const Real oldi = s.c.im[k];
    const Real newr = rx * upperR - ry * upperI + br;
    const Real newi = rx * upperI + ry * upperR + bi;
    s.c.re[k] = go ? newr : oldr;
    s.c.im[k] = go ? newi : oldi;
    upperR = go ? newr : upperR;
    upperI = go ? newi : upperI;
    br = go ? oldr : br;
    bi = go ? oldi : bi;
  }
}

// The lanes whose root was accepted at r store and deflate it and go on to
// the next root or polynomial; the lanes whose search ended take the next
// polynomial.
void settle(Lanes& s, const Mask& accepted, const Mask& ended, const Real& rx, const Real& ry,
            Queue& q) {
  for (int l = 0; l < kLanes; ++l) {
    if (accepted[l]) store(s.task[l], static_cast<int>(s.m[l]) - 2, rx[l], ry[l]);
  }
  if (anyLane(accepted)) deflate(s, accepted, rx, ry);
  for (int l = 0; l < kLanes; ++l) {
    if (accepted[l]) {
      s.m[l] = s.m[l] - 1.0;
      if (s.m[l] > 2.0) {
        s.fresh[l] = -1;
        continue;
      }
      linearRoot(s, l);
      take(s, l, q);
    } else if (ended[l]) {
      take(s, l, q);
    }
  }
  measureSpan(s);
}

// One evaluation in every lane, and the step of each lane's search after it.
void round(Lanes& s, const Limits& lim, Queue& q) {
  const Real px = s.fresh ? splat(kStartRe) : s.x + s.sx;
  const Real py = s.fresh ? splat(kStartIm) : s.y + s.sy;
  Evaluation e;
  evaluate(s.c, px, py, s.m, s.full, s.most, e);
  const Mask trial = s.live & ~s.fresh;
  s.reductions = s.reductions + 1.0;
  // A residual that does not compare (NaN) counts as no decrease.
  const Mask decrease = e.f2 < s.at.f2;
  const Real tolz = splat(lim.stepTolerance);
  const Real tolf = splat(lim.residualTolerance);
  const Mask converged = (magnitude(s.sx) < tolz) & (magnitude(s.sy) < tolz);
  const Mask exhausted = ~decrease & (s.reductions > splat(kMaxReductions));
  const Mask small = (magnitude(e.fr) <= tolf) & (magnitude(e.fi) <= tolf);
  const Mask overLimit = s.iteration > splat(lim.iterationLimit);
  const Mask accepted = trial & ((decrease & converged) | (exhausted & small));
  const Mask onward = trial & decrease & ~converged & ~overLimit;
  const Mask reduce = trial & ~decrease & ~exhausted;
  Mask ended = trial & ((decrease & ~converged & overLimit) | (exhausted & ~small));
  // A new Newton step from the point just evaluated.
  const Mask newton = s.fresh | onward;
  s.x = newton ? px : s.x;
  s.y = newton ? py : s.y;
  s.at.fr = newton ? e.fr : s.at.fr;
  s.at.fi = newton ? e.fi : s.at.fi;
  s.at.f2 = newton ? e.f2 : s.at.f2;
  s.at.dx = newton ? e.dx : s.at.dx;
  s.at.dy = newton ? e.dy : s.at.dy;
  s.iteration = s.fresh ? splat(1.0) : (onward ? s.iteration + 1.0 : s.iteration);
  const Real d2 = s.at.dx * s.at.dx + s.at.dy * s.at.dy;
  ended = ended | (newton & (d2 == splat(0.0)));
  const Real stepX = -(s.at.fr * s.at.dx + s.at.fi * s.at.dy) / d2;
  const Real stepY = (s.at.fr * s.at.dy - s.at.fi * s.at.dx) / d2;
  s.sx = newton ? stepX : (reduce ? s.sx / kReduction : s.sx);
  s.sy = newton ? stepY : (reduce ? s.sy / kReduction : s.sy);
  s.reductions = newton ? splat(0.0) : s.reductions;
  s.fresh = splatMask(0);
  if (anyLane(accepted | ended)) settle(s, accepted, ended, px, py, q);
}

}  // namespace

void RL_LANE_KERNEL(const Task* tasks, std::size_t count, const Limits& limits) {
  Lanes s{};
  Queue q{tasks, count, 0};
  for (int l = 0; l < kLanes; ++l) take(s, l, q);
  measureSpan(s);
  while (anyLane(s.live)) round(s, limits, q);
}

}  // namespace rl::numerics::lanes

#undef RL_INLINE
