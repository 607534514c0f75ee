// The root finder's coefficient order and the one conversion into it.
#include "numerics/constant_first.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "numerics/root_finder.h"

namespace rl::numerics {
namespace {

// Coefficients reach the root finder only as ConstantFirst, which nothing
// turns into silently: a Polynomial's slots (highest power first) or a bare
// span handed to it do not compile.
static_assert(!std::is_convertible_v<std::span<float>, ConstantFirst<float>>);
static_assert(!std::is_convertible_v<std::array<float, kSlots>&, ConstantFirst<float>>);
static_assert(!std::is_constructible_v<ConstantFirst<float>, const Polynomial&>);
static_assert(
    !std::is_invocable_v<decltype(&findRoots), std::span<float>, std::span<float>, std::span<float>,
                         std::span<float>, std::int16_t, std::int16_t, float, float>);
static_assert(std::is_invocable_v<decltype(&findRoots), ConstantFirst<float>, std::span<float>,
                                  std::span<float>, std::int16_t, std::int16_t, float, float>);

TEST(ConstantFirst, APolynomialIsTurnedConstantTermFirstAndNothingBeyondIsTouched) {
  Polynomial p;
  p.order = 2;
  p.c[0] = 2.0f;  // 2 s^2 + 3 s + 5
  p.c[1] = 3.0f;
  p.c[2] = 5.0f;
  std::vector<float> re(4, 9.0f);
  std::vector<float> im(4, 9.0f);
  const ConstantFirst<float> c = constantFirstOf(p, re, im);
  EXPECT_EQ(re, (std::vector<float>{5.0f, 3.0f, 2.0f, 9.0f}));
  EXPECT_EQ(im, (std::vector<float>{0.0f, 0.0f, 0.0f, 9.0f}));
  EXPECT_EQ(c.re().data(), re.data());
  EXPECT_EQ(c.re().size(), 3u);
  EXPECT_EQ(c.im().data(), im.data());
  EXPECT_EQ(c.im().size(), 3u);
}

TEST(ConstantFirst, AnOrderTheSpansOrSlotsCannotHoldWritesNothing) {
  struct Case {
    const char* what;
    std::int16_t order;
    std::size_t reSize, imSize;
  };
  const Case cases[] = {
      {"negative order", -1, 4, 4},
      {"beyond the slots", static_cast<std::int16_t>(kSlots), 200, 200},
      {"short real part", 3, 3, 4},
      {"short imaginary part", 3, 4, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Polynomial p;
    p.order = k.order;
    p.c.fill(1.0f);
    std::vector<float> re(k.reSize, 9.0f);
    std::vector<float> im(k.imSize, 9.0f);
    const ConstantFirst<float> c = constantFirstOf(p, re, im);
    EXPECT_TRUE(c.re().empty());
    EXPECT_TRUE(c.im().empty());
    EXPECT_EQ(re, std::vector<float>(k.reSize, 9.0f));
    EXPECT_EQ(im, std::vector<float>(k.imSize, 9.0f));
  }
}

// The finder given the conversion of s^2 - 3 s + 2 finds 1 and 2: the
// order reached it the right way round (reversed, it would be 2 s^2 - 3 s
// + 1, whose roots are 1 and 0.5).
TEST(ConstantFirst, TheFinderGivenTheConversionFindsThePolynomialsRoots) {
  Polynomial p;
  p.order = 2;
  p.c[0] = 1.0f;
  p.c[1] = -3.0f;
  p.c[2] = 2.0f;
  std::array<float, kSlots> re{};
  std::array<float, kSlots> im{};
  std::array<float, kSlots> rr{};
  std::array<float, kSlots> ri{};
  findRoots(constantFirstOf(p, re, im), rr, ri, p.order, 20, 1.0e-3f, 1.0e-5f);
  const float low = std::min(rr[0], rr[1]);
  const float high = std::max(rr[0], rr[1]);
  EXPECT_NEAR(low, 1.0f, 1e-5f);
  EXPECT_NEAR(high, 2.0f, 1e-5f);
  EXPECT_NEAR(ri[0], 0.0f, 1e-5f);
  EXPECT_NEAR(ri[1], 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rl::numerics
