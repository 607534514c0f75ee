/*
 * Checks that records kept in a RecordText and written later give the same output as statements
 * written at once, and that a CompiledLayout builds the same records as walking its Layout. The
 * first check runs each case twice through a fresh TextIO, directly and by way of a block, and
 * compares everything the runs leave behind. The second adds the same values to two blocks and
 * compares them record by record. In both, a fault in the middle must leave the good records
 * before it in place.
 */
#include "textio/record_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/run_program.h"
#include "textio/textio.h"

namespace rl::textio {
namespace {

using rl::testing::ScriptedInput;
using rl::testing::StringOutput;
using rl::testing::TempDir;

constexpr Layout kGain = R"L(5X,/,2X,"GAIN = ",E14.7)L";
constexpr Layout kTrailingBlanks = R"L(2X,"END",3X)L";
// One pass takes four reals. When more are left, a new record starts at the last group and takes
// two at a time, so eight reals make three records.
constexpr Layout kPairs = "2X,2(E11.4,2X),8X,2(E11.4,2X)";
constexpr Layout kPrompt = R"L(A,\)L";
constexpr Layout kCount = "I4";
constexpr Layout kNewPage = R"L("1",A)L";
constexpr Layout kBlanksOnly = "2X";

const std::array<float, 8> kEight = {1.0f, -2.0f, 3.5f, 0.0f, 1.0e38f, -1.0e-3f, 7.0f, 8.0f};

// One statement as a caller writes it.
struct Statement {
  // Only the address is kept, so the layout must outlive the statement; the ones used here are
  // constants at namespace scope.
  const Layout* layout;
  std::vector<OutItem> items;
};

struct Case {
  const char* what;
  std::vector<Statement> statements;
};

const std::vector<Case> kCases = {
    {"a gain line after an empty record", {{&kGain, {1.5f}}}},
    {"blanks at the end of a record", {{&kTrailingBlanks, {}}, {&kGain, {-2.0f}}}},
    {"a layout reverted for more items", {{&kPairs, {std::span<const float>(kEight)}}}},
    {"a line kept open, then ended", {{&kPrompt, {"ASK "}}, {&kCount, {std::int16_t{7}}}}},
    {"carriage control for a new page", {{&kGain, {3.0f}}, {&kNewPage, {"PAGE"}}}},
    {"an item of the wrong type after good lines", {{&kGain, {1.0f}}, {&kCount, {2.0f}}}},
    {"an item for a layout without fields", {{&kPrompt, {"X"}}, {&kBlanksOnly, {1.0f}}}},
};

// What a run leaves behind.
struct Written {
  // Stays -1 when the run did not end through RunEnd.
  int status = -1;
  std::string out, err, printer, file;
};

// Opens the unit the statements go to (2 a disk file, 1 the printer, or
// the console), then runs `write` on it.
Written writeOn(Unit unit, const std::function<void(TextIO&, Unit)>& write) {
  TempDir dir;
  StringOutput out, err, printer, aux;
  ScriptedInput in;
  Written w;
  {
    // The inner block destroys io before any output is read back, so whatever it still writes or
    // closes at its end is included. The folder and the streams are declared outside because io
    // uses them until then.
    TextIO io({out, err, in, printer, aux, {}});
    try {
      if (unit == 2) io.openUnit(2, dir.file("list.txt"), "UNKNOWN");
      if (unit == 1) io.openUnit(1, "LPT1", "UNKNOWN");
      // Whichever of these calls throws RunEnd, the handler takes its exit status. A statement
      // that ends the run this way means stopRun is not reached.
      write(io, unit);
      io.stopRun();
    } catch (const RunEnd& end) {
      w.status = end.exitStatus;
    }
  }
  w.out = out.text;
  // The report names the file; each run has a folder of its own.
  w.err = err.text;
  if (const std::size_t at = w.err.find(dir.path()); at != std::string::npos)
    w.err.replace(at, dir.path().size(), "DIR");
  w.printer = printer.text;
  if (unit == 2) w.file = rl::testing::readFile(dir.file("list.txt"));
  return w;
}

// Each case runs on the disk file, the printer and the console, since each may treat the ends of
// records and trailing blanks in its own way.
TEST(RecordText, WrittenLaterTheRecordsGiveTheBytesOfTheStatementsWrittenAtOnce) {
  for (const Case& c : kCases)
    for (Unit unit : {Unit{2}, Unit{1}, kConsole}) {
      const Written direct = writeOn(unit, [&](TextIO& io, Unit u) {
        for (const Statement& s : c.statements) io.writeFormatted(u, *s.layout, s.items);
      });
      const Written kept = writeOn(unit, [&](TextIO& io, Unit u) {
        RecordText block;
        // add does not throw for a bad item: it stores the fault in the block. The run can end
        // over it only in writeRecords, and the records before the fault must be out by then, as
        // they are when written at once.
        for (const Statement& s : c.statements) block.add(*s.layout, s.items);
        io.writeRecords(u, block);
      });
      const std::string what = std::string(c.what) + ", unit " + std::to_string(unit);
      EXPECT_EQ(kept.status, direct.status) << what;
      EXPECT_EQ(kept.out, direct.out) << what;
      EXPECT_EQ(kept.err, direct.err) << what;
      EXPECT_EQ(kept.printer, direct.printer) << what;
      EXPECT_EQ(kept.file, direct.file) << what;
    }
}

TEST(RecordText, KeepsEachRecordWithItsTrailingBlanksAndTheFaultThatEndedIt) {
  RecordText block;
  block.add(kGain, {1.5f});
  block.add(kTrailingBlanks);
  block.add(kCount, {1.0f});
  block.add(kGain, {2.0f});  // after the fault: nothing
  // Two records come from kGain, which has a slash, and one from kTrailingBlanks. The mismatched
  // kCount statement and the one after it add none.
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[0].text, "");
  // Blanks that end a record are counted and not stored, so a record of 5X alone has empty text.
  EXPECT_EQ(block[0].trailingBlanks, 5);
  EXPECT_EQ(block[1].text, "  GAIN =   .1500000E+01");
  EXPECT_EQ(block[2].text, "  END");
  EXPECT_EQ(block[2].trailingBlanks, 3);
  ASSERT_TRUE(block.fault().has_value());
  EXPECT_EQ(block.fault()->code, ErrorCode::ItemMismatch);
  // clear drops the fault together with the records; otherwise the block would go on ignoring what
  // is added to it.
  block.clear();
  EXPECT_EQ(block.size(), 0u);
  EXPECT_FALSE(block.fault().has_value());
  block.add(kPrompt, {"Q"});
  ASSERT_EQ(block.size(), 1u);
  EXPECT_TRUE(block[0].keepOpen);
}

// The same records, record by record, as the block a caller compares with.
void expectSameRecords(const RecordText& got, const RecordText& want, const std::string& what) {
  EXPECT_EQ(got.asFileLines(), want.asFileLines()) << what;
  // The loop below indexes both blocks by the size of one, so different sizes have to stop the
  // helper here.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << what << ", record " << i;
    EXPECT_EQ(got[i].trailingBlanks, want[i].trailingBlanks) << what << ", record " << i;
    EXPECT_EQ(got[i].keepOpen, want[i].keepOpen) << what << ", record " << i;
  }
  // Only the presence of a fault is compared; a caller that cares about its code checks that
  // itself.
  EXPECT_EQ(got.fault().has_value(), want.fault().has_value()) << what;
}

