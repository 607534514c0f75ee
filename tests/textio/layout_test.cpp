/*
 * Turns layout text into a flat list of fields and checks their kinds, their numbers and the links
 * between the two ends of a group. Layouts given as constants are parsed by the compiler, so
 * malformed text has to go through Layout::parse, which reports it at run time by returning no
 * layout.
 */
#include "textio/layout.h"

#include <gtest/gtest.h>

namespace rl::textio {
namespace {

// A bad constant would not compile; these are checked while compiling.
// A literal holding ")" needs a delimited raw string.
constexpr Layout kMenu =
    R"L(15X,"Choose graphics display mode",/,20X,"1=EGA (640x350, 16 color)")L";
constexpr Layout kRecord = "I4, 101(E12.4)";
static_assert(kMenu.size() == 5);
static_assert(kRecord.size() == 4 && kRecord.reversionPoint() == 1);

TEST(Layout, ParsesFieldsInOrder) {
  constexpr Layout l = R"(2X,"A ""q""",/,\,I2,E11.4,A,A20,BN,3(I4,2(E12.4)),/)";
  const FieldKind kinds[] = {
      FieldKind::Skip,      FieldKind::Literal,    FieldKind::Slash,      FieldKind::NoLineEnd,
      FieldKind::Integer,   FieldKind::Real,       FieldKind::Character,  FieldKind::Character,
      FieldKind::BlankNull, FieldKind::GroupOpen,  FieldKind::Integer,    FieldKind::GroupOpen,
      FieldKind::Real,      FieldKind::GroupClose, FieldKind::GroupClose, FieldKind::Slash};
  ASSERT_EQ(l.size(), 16);
  for (int i = 0; i < l.size(); ++i) EXPECT_EQ(l[i].kind, kinds[i]) << i;
  EXPECT_EQ(l[0].a, 2);
  // The literal is the text as it was written, so its doubled quotes are still doubled here.
  EXPECT_EQ(l.literalText(l[1]), R"(A ""q"")");
  EXPECT_EQ(l[4].a, 2);
  EXPECT_EQ(l[5].a, 11);
  EXPECT_EQ(l[5].b, 4);
  EXPECT_EQ(l[6].a, 0);
  EXPECT_EQ(l[7].a, 20);
  // A group's opening field holds the repeat count in a and the index of its closing field in b;
  // the close points back the same way. Reversion goes to the outer group at 9, not to the nested
  // one at 11.
  EXPECT_EQ(l[9].a, 3);
  EXPECT_EQ(l[9].b, 14);
  EXPECT_EQ(l[14].b, 9);
  EXPECT_EQ(l.reversionPoint(), 9);
}

TEST(Layout, ReversionPointIsStartWithoutGroup) {
  constexpr Layout l = "I2, E11.4";
  EXPECT_EQ(l.reversionPoint(), 0);
}

TEST(Layout, RepeatCountOnDataField) {
  constexpr Layout l = "3I4";
  ASSERT_EQ(l.size(), 1);
  EXPECT_EQ(l[0].repeat, 3);
}

TEST(Layout, SlashesNeedNoCommas) {
  // The fields are 2X, three slashes and the literal.
  constexpr Layout l = R"(2X,//,"x"/)";
  EXPECT_EQ(l.size(), 5);
}

TEST(Layout, RejectsMalformedText) {
  // The last row is balanced, so what it tests is the depth of nesting.
  const char* bad[] = {"I",   "E11", "E11.",   "I0",    "Q3", "\"open",
                       "(I2", "I2)", "I2,,I3", "I2 I3", "()", "0X",
                       "I2,", "B",   "2BN",    ",I2",   "A0", "((((((((((I2))))))))))"};
  for (const char* text : bad) EXPECT_FALSE(Layout::parse(text).layout) << text;
}

TEST(Layout, AcceptsEmptyLayoutAndLowerCase) {
  EXPECT_TRUE(Layout::parse("").layout);
  auto r = Layout::parse("2x,i2,e11.4,bn,a");
  ASSERT_TRUE(r.layout);
  EXPECT_EQ(r.layout->size(), 5);
}

}  // namespace
}  // namespace rl::textio
