/*
 * Feeds text to readListDirected and checks which variables it assigns. Values are separated by
 * blanks, commas or line ends, and an item whose value is left out keeps what it held before the
 * call. Faults arrive as an IoError with a code. Each call takes its lines from a StringLines
 * source, which keeps its place between calls.
 */
#include "textio/list_directed.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rl::textio {
namespace {

struct Reals3 {
  // The -1 marks an element that the read left alone, since none of the inputs contains that
  // value.
  std::array<float, 3> v{-1.0f, -1.0f, -1.0f};
};

// A count and a star repeat a value, so 2*3.0 gives 3 twice, and 2* with nothing after it skips
// two items. A slash ends the read early. Blanks around a comma belong to that one separator, but
// a second comma, or one at the very start, leaves an item out.
TEST(ListDirected, ReadsThreeRealsInEveryAcceptedSpelling) {
  struct Case {
    const char* text;
    std::array<float, 3> want;
  } cases[] = {
      {"1.5 2 3E2", {1.5f, 2.0f, 300.0f}},
      {"1.5,2,3E2", {1.5f, 2.0f, 300.0f}},
      {"1.5\n\n2\n\n\n3E2", {1.5f, 2.0f, 300.0f}},
      {"1 , 2 ,3", {1.0f, 2.0f, 3.0f}},
      {"2*3.0 1", {3.0f, 3.0f, 1.0f}},
      {"1.5/", {1.5f, -1.0f, -1.0f}},
      {"1.5,,7", {1.5f, -1.0f, 7.0f}},
      {",2,,", {-1.0f, 2.0f, -1.0f}},
      {"2*,5", {-1.0f, -1.0f, 5.0f}},
      {"1 2 3 4 5", {1.0f, 2.0f, 3.0f}},
      {"\t1\t2\t3", {1.0f, 2.0f, 3.0f}},
      {"1.5+3 -2D1 .5", {1500.0f, -20.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    Reals3 r;
    StringLines src(c.text);
    readListDirected(src, {{InItem(r.v[0]), InItem(r.v[1]), InItem(r.v[2])}});
    EXPECT_EQ(r.v, c.want) << c.text;
  }
}

TEST(ListDirected, DropsTheRestOfTheLastLine) {
  std::int16_t a = 0, b = 0;
  StringLines src("1 9 9\n2");
  readListDirected(src, {{InItem(a)}});
  // The second call starts on a new line: the 9 9 left over from the first is gone, and b gets 2.
  readListDirected(src, {{InItem(b)}});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(ListDirected, NullInsideArraySectionKeepsOnlyThatElement) {
  std::array<float, 3> c{-1.0f, -1.0f, -1.0f};
  float after = -1.0f;
  StringLines src("1,,3 4");
  // A span counts as one item for each element, so the empty place skips only c[1] and the 4 goes
  // on to after.
  readListDirected(src, {{InItem(std::span<float>(c)), InItem(after)}});
  EXPECT_EQ(c, (std::array<float, 3>{1.0f, -1.0f, 3.0f}));
  EXPECT_EQ(after, 4.0f);
}

TEST(ListDirected, ReadsApostropheStringsIntoCharacterFields) {
  std::array<char, 6> name{};
  StringLines src("'it''s' 5");
  std::int16_t n = 0;
  readListDirected(src, {{InItem(std::span<char>(name)), InItem(n)}});
  // The doubled apostrophe becomes one, and the four characters are padded with blanks to the six
  // of the field.
  EXPECT_EQ(std::string(name.data(), name.size()), "it's  ");
  EXPECT_EQ(n, 5);
}

TEST(ListDirected, FailsOnValuesOfTheWrongForm) {
  struct Case {
    const char* text;
    bool integer;
    ErrorCode code;
  } cases[] = {
      {"2.0", true, ErrorCode::BadCharacter},
      {"two", true, ErrorCode::BadCharacter},
      {"1E2", true, ErrorCode::BadCharacter},
      {"abc", false, ErrorCode::BadCharacter},
      {"(1.0, 2.0)", false, ErrorCode::WrongForm},
      {"'x'", false, ErrorCode::WrongForm},
      {"0*5", true, ErrorCode::WrongForm},
      {"(1.0, 2.0", false, ErrorCode::WrongForm},
      {"", true, ErrorCode::EndOfFile},
      {"\n\n", false, ErrorCode::EndOfFile},
      {"70000", true, ErrorCode::IntegerOutOfRange},
  };
  // The last argument picks the kind of item, so the same reader is tried with an integer or a
  // real target.
  for (const auto& c : cases) {
    std::int16_t i = 0;
    float f = 0;
    StringLines src(c.text);
    try {
      if (c.integer)
        readListDirected(src, {{InItem(i)}});
      else
        readListDirected(src, {{InItem(f)}});
      // Reached only when the read did not throw.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.text;
    }
  }
}

TEST(ListDirected, CharacterItemNeedsApostrophes) {
  std::array<char, 3> t{};
  StringLines src("abc");
  EXPECT_THROW(readListDirected(src, {{InItem(std::span<char>(t))}}), IoError);
}

TEST(ListDirected, SurvivesArbitraryBytes) {
  // Every byte value in a few positions: the reader either assigns or throws.
  for (int b = 0; b < 256; ++b) {
    // The byte stands once after a digit, where it may extend the number or end it, and once
    // inside an open apostrophe string. Where char is signed, the bytes from 128 up arrive as
    // negative values. An exception other than IoError fails the test.
    std::string text = "1";
    text += static_cast<char>(b);
    text += "2*'";
    text += static_cast<char>(b);
    text += "(/";
    std::int16_t i = 0;
    float f = 0;
    std::array<char, 2> c{};
    StringLines src(text);
    try {
      readListDirected(src, {{InItem(i), InItem(f), InItem(std::span<char>(c))}});
    } catch (const IoError&) {
    }
  }
}

}  // namespace
}  // namespace rl::textio
