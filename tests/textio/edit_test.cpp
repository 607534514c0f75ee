/*
 * Checks the conversions between numbers and fixed-width text fields, in both directions. Expected
 * text in tables pins the rounding, the carry and the asterisk rules. formatRealQuick is then held
 * to formatReal byte for byte over generated floats: random bit patterns, powers of ten and
 * rounding boundaries, each set run through expectQuickAsGeneral for every width and digit count
 * in kEditForms. The parsers hand back a result with an ok flag, so their tests look at ok first
 * and then at the value or the error code. The random generators have fixed seeds, so a failing
 * value turns up again on the next run.
 */
#include "textio/edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rl::textio {
namespace {

std::string eField(int w, int d, float v) {
  // The edit writes into a buffer the caller sizes. Filling it with '?' first makes a position
  // that was left unwritten show up in the comparison.
  std::string s(static_cast<std::size_t>(w), '?');
  formatReal(s.data(), w, d, v);
  return s;
}

std::string quickEField(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  formatRealQuick(s.data(), w, d, v);
  return s;
}

std::string iField(int w, std::int16_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  formatInteger(s.data(), w, v);
  return s;
}

// The sign takes a position of its own: -5 fits in width 2, but -10 needs three and turns the
// whole field into asterisks. The value -32768 is included because its magnitude, 32768, does not
// fit in an int16_t.
TEST(FormatInteger, RightJustifiesOrWritesAsterisks) {
  struct Case {
    int w;
    std::int16_t v;
    const char* want;
  } cases[] = {{2, 7, " 7"},          {2, -5, "-5"},        {2, 100, "**"},
               {2, -10, "**"},        {4, 3, "   3"},       {1, 0, "0"},
               {6, -32768, "-32768"}, {5, -32768, "*****"}, {3, 32767, "***"}};
  for (const auto& c : cases) EXPECT_EQ(iField(c.w, c.v), c.want) << c.v;
}

// The fraction starts right after the point, so 1.5 is .1500 times ten to the 1. Rounding can
// carry through all the digits: 9.99996 is .999996E+01, four digits of it round to 1.0000, and the
// result moves up a decade to .1000E+02. Negative zero prints without a sign.
TEST(FormatReal, WritesExponentFormRoundedHalfUp) {
  struct Case {
    int w, d;
    float v;
    const char* want;
  } cases[] = {
      {11, 4, 1.5f, "  .1500E+01"},
      {11, 4, -0.000123f, " -.1230E-03"},
      {11, 4, 0.0f, "  .0000E+00"},
      {11, 4, -0.0f, "  .0000E+00"},
      {11, 4, 9.99996f, "  .1000E+02"},
      {14, 7, 123.4567f, "  .1234567E+03"},
      {12, 4, 1.0f, "   .1000E+01"},
      {11, 4, 0.5f, "  .5000E+00"},
      {11, 4, 100.0f, "  .1000E+03"},
      {11, 4, 1.0e-30f, "  .1000E-29"},
      {11, 4, 3.4028235e38f, "  .3403E+39"},
      {11, 4, 1.4e-45f, "  .1401E-44"},  // the smallest subnormal, 1.40129846e-45
      {11, 4, 0.15625f, "  .1563E+00"},  // exactly half: rounds up
      {9, 4, -1.5f, "*********"},        // needs 10 positions
      {10, 4, -1.5f, "-.1500E+01"},
      {16, 9, 1.5f, "  .150000000E+01"},  // digits past the 7th are 0
  };
  for (const auto& c : cases) EXPECT_EQ(eField(c.w, c.d, c.v), c.want) << c.v;
}

TEST(FormatReal, WritesNonFiniteAsAsterisks) {
  // Infinity and NaN have no digits to show, so the field is filled with asterisks even though it
  // is wide enough for any finite value with four digits.
  EXPECT_EQ(eField(11, 4, std::numeric_limits<float>::infinity()), "***********");
  EXPECT_EQ(eField(11, 4, std::nanf("")), "***********");
}

TEST(FormatReal, UsesExactDigitsNotNearestShortForm) {
  // 0.1f is 0.100000001490116...; 2.675f is 2.67499995231628...
  EXPECT_EQ(eField(14, 7, 0.1f), "  .1000000E+00");
  // The exact digits are .267|4999..., so three digits round down to .267. Rounding the short form
  // 2.675 half up would give .268.
  EXPECT_EQ(eField(11, 3, 2.675f), "   .267E+01");
  // 1.0000005f is 1.00000047683716: the 8th digit 4 rounds down.
  EXPECT_EQ(eField(14, 7, 1.0000005f), "  .1000000E+01");
}

// The quick edit must give formatReal's bytes for every value; a value it
// differs on is reported with its bit pattern, w and d.
void expectQuickAsGeneral(const std::vector<float>& values, int w, int d) {
  int failures = 0;
  const auto width = static_cast<std::size_t>(w);
  for (float v : values) {
    // Both buffers hold 32 characters, so a form added to kEditForms must keep w at 32 or less;
    // the widest there now is 16.
    char quick[32];
    char general[32];
    formatRealQuick(quick, w, d, v);
    formatReal(general, w, d, v);
    // Only the first w characters are compared, because the rest of both buffers is never
    // initialised. Comparing text rather than floats also lets NaN values match.
    if (std::string_view(quick, width) == std::string_view(general, width)) continue;
    ADD_FAILURE() << "E" << w << "." << d << " of " << v << " (bits 0x" << std::hex
                  << std::bit_cast<std::uint32_t>(v) << std::dec << "): quick \""
                  << std::string_view(quick, width) << "\", general \""
                  << std::string_view(general, width) << "\"";
    // Ten reports are enough to show a pattern; without the stop, one broken form could print
    // hundreds of thousands of them.
    if (++failures == 10) return;
  }
}

float fromText(const char* text) {
  float v = 0;
  // from_chars gives the float nearest to the decimal text, whatever the locale. It leaves v alone
  // when the text does not convert or is out of range, so such text gives 0.
  std::from_chars(text, text + std::char_traits<char>::length(text), v);
  return v;
}

// v and its `n` neighbours on each side, and the negatives of all of them.
void addNeighbours(std::vector<float>& out, float v, int n) {
  float down = v;
  float up = v;
  // The pass for k = 0 adds v itself twice, since down and up start equal. A call therefore adds 4
  // x (n + 1) values, 36 for n = 8.
  for (int k = 0; k <= n; ++k) {
    for (float x : {down, up}) {
      out.push_back(x);
      out.push_back(-x);
    }
    // Stepping toward zero goes down only for a v that is not negative, which is what the callers
    // pass. Near the ends of the range the walk settles: down stays at 0 once it gets there, and
    // up stays at infinity.
    down = std::nextafter(down, 0.0f);
    up = std::nextafter(up, std::numeric_limits<float>::infinity());
  }
}

// The widths and digits the listings use, then narrower widths that leave
// no room (asterisks) and the digit counts around the 7 that are kept.
constexpr struct {
  int w, d;
} kEditForms[] = {{11, 4}, {14, 7}, {12, 4}, {10, 4}, {9, 4}, {8, 1}, {6, 1},
                  {9, 2},  {10, 3}, {12, 5}, {13, 6}, {13, 7}, {15, 8}, {16, 9}};

// 0.99995f is 0.999949991..., 9.9999995f is 9.99999904...: exact digits, so
// both round down; 0.01f is 0.00999999977...: the 8th digit 7 carries.
TEST(FormatRealQuick, WritesTheTableOfTheGeneralEdit) {
  // The halfway rows are exact in binary, so they really test the tie: 1234.5 is .1234|5 and goes
  // up to .1235E+04. 99995 is .9999|5 and carries to .1000E+06, while 99994 stays at .9999E+05.
  struct Case {
    int w, d;
    float v;
    const char* want;
  } cases[] = {
      {11, 4, 1.5f, "  .1500E+01"},        {11, 4, -0.000123f, " -.1230E-03"},
      {11, 4, 0.0f, "  .0000E+00"},        {11, 4, -0.0f, "  .0000E+00"},
      {11, 4, 9.99996f, "  .1000E+02"},    {11, 4, 9.9994f, "  .9999E+01"},
      {11, 4, 0.99995f, "  .9999E+00"},    {11, 4, 0.999951f, "  .1000E+01"},
      {11, 4, 99995.0f, "  .1000E+06"},
      {11, 4, 99994.0f, "  .9999E+05"},    {14, 7, 123.4567f, "  .1234567E+03"},
      {14, 7, 0.1f, "  .1000000E+00"},     {14, 7, 1.0000005f, "  .1000000E+01"},
      {14, 7, 0.01f, "  .1000000E-01"},    {14, 7, 9.9999995f, "  .9999999E+01"},
      {11, 4, 0.15625f, "  .1563E+00"},    {11, 4, 1234.5f, "  .1235E+04"},
      {11, 4, -1234.5f, " -.1235E+04"},    {11, 4, 1.0625f, "  .1063E+01"},
      {11, 4, 1.0e-30f, "  .1000E-29"},    {11, 4, 3.4028235e38f, "  .3403E+39"},
      {11, 4, 1.4e-45f, "  .1401E-44"},    {11, 4, 1.0e7f, "  .1000E+08"},
      {11, 4, 1.0e38f, "  .1000E+39"},     {11, 4, -1.0e38f, " -.1000E+39"},
      {9, 4, -1.5f, "*********"},          {10, 4, -1.5f, "-.1500E+01"},
      {16, 9, 1.5f, "  .150000000E+01"},   {11, 3, 2.675f, "   .267E+01"},
      {11, 4, std::numeric_limits<float>::infinity(), "***********"},
      {11, 4, std::nanf(""), "***********"},
  };
  for (const auto& c : cases) {
    // Both edits are held to the same table. The comparison tests below only show that the two
    // agree, so a mistake shared by both could be found only against written-out text.
    EXPECT_EQ(quickEField(c.w, c.d, c.v), c.want) << c.v;
    EXPECT_EQ(eField(c.w, c.d, c.v), c.want) << c.v;
  }
}

TEST(FormatRealQuick, MatchesTheGeneralEditOnRandomBitPatterns) {
  std::mt19937 random(20261225);
  std::vector<float> values;
  // Raw bit patterns reach subnormals, infinities and NaNs as well as ordinary numbers.
  for (int i = 0; i < 150000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  // Most of them where the quick edit works: exponent fields 90 to 150.
  for (int i = 0; i < 150000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    // The remainder is 0 to 60, so the exponent field lands in 90 to 150, which with the bias of
    // 127 means magnitudes from 2^-37 up to just under 2^24. The mask on the next line keeps the
    // random sign and fraction bits and clears the old exponent.
    const std::uint32_t expField = 90 + (bits >> 8) % 61;
    values.push_back(std::bit_cast<float>((bits & 0x807fffffu) | (expField << 23)));
  }
  // The edges of the float format: both zeros, the smallest and largest subnormal, the smallest
  // normal, the largest finite value, both infinities and several NaNs. The last three are
  // 8388607, 8388608 and 8388609, around 2^23, from where floats have no fraction bits.
  for (std::uint32_t special : {0x00000000u, 0x80000000u, 0x00000001u, 0x007fffffu, 0x00800000u,
                                0x7f7fffffu, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc00001u,
                                0x7f800001u, 0x4afffffeu, 0x4b000000u, 0x4b000001u})
    values.push_back(std::bit_cast<float>(special));
  for (const auto& f : kEditForms) expectQuickAsGeneral(values, f.w, f.d);
}

TEST(FormatRealQuick, MatchesTheGeneralEditAtEveryPowerOfTen) {
  std::vector<float> values;
  // These are the powers of ten a float can hold: 1e-45 rounds to the smallest subnormal and 1e38
  // is the last one below the maximum. The decimal exponent changes at each of them, so a wrong
  // estimate of it shows on one side or the other.
  for (int n = -45; n <= 38; ++n) {
    const std::string text = "1e" + std::to_string(n);
    addNeighbours(values, fromText(text.c_str()), 8);
  }
  for (const auto& f : kEditForms) expectQuickAsGeneral(values, f.w, f.d);
}

// Values whose first dropped digit is exactly 5 followed by nothing, those
// just short of a carry out of the leading digit (9.99995, 0.99995), and the
// floats on both sides of each.
TEST(FormatRealQuick, MatchesTheGeneralEditAtRoundingBoundaries) {
  // One generator serves all the forms in turn, so reordering kEditForms changes which values each
  // form gets.
  std::mt19937 random(7);
  constexpr std::uint64_t kExact = 1u << 24;  // every integer below is a float
  for (const auto& f : kEditForms) {
    // The digits that are kept plus the first one dropped. Digits past the 7th print as 0, so d =
    // 8 and d = 9 round at the same place as d = 7. For d = 4 this is 5, with low 10000 and high
    // 100000.
    const int digits = std::min(f.d, 7) + 1;
    std::uint64_t low = 1;  // 10^(digits - 1)
    for (int k = 1; k < digits; ++k) low *= 10;
    const std::uint64_t high = 10 * low;
    std::vector<float> values;
    // n / 2^j with n odd is n x 5^j decimals after the point, the last a 5:
    // a halfway case when n x 5^j has `digits` digits.
    std::uint64_t five = 1;
    // For d = 4 and j = 1, n = 12345 gives 6172.5, whose digits 61725 are .6172|5, an exact tie.
    // Eleven is the last useful j: 5^11 is 48828125, with eight digits, and 5^12 already has nine.
    for (int j = 1; j <= 11; ++j) {
      five *= 5;
      // first rounds up and last rounds down, which keeps n x 5^j at or above low and below high.
      // When no n fits, first is greater than last and the inner loop does not run.
      const std::uint64_t first = (low + five - 1) / five;
      const std::uint64_t last = (high - 1) / five;
      for (int i = 0; first <= last && i < 300; ++i) {
        // Setting the low bit makes n odd, so the product ends in 5 and not in 0. It can also push
        // n one past last, hence the check; the kExact bound keeps the conversion to float from
        // rounding the tie away.
        const std::uint64_t n = (first + random() % (last - first + 1)) | 1;
        if (n <= last && n < kExact) addNeighbours(values, std::ldexp(static_cast<float>(n), -j), 2);
      }
    }
    // An integer of `digits` digits ending in 5, times powers of ten while
    // it stays exact.
    for (int i = 0; i < 300; ++i) {
      // For d = 4 this gives 10005, 10015 and so on up to 99995. Each multiplication by ten keeps
      // the same digits and moves only the exponent.
      const std::uint64_t t = low + 10 * (random() % (high / 10 - low / 10)) + 5;
      for (std::uint64_t v = t; v < kExact; v *= 10) addNeighbours(values, static_cast<float>(v), 2);
    }
    // Nines that carry, at every decimal exponent.
    for (int n = -40; n <= 38; ++n) {
      // For d = 4 the text is 0.99995 with an exponent. The nearest float may lie on either side
      // of that tie, so four neighbours each way cover both the carry and the value that stays at
      // .9999.
      std::string nines = "0.";
      nines.append(static_cast<std::size_t>(digits - 1), '9');
      nines += "5e" + std::to_string(n);
      addNeighbours(values, fromText(nines.c_str()), 4);
    }
    // A comparison over an empty list would pass without testing anything.
    ASSERT_GT(values.size(), 1000u);
    expectQuickAsGeneral(values, f.w, f.d);
  }
}

// Blanks are dropped wherever they stand, so "1 2" is 12, and a field with no digits at all is 0.
// A number before # is the radix, and # alone means 16; the sign goes in front of the radix, so
// -8#17 is -(8 + 7) = -15.
TEST(ParseInteger, ReadsFieldForms) {
  struct Case {
    const char* text;
    std::int16_t want;
  } cases[] = {{"3", 3},         {" 3", 3},          {"  ", 0},    {"", 0},
               {"-12", -12},     {"+7", 7},          {"1 2", 12},  {"\t4", 4},
               {"16#FF", 255},   {"#ff", 255},       {"2#101", 5}, {"-8#17", -15},
               {"32767", 32767}, {"-32768", -32768}, {"36#z", 35}};
  for (const auto& c : cases) {
    IntResult r = parseInteger(c.text);
    EXPECT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.value, c.want) << c.text;
  }
}

// Radix 1 and 37 are refused, while 36 is accepted above. The row of twenty nines is too large
// even for 64 bits, so it catches a range check made after the sum has wrapped.
TEST(ParseInteger, FailsOnBadCharacterOrRange) {
  struct Case {
    const char* text;
    ErrorCode code;
  } cases[] = {{"a", ErrorCode::BadCharacter},
               {"2.0", ErrorCode::BadCharacter},
               {"-", ErrorCode::BadCharacter},
               {"1#1", ErrorCode::BadCharacter},
               {"37#1", ErrorCode::BadCharacter},
               {"2#2", ErrorCode::BadCharacter},
               {"#", ErrorCode::BadCharacter},
               {"32768", ErrorCode::IntegerOutOfRange},
               {"-32769", ErrorCode::IntegerOutOfRange},
               {"99999999999999999999", ErrorCode::IntegerOutOfRange}};
  for (const auto& c : cases) {
    IntResult r = parseInteger(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.code) << c.text;
  }
  // With false as the second argument, the empty field that reads as 0 above is a failure.
  EXPECT_FALSE(parseInteger("", false).ok);
}

// d places the decimal point only when the text has none: "25" with d = 4 is 25 / 10^4 = 0.0025,
// while "3." stays 3. The exponent may follow a bare sign, as in 1.5+3. A value too small for a
// float, such as 1e-50, becomes 0 and still counts as read.
TEST(ParseReal, ReadsFieldForms) {
  struct Case {
    const char* text;
    int d;
    float want;
  } cases[] = {{"1.5", 4, 1.5f},
               {"25", 4, 0.0025f},
               {"        25", 4, 0.0025f},
               {"", 4, 0.0f},
               {"1.5+3", 4, 1500.0f},
               {"1.5E3", 4, 1500.0f},
               {"1.5d-1", 4, 0.15f},
               {"-2.5e+2", 0, -250.0f},
               {"15", 0, 15.0f},
               {".5", 4, 0.5f},
               {"3.", 4, 3.0f},
               {"1 . 5", 4, 1.5f},
               {"0.0025", 4, 0.0025f},
               {"3E2", 0, 300.0f},
               {"1e-50", 0, 0.0f},
               {"-.1230E-03", 4, -0.000123f}};
  for (const auto& c : cases) {
    RealResult r = parseReal(c.text, c.d);
    EXPECT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.value, c.want) << c.text;
  }
}

// An exponent letter needs digits both before and after it. Unlike values that are too small,
// those beyond the float maximum of about 3.4e38 are errors, on the negative side too.
TEST(ParseReal, FailsOnBadCharacterOrRange) {
  struct Case {
    const char* text;
    ErrorCode code;
  } cases[] = {{"x", ErrorCode::BadCharacter},      {"1.5E", ErrorCode::BadCharacter},
               {"1..5", ErrorCode::BadCharacter},   {"E5", ErrorCode::BadCharacter},
               {"1.5Q", ErrorCode::BadCharacter},   {"1e39", ErrorCode::RealOutOfRange},
               {"-4e38", ErrorCode::RealOutOfRange}};
  for (const auto& c : cases) {
    RealResult r = parseReal(c.text, 0);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.code) << c.text;
  }
}

}  // namespace
}  // namespace rl::textio
