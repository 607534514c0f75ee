#include "textio/edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rl::textio {
namespace {

std::string eField(int w, int d, float v) {
  std::string s(static_cast<std::size_t>(w), '?');
  formatReal(s.data(), w, d, v);
  return s;
}

std::string iField(int w, std::int16_t v) {
  std::string s(static_cast<std::size_t>(w), '?');
  formatInteger(s.data(), w, v);
  return s;
}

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
  EXPECT_EQ(eField(11, 4, std::numeric_limits<float>::infinity()), "***********");
  EXPECT_EQ(eField(11, 4, std::nanf("")), "***********");
}

TEST(FormatReal, UsesExactDigitsNotNearestShortForm) {
  // 0.1f is 0.100000001490116...; 2.675f is 2.67499995231628...
  EXPECT_EQ(eField(14, 7, 0.1f), "  .1000000E+00");
  EXPECT_EQ(eField(11, 3, 2.675f), "   .267E+01");
  // 1.0000005f is 1.00000047683716: the 8th digit 4 rounds down.
  EXPECT_EQ(eField(14, 7, 1.0000005f), "  .1000000E+01");
}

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
  EXPECT_FALSE(parseInteger("", false).ok);
}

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