std::vector<OutItem> eachReal(const std::vector<float>& values) {
  // Makes one item for each float, so the walk sees the same flat sequence of reals as the
  // compiled layout.
  return std::vector<OutItem>(values.begin(), values.end());
}

constexpr Layout kQuotedPair = R"L(2X,"A ""B""",2(1X,E12.4),3X)L";
constexpr Layout kNested = "2X,2(E11.4,2(1X,E9.2)),/,E14.7";
constexpr Layout kKeptOpen = R"L("K=",E10.3,\)L";
constexpr Layout kHeadingOnly = R"L(6X,"RECTANGULAR FORM",21X,"POLAR FORM")L";
constexpr Layout kEndsInSlash = "E11.4,/";
constexpr Layout kMarkFirst = R"L(\,"X=",E11.4)L";  // the mark counts only after the items

struct Form {
  const char* what;
  // Must be built from the same Layout that the pointer below names, since the test compares the
  // two.
  CompiledLayout compiled;
  const Layout* layout;
};
// The number beside each layout is how many reals its compiled form is made for. kNested takes 7:
// each of the two outer rounds has one E11.4 and two E9.2, which makes six, and the E14.7 after
// the slash is the last.
const Form kForms[] = {
    {"the gain line", {kGain, 1}, &kGain},
    {"a pole line", {kPairs, 4}, &kPairs},
    {"a pole line reverted twice", {kPairs, 8}, &kPairs},
    {"quotes, groups and trailing blanks", {kQuotedPair, 2}, &kQuotedPair},
    {"nested groups over two records", {kNested, 7}, &kNested},
    {"a line kept open", {kKeptOpen, 1}, &kKeptOpen},
    {"a heading", {kHeadingOnly, 0}, &kHeadingOnly},
    {"a layout that ends in a slash", {kEndsInSlash, 1}, &kEndsInSlash},
    {"blanks alone", {kBlanksOnly, 0}, &kBlanksOnly},
    {"a no-line-end mark before the items", {kMarkFirst, 1}, &kMarkFirst},
    {"a no-line-end mark and no items", {kMarkFirst, 0}, &kMarkFirst},
};

// A value of any bit pattern, or a pole-like one, or one of the edges.
float someValue(std::mt19937& random) {
  const auto bits = static_cast<std::uint32_t>(random());
  switch (bits % 4) {
    case 0:
      return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    case 1:
      // Scales a 32-bit integer to a value between about -21.5 and 21.5.
      return static_cast<float>(static_cast<std::int32_t>(random())) * 1.0e-8f;
    case 2: {
      const float edges[] = {0.0f, -0.0f, 1.0e38f, -1.0e-3f, 9.99995f, 0.99995f, 1.0e7f};
      return edges[(bits >> 8) % 7];
    }
    default:
      // Steps of about a thousandth from -1000 to 1000.
      return static_cast<float>(bits % 2000001) / 1000.0f - 1000.0f;
  }
}

TEST(RecordText, ACompiledLayoutGivesTheRecordsOfTheWalk) {
  std::mt19937 random(32);
  for (int round = 0; round < 400; ++round) {
    RecordText compiled;
    RecordText walked;
    std::string what = "round " + std::to_string(round) + ":";
    // Several statements, so later records start past earlier ones.
    for (int statement = 0; statement < 4; ++statement) {
      const Form& f = kForms[random() % std::size(kForms)];
      // The count comes from the compiled form itself, so it is always the number of reals that
      // form was made for. Other counts are left to the next test.
      std::vector<float> values(static_cast<std::size_t>(f.compiled.reals()));
      for (float& v : values) v = someValue(random);
      compiled.add(f.compiled, values);
      walked.add(*f.layout, eachReal(values));
      what += std::string(" ") + f.what + ";";
    }
    expectSameRecords(compiled, walked, what);
    // Both blocks are used again in the next round, so anything that clear leaves behind would
    // show up there.
    compiled.clear();
    walked.clear();
  }
}

TEST(RecordText, ACompiledLayoutGivenOtherItemsIsWalkedAndKeepsAFaultAsTheWalkDoes) {
  const CompiledLayout pole{kPairs, 4};
  const CompiledLayout heading{kHeadingOnly, 0};
  const std::vector<float> six = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
  RecordText compiled;
  RecordText walked;
  // The first four reals fill one record and the other two go into a second by reversion, as the
  // walk does it.
  compiled.add(pole, six);  // six reals on a form made for four
  walked.add(kPairs, eachReal(six));
  compiled.add(heading, {1.0f});  // a real for a layout without fields: the fault
  walked.add(kHeadingOnly, {1.0f});
  // The count is right for this form, so it is the stored fault alone that keeps the values out.
  compiled.add(pole, {1.0f, 2.0f, 3.0f, 4.0f});  // after the fault: nothing
  walked.add(kPairs, {1.0f, 2.0f, 3.0f, 4.0f});
  ASSERT_TRUE(compiled.fault().has_value());
  EXPECT_EQ(compiled.fault()->code, walked.fault()->code);
  expectSameRecords(compiled, walked, "six reals, then a fault");
}

}  // namespace
}  // namespace rl::textio
