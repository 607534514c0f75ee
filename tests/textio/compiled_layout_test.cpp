// A layout compiled for a number of reals: the records' file form with a
// blank place per E field, and the layouts it refuses.
#include "textio/compiled_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace rl::textio {
namespace {

constexpr Layout kGain = R"L(5X,/,2X,"GAIN = ",E14.7)L";
// One pass takes four reals. The last group, 2(E11.4,2X), is the part repeated when more are
// given.
constexpr Layout kPole = "2X,2(E11.4,2X),8X,2(E11.4,2X)";
constexpr Layout kQuoted = R"L(2X,"SAYS ""HI""",1X,E11.4)L";
constexpr Layout kPrompt = R"L("VALUE ",E11.4,\)L";
constexpr Layout kCount = "I4,E11.4";
constexpr Layout kText = "A,E11.4";
constexpr Layout kNoField = "2X";
constexpr Layout kHeading = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr Layout kWide = "E200.4";
constexpr Layout kTooWide = "E256.4";

// Compiling works in constant expressions, and a refusal is an empty optional, so a layout can be
// checked while the program is built.
static_assert(CompiledLayout::compile(kPole, 4).has_value());
static_assert(!CompiledLayout::compile(kCount, 1).has_value());
constexpr CompiledLayout kGainForOne{kGain, 1};
static_assert(kGainForOne.records().size() == 2);

TEST(CompiledLayout, HoldsTheFileFormWithABlankPlacePerField) {
  const CompiledLayout gain{kGain, 1};
  EXPECT_EQ(gain.fileLines(), "     \r\n  GAIN =               \r\n");
  ASSERT_EQ(gain.fields().size(), 1u);
  // Offsets count from the start of fileLines, not of the record: 7 bytes for the first record
  // with its CR LF, 2 blanks and 7 characters of "GAIN = " make 16.
  EXPECT_EQ(gain.fields()[0].at, 16);
  EXPECT_EQ(gain.fields()[0].w, 14);
  EXPECT_EQ(gain.fields()[0].d, 7);
  ASSERT_EQ(gain.records().size(), 2u);
  // Blanks from a closing X are counted apart from the length, so a record of 5X alone has length
  // 0. The blank place of an E field does count: 2 + 7 + 14 = 23.
  EXPECT_EQ(gain.records()[0].length, 0);
  EXPECT_EQ(gain.records()[0].trailingBlanks, 5);
  EXPECT_EQ(gain.records()[1].begin, 7);
  EXPECT_EQ(gain.records()[1].length, 23);
  EXPECT_EQ(gain.records()[1].trailingBlanks, 0);

  const CompiledLayout pole{kPole, 4};
  const std::string blank(11, ' ');
  EXPECT_EQ(pole.fileLines(), "  " + blank + "  " + blank + "          " + blank + "  " + blank +
                                  "  \r\n");
  ASSERT_EQ(pole.records().size(), 1u);
  EXPECT_EQ(pole.records()[0].length, 60);
  EXPECT_EQ(pole.records()[0].trailingBlanks, 2);
  // Each place is 11 wide with 2 blanks after it, and 8X widens the middle gap: 2, 2 + 13 = 15, 15
  // + 13 + 8 = 36, 36 + 13 = 49.
  const int at[] = {2, 15, 36, 49};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pole.fields()[static_cast<std::size_t>(i)].at, at[i]);
}

TEST(CompiledLayout, WalksLiteralsRevertsAndKeepsTheLineOpen) {
  const CompiledLayout quoted{kQuoted, 1};
  EXPECT_EQ(quoted.fileLines(), "  SAYS \"HI\"            \r\n");
  // Eight reals on a layout of four: two more records of the last group.
  const CompiledLayout twice{kPole, 8};
  ASSERT_EQ(twice.records().size(), 3u);
  // The repeated group starts its record at once, without the 2X that opens the layout.
  EXPECT_EQ(twice.fields()[4].at, twice.records()[1].begin);
  EXPECT_EQ(twice.fields()[5].at - twice.records()[1].begin, 13);
  EXPECT_EQ(twice.fields()[6].at, twice.records()[2].begin);
  EXPECT_EQ(twice.records()[2].trailingBlanks, 2);
  const CompiledLayout prompt{kPrompt, 1};
  ASSERT_EQ(prompt.records().size(), 1u);
  EXPECT_TRUE(prompt.records()[0].keepOpen);
  const CompiledLayout heading{kHeading, 0};
  EXPECT_EQ(heading.fileLines(), "      RECTANGULAR FORM                     POLAR FORM\r\n");
  EXPECT_TRUE(heading.fields().empty());
}

TEST(CompiledLayout, RefusesWhatAStatementOfRealsCouldNotWrite) {
  // With kNoField, going back to the start would never use up an item. With kGain, the first real
  // already fills two records and each further one adds at least one, so kMaxRecords reals need
  // too many.
  struct Case {
    const char* what;
    const Layout* layout;
    int reals;
  } cases[] = {
      {"an integer field", &kCount, 1},
      {"a text field", &kText, 1},
      {"items and no field", &kNoField, 1},
      {"a negative count", &kPole, -1},
      {"more reals than places", &kPole, CompiledLayout::kMaxReals + 1},
      {"text beyond the limit", &kWide, 2},
      {"a field wider than its place", &kTooWide, 1},
      {"more records than the limit", &kGain, CompiledLayout::kMaxRecords},
  };
  for (const Case& c : cases) EXPECT_FALSE(CompiledLayout::compile(*c.layout, c.reals)) << c.what;
  // One E200.4 fits, so the refusal of two above comes from the total text and not from the width
  // of the field.
  EXPECT_TRUE(CompiledLayout::compile(kWide, 1));
  EXPECT_TRUE(CompiledLayout::compile(kCount, 0)) << "no item reaches the integer field";
}

}  // namespace
}  // namespace rl::textio
