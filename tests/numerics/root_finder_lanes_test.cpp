#include "numerics/root_finder_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/constant_first.h"
#include "numerics/polynomial.h"
#include "numerics/polynomial_algebra.h"
#include "numerics/root_finder.h"
#include "support/order_hundred.h"
#include "support/order_ten.h"
#include "support/root_finder_settings.h"

namespace rl::numerics {
namespace {

using testing::kItmax;
using testing::kStale;
using testing::kTolf;
using testing::kTolz;
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// One polynomial as the finders take it: coefficients constant first, the
// order the caller states, and room for its roots, holding a stale value
// that shows which slots a finder wrote.
struct Case {
  std::vector<float> cr;
  std::vector<float> ci;
  std::vector<float> rr;
  std::vector<float> ri;
  std::int16_t n = 0;
};

Case caseOf(std::vector<float> re, std::vector<float> im = {}) {
  Case c;
  c.n = static_cast<std::int16_t>(re.size() - 1);
  c.cr = std::move(re);
  c.ci = im.empty() ? std::vector<float>(c.cr.size(), 0.0f) : std::move(im);
  c.rr.assign(c.cr.size() - 1, kStale);
  c.ri.assign(c.cr.size() - 1, kStale);
  return c;
}

// A case whose stated order or spans do not fit: findRoots leaves it alone.
Case badCase(std::int16_t n, std::size_t coefficients, std::size_t roots) {
  Case c;
  c.n = n;
  c.cr.assign(coefficients, 1.0f);
  c.ci.assign(coefficients, 0.0f);
  c.rr.assign(roots, kStale);
  c.ri.assign(roots, kStale);
  return c;
}

std::vector<Case> oneAtATime(std::vector<Case> cases, std::int16_t itmax) {
  for (Case& c : cases) {
    findRoots(ConstantFirst<float>(c.cr, c.ci), c.rr, c.ri, c.n, itmax, kTolf, kTolz);
  }
  return cases;
}

std::vector<Case> together(std::vector<Case> cases, std::int16_t itmax, LaneKernel kernel) {
  std::vector<RootSearch> searches;
  for (Case& c : cases) searches.push_back({ConstantFirst<float>(c.cr, c.ci), c.rr, c.ri, c.n});
  findRootsOfMany(searches, itmax, kTolf, kTolz, kernel);
  return cases;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

std::string shown(const std::vector<float>& v) {
  std::string s;
  for (float x : v) s += std::to_string(x) + " ";
  return s;
}

// Every case's roots and coefficients, the same bit for bit both ways.
void expectSameAsOneAtATime(const std::vector<Case>& cases, LaneKernel kernel,
                            std::int16_t itmax = kItmax) {
  const std::vector<Case> want = oneAtATime(cases, itmax);
  const std::vector<Case> got = together(cases, itmax, kernel);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& w = want[i];
    const Case& g = got[i];
    EXPECT_TRUE(sameBits(w.rr, g.rr)) << "case " << i << " (order " << w.n << ") rr\n want "
                                      << shown(w.rr) << "\n got  " << shown(g.rr);
    EXPECT_TRUE(sameBits(w.ri, g.ri)) << "case " << i << " (order " << w.n << ") ri\n want "
                                      << shown(w.ri) << "\n got  " << shown(g.ri);
    EXPECT_TRUE(sameBits(w.cr, g.cr) && sameBits(w.ci, g.ci)) << "case " << i << " coefficients";
  }
}

// The root finder's edge cases, searches that end in each way, and
// coefficients that are not finite or are zeros of either sign.
std::vector<Case> edgeCases() {
  return {
      caseOf({5.0f}),                       // order 0: nothing written
      caseOf({0, 0, 0, 1}),                 // s^3: zero roots only
      caseOf({0, 1, 1}),                    // s(s+1)
      caseOf({2, 1}),                       // s + 2
      caseOf({0, 1}, {2, 1}),               // (1+j)s + 2j
      caseOf({1, 0, 1}),                    // s^2 + 1
      caseOf({1.01f, -0.2f, 1}),            // accepted by the small residual at the start
      caseOf({1, -2, 1}),                   // (s-1)^2
      caseOf({6, 11, 6, 1}),                // (s+1)(s+2)(s+3)
      caseOf({0, 4, 0, 1}),                 // s(s^2+4)
      caseOf({1, 3, 3, 1}),                 // (s+1)^3: iteration limit
      caseOf({1, 20, 0}, {0, -2, 10}),      // zero derivative at the start
      caseOf({2, 0}),                       // zero leading coefficient of a linear
      caseOf({1, 1, 0}),                    // ... and of the linear remainder
      caseOf({1, 0, 0}),                    // no derivative anywhere
      caseOf({kNan, 1, 1, 1}),              // no decrease: reductions exhausted
      caseOf({1, kNan, 2, 1}),
      caseOf({kInf, 1, 1, 1}),
      caseOf({1, 2, 3, -kInf}),
      caseOf({1, 2, kInf, 1, 5}),
      caseOf({kNan, kNan, kNan, kNan}),
      caseOf({0, 0, kNan, 1}),              // split, then not finite
      caseOf({-0.0f, 1, 1}),                // a negative zero is zero
      caseOf({1, -0.0f, -0.0f, 1}, {-0.0f, 0, -0.0f, 0}),
      caseOf({1e30f, 3e30f, 3e30f, 1e30f}),  // residuals far above the tolerance
      caseOf({1e-30f, 0, 0, 0, 1e-30f}),
      caseOf({3.0e38f, -3.0e38f, 3.0e38f, 1}),  // overflowing powers and sums
      badCase(-1, 4, 4),
      badCase(kMaxWorkOrder + 1, 200, 200),
      badCase(3, 3, 3),  // too few coefficients
      badCase(3, 4, 2),  // too few roots
  };
}

// Polynomials of orders 1 to 100 with random coefficients (some of them
// zero, so that roots at the origin split off), many of whose searches
// fail at the higher orders.
std::vector<Case> randomCases(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> order(1, 100);
  std::uniform_real_distribution<float> value(-2.0f, 2.0f);
  std::uniform_int_distribution<int> zeros(0, 3);
  std::vector<Case> cases;
  for (int i = 0; i < count; ++i) {
    const int n = order(random);
    std::vector<float> re(static_cast<std::size_t>(n) + 1);
    for (float& c : re) c = value(random);
    const int z = std::min(zeros(random), n);
    for (int k = 0; k < z; ++k) re[static_cast<std::size_t>(k)] = 0.0f;
    cases.push_back(caseOf(std::move(re)));
  }
  return cases;
}

// The characteristic polynomials of an open loop over a log sweep of gains.
std::vector<Case> closedLoopCases(const testing::OpenLoop& gh, int gains) {
  std::vector<Case> cases;
  for (int i = 0; i < gains; ++i) {
    const auto gain = static_cast<float>(0.001 * std::pow(1.0e7, i / (gains - 1.0)));
    Polynomial p;
    characteristicPolynomial(gh.den.c, gh.den.order, gh.num.c, gh.num.order, gain, p.c, p.order);
    std::vector<float> re(static_cast<std::size_t>(p.order) + 1);
    std::vector<float> im(re.size());
    constantFirstOf(p, re, im);
    cases.push_back(caseOf(std::move(re), std::move(im)));
  }
  return cases;
}

testing::OpenLoop openLoopOf(std::vector<float> zeros, std::vector<float> poles) {
  testing::OpenLoop gh;
  polynomialFromRoots(zeros, std::vector<float>{}, std::vector<float>{},
                      static_cast<std::int16_t>(zeros.size()), 0, gh.num.c, gh.num.order);
  polynomialFromRoots(poles, std::vector<float>{}, std::vector<float>{},
                      static_cast<std::int16_t>(poles.size()), 0, gh.den.c, gh.den.order);
  return gh;
}

// Multiple roots, where Newton's steps end in the rounding noise of the
// residual and their reductions run out, on both sides of the tolerance.
std::vector<Case> multipleRootCases() {
  std::vector<Case> cases;
  for (int k = 2; k <= 9; ++k) {
    for (float r : {-1.0f, 0.5f, -3.0f, 2.0f}) {
      for (float scale : {1.0f, 1.0e-3f, 1.0e4f}) {
        std::vector<double> c{1.0};  // (s - r)^k, highest power first
        for (int j = 0; j < k; ++j) {
          c.push_back(0.0);
          for (std::size_t i = c.size() - 1; i > 0; --i) c[i] -= r * c[i - 1];
        }
        std::vector<float> re;
        for (auto it = c.rbegin(); it != c.rend(); ++it) re.push_back(static_cast<float>(*it * scale));
        cases.push_back(caseOf(std::move(re)));
      }
    }
  }
  return cases;
}

std::vector<Case> joined(std::vector<Case> a, const std::vector<Case>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RootFinderLanesTest : public ::testing::TestWithParam<LaneKernel> {
 protected:
  void SetUp() override {
    if (!laneKernelAvailable(GetParam())) {
      GTEST_SKIP() << "the processor cannot run this build of the lanes kernel";
    }
  }
};

TEST_P(RootFinderLanesTest, EdgeCasesComeOutAsOneAtATime) {
  for (std::int16_t itmax : {kItmax, std::int16_t{0}, std::int16_t{1}, std::int16_t{-1}}) {
    SCOPED_TRACE(itmax);
    expectSameAsOneAtATime(edgeCases(), GetParam(), itmax);
  }
}

TEST_P(RootFinderLanesTest, EachEdgeCaseAloneComesOutAsOneAtATime) {
  for (const Case& c : edgeCases()) expectSameAsOneAtATime({c}, GetParam());
}

TEST_P(RootFinderLanesTest, RandomPolynomialsComeOutAsOneAtATime) {
  expectSameAsOneAtATime(randomCases(1, 400), GetParam());
  expectSameAsOneAtATime(randomCases(2, 100), GetParam(), 3);
}

TEST_P(RootFinderLanesTest, MultipleRootsComeOutAsOneAtATime) {
  for (std::int16_t itmax : {kItmax, std::int16_t{200}}) {
    SCOPED_TRACE(itmax);
    expectSameAsOneAtATime(multipleRootCases(), GetParam(), itmax);
  }
}

TEST_P(RootFinderLanesTest, ClosedLoopSweepsComeOutAsOneAtATime) {
  expectSameAsOneAtATime(closedLoopCases(testing::orderTenOpenLoop(), 300), GetParam());
  expectSameAsOneAtATime(closedLoopCases(testing::orderHundredOpenLoop(), 40), GetParam());
  expectSameAsOneAtATime(closedLoopCases(openLoopOf({-1}, {0, -2, -3}), 200), GetParam());
  expectSameAsOneAtATime(closedLoopCases(openLoopOf({}, {0, 0, -1, -2, -5}), 200), GetParam());
  expectSameAsOneAtATime(closedLoopCases(openLoopOf({1, -4}, {-1, -1, -1, 2}), 200), GetParam());
}

// Groups of 1 to 33 polynomials of mixed orders, so that lanes take new
// polynomials at different times and run beside lanes of other orders.
TEST_P(RootFinderLanesTest, MixedGroupsComeOutAsOneAtATime) {
  const std::vector<Case> pool = joined(
      joined(randomCases(3, 300), edgeCases()), closedLoopCases(testing::orderTenOpenLoop(), 60));
  std::mt19937 random(4);
  std::size_t next = 0;
  for (std::size_t size = 1; size <= 33; ++size) {
    SCOPED_TRACE(size);
    std::vector<Case> group;
    for (std::size_t i = 0; i < size; ++i) {
      group.push_back(pool[(next + random()) % pool.size()]);
      ++next;
    }
    expectSameAsOneAtATime(group, GetParam());
  }
}

// More polynomials than the lanes finder hands its kernel at once.
TEST_P(RootFinderLanesTest, LongCallsComeOutAsOneAtATime) {
  expectSameAsOneAtATime(joined(randomCases(5, 150), closedLoopCases(testing::orderTenOpenLoop(),
                                                                      400)),
                         GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kernels, RootFinderLanesTest,
                         ::testing::Values(LaneKernel::Baseline, LaneKernel::Avx2,
                                           LaneKernel::Avx512, LaneKernel::Fastest),
                         [](const ::testing::TestParamInfo<LaneKernel>& info) {
                           switch (info.param) {
                             case LaneKernel::Baseline:
                               return std::string("Baseline");
                             case LaneKernel::Avx2:
                               return std::string("Avx2");
                             case LaneKernel::Avx512:
                               return std::string("Avx512");
                             case LaneKernel::Fastest:
                               break;
                           }
                           return std::string("Fastest");
                         });

// The program's own reading of the processor says what the compiler's
// check says, asked again or not.
TEST(RootFinderLanesTest, AKernelIsAvailableWhereTheCompilersCheckFindsItsVectorUnit) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  const bool avx512 = __builtin_cpu_supports("avx512f") != 0;
#else
  const bool avx2 = false;
  const bool avx512 = false;
#endif
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_TRUE(laneKernelAvailable(LaneKernel::Fastest));
    EXPECT_TRUE(laneKernelAvailable(LaneKernel::Baseline));
    EXPECT_EQ(laneKernelAvailable(LaneKernel::Avx2), avx2);
    EXPECT_EQ(laneKernelAvailable(LaneKernel::Avx512), avx512);
  }
}

TEST(RootFinderLanesTest, NoSearchesIsNothingToDo) {
  findRootsOfMany({}, kItmax, kTolf, kTolz);
  SUCCEED();
}

}  // namespace
}  // namespace rl::numerics
