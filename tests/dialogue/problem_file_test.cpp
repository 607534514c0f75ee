// The problem file: records of I4,101(E12.4) saved on unit 4 and loaded on
// unit 3, and the files a load refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue_rig.h"
#include "support/problem_setup.h"
#include "support/run_program.h"

namespace rl::dialogue {
namespace {

using testing::DialogueRig;
using testing::readFile;
using testing::set;
using testing::setProblem;
using testing::TempDir;
using testing::writeFile;

std::vector<float> coefficients(const Polynomial& p) {
  return std::vector<float>(p.c.begin(), p.c.begin() + p.order + 1);
}

// G(s) = 10 / (s (s + 2)) with unity feedback, as saved.
const std::string kExample =
    "   0   .1000E+02\r\n"
    "   2   .1000E+01   .2000E+01   .0000E+00\r\n"
    "   0   .1000E+01\r\n"
    "   0   .1000E+01\r\n";

// H is not passed here; the save test below expects it to be written as 1 / 1.
void setExample(RunState& st) {
  setProblem(st, {10}, {1, 2, 0});
}

// A record of the given order whose coefficients are all 1.
std::string record(int order) {
  // The order is right-aligned in four columns, as in "  60", so it may have at most four
  // characters; a longer one would wrap the unsigned width. Then come order + 1 fields of 12
  // characters, which makes record(60) 4 + 61 * 12 = 736 characters before its line end.
  std::string r = std::to_string(order);
  r.insert(0, 4 - r.size(), ' ');
  for (int i = 0; i <= order; ++i) r += "   .1000E+01";
  return r + "\r\n";
}

int save(DialogueRig& rig) {
  return rig.run([&] { rig.dialogue.saveProblem(); });
}
int load(DialogueRig& rig) {
  return rig.run([&] { rig.dialogue.loadProblem(); });
}

TEST(SaveProblem, WritesFourRecordsOfOrderAndCoefficients) {
  TempDir dir;
  const std::string path = dir.file("ex.dat");
  DialogueRig rig(path + "\n");
  setExample(rig.state());
  ASSERT_EQ(save(rig), -1);
  EXPECT_EQ(readFile(path), kExample);
  // The prompt shows one blank fewer; the name is typed on its line.
  EXPECT_EQ(rig.out.text, "   Name of Savefile?? (d:name.ext) ");
  // The name is kept in a field of fixed length, filled up with blanks. The expected value is
  // padded the same way, which requires a path no longer than the field.
  const auto& field = rig.state().problemFileName;
  EXPECT_EQ(std::string(field.data(), field.size()),
            path + std::string(field.size() - path.size(), ' '));
}

// The first pass replaces a file far longer than the 96 bytes of kExample, so a save that merely
// overwrote from the start would leave a tail. The second pass saves over the result of the first.
TEST(SaveProblem, SavingOverALongerFileLeavesOnlyTheNewRecords) {
  TempDir dir;
  const std::string path = dir.file("ex.dat");
  writeFile(path, std::string(5000, 'x') + "\r\nold tail\r\n");
  for (int pass = 0; pass < 2; ++pass) {
    DialogueRig rig(path + "\n");
    setExample(rig.state());
    ASSERT_EQ(save(rig), -1);
    EXPECT_EQ(readFile(path), kExample) << "pass " << pass;
  }
}

TEST(SaveProblem, RecordLengthFollowsTheOrder) {
  TempDir dir;
  const std::string path = dir.file("long.dat");
  DialogueRig rig(path + "\n");
  RunState& st = rig.state();
  setExample(st);
  st.problem.gDen.order = 100;
  for (int i = 0; i <= 100; ++i) st.problem.gDen.c[i] = -1.5f;
  ASSERT_EQ(save(rig), -1);
  const std::string bytes = readFile(path);
  // -1.5 in E12.4 is two blanks and -.1500E+01.
  std::string want = "   0   .1000E+02\r\n 100";
  for (int i = 0; i <= 100; ++i) want += "  -.1500E+01";
  want += "\r\n   0   .1000E+01\r\n   0   .1000E+01\r\n";
  EXPECT_EQ(bytes, want);
  // The first record takes 4 + 12 + 2 = 18 bytes, so offset 18 is where the second begins. Its
  // length is 4 + 12 * 101 = 1216 characters in a single line, with no wrapping for long
  // polynomials.
  EXPECT_EQ(want.find("\r\n", 18) - 18, 4u + 12u * 101u);
}

TEST(LoadProblem, ReadsTheFourPolynomials) {
  TempDir dir;
  const std::string path = dir.file("ex.dat");
  writeFile(path, kExample);
  DialogueRig rig(path + "\n");
  RunState& st = rig.state();
  // A value the file cannot supply: finding 9 again after the load shows that loading leaves the
  // entry counts alone.
  st.entryCounts[kRealPolesG] = 9;
  for (TypedRoots& t : st.problem.typedRoots) t.typed = true;  // an earlier typed problem
  ASSERT_EQ(load(rig), -1);
  EXPECT_EQ(rig.out.text, "    Input File Name?? (d:name.ext) ");
  EXPECT_EQ(coefficients(st.problem.gNum), (std::vector<float>{10}));
  EXPECT_EQ(coefficients(st.problem.gDen), (std::vector<float>{1, 2, 0}));
  EXPECT_EQ(coefficients(st.problem.hNum), (std::vector<float>{1}));
  EXPECT_EQ(coefficients(st.problem.hDen), (std::vector<float>{1}));
  EXPECT_EQ(st.entryCounts[kRealPolesG], 9);
  // The sketching rules take a loaded problem from its coefficients.
  for (const TypedRoots& t : st.problem.typedRoots) EXPECT_FALSE(t.typed);
}

// E12.4 keeps four significant digits, so 0.123456 is written as .1235E+00 and -7.77777e-5 as
// -.7778E-04. The other coefficients need no more than four digits and come back exactly.
TEST(LoadProblem, SavedProblemLoadsBackRoundedToFourDigits) {
  TempDir dir;
  const std::string path = dir.file("trip.dat");
  DialogueRig saver(path + "\n");
  RunState& a = saver.state();
  set(a.problem.gNum, {5, 0, 5, 50});
  set(a.problem.gDen, {1, 6, 10, 8, 0});
  set(a.problem.hNum, {2.5f});
  set(a.problem.hDen, {1, 0.123456f, -7.77777e-5f});
  ASSERT_EQ(save(saver), -1);

  DialogueRig loader(path + "\n");
  ASSERT_EQ(load(loader), -1);
  const RunState& b = loader.state();
  EXPECT_EQ(coefficients(b.problem.gNum), coefficients(a.problem.gNum));
  EXPECT_EQ(coefficients(b.problem.gDen), coefficients(a.problem.gDen));
  EXPECT_EQ(coefficients(b.problem.hNum), coefficients(a.problem.hNum));
  EXPECT_EQ(coefficients(b.problem.hDen), (std::vector<float>{1, 0.1235f, -7.778e-5f}));
}

// A field without a decimal point has its last four digits taken as decimals, so 25 is read as
// 0.0025. An exponent may drop its E, so 1.5+1 is 15, and a blank field is 0. Reading stops after
// the fourth record, whatever follows.
TEST(LoadProblem, AcceptsOtherLineEndsAndNumberForms) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<float> gNum, gDen;
  } cases[] = {
      {"LF line ends",
       "   0   .1000E+02\n   2   .1000E+01   .2000E+01   .0000E+00\n"
       "   0   .1000E+01\n   0   .1000E+01\n",
       {10},
       {1, 2, 0}},
      {"four implied decimals, exponent forms, a blank field",
       "   1          25      -3.5E1\n"
       "   2         1.0       1.5+1            \n"
       "   0           1\n"
       "   0      10000.\n",
       {0.0025f, -35},
       {1, 15, 0}},
      {"a longer old tail is not read",
       kExample + "garbage that is not a record\r\n",
       {10},
       {1, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("in.dat");
    writeFile(path, c.bytes);
    DialogueRig rig(path + "\n");
    ASSERT_EQ(load(rig), -1) << rig.err.text;
    EXPECT_EQ(coefficients(rig.state().problem.gNum), c.gNum);
    EXPECT_EQ(coefficients(rig.state().problem.gDen), c.gDen);
  }
}

// A load that ends the run: exit status 1, the error frame on standard
// error, the problem untouched, nothing written, and a listing file that was
// open closed with what it held.
TEST(LoadProblem, RefusedFilesEndTheRunThroughTheErrorStop) {
  // The sum cases keep each order within 100 and exceed the limit just in the pair: 60 + 41 for
  // the numerators in records 1 and 3, 100 + 1 for the denominators in records 2 and 4. The early
  // end cuts kExample at byte 58, after the last coefficient of record 2, so two good records
  // precede the failure.
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;  // in the frame's message
  } cases[] = {
      {"order above 100", "   0   .1000E+02\r\n 101   .1000E+01\r\n", "record 2"},
      {"negative order", "  -1   .1000E+02\r\n", "record 1"},
      {"numerator sum above 100", record(60) + record(0) + record(41) + record(0),
       "records 1 and 3"},
      {"denominator sum above 100", record(0) + record(100) + record(0) + record(1),
       "records 2 and 4"},
      {"file ends early", kExample.substr(0, 58), "end of file"},
      {"letter in a field", "   0   .1000X+02\r\n", "READ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("bad.dat");
    const std::string listing = dir.file("listing.txt");
    writeFile(path, c.bytes);
    DialogueRig rig(path + "\n");
    RunState& st = rig.state();
    setExample(st);
    // Makes the state differ from the files, whose first record often holds a valid 10. A load
    // that stored records as it read them would replace this 7 before finding the fault, so a load
    // must check the whole file before changing the problem.
    st.problem.gNum.c[0] = 7;
    EXPECT_EQ(rig.run([&] {
      // Unit 2 is left open with one line written, so that the error stop has something to close.
      rig.io.openUnit(2, listing, "UNKNOWN");
      rig.io.writeFormatted(2, "A", {"held"});
      rig.dialogue.loadProblem();
    }),
              1);
    EXPECT_NE(rig.err.text.find("\r\nrun-time error "), std::string::npos) << rig.err.text;
    EXPECT_NE(rig.err.text.find(path), std::string::npos) << rig.err.text;
    EXPECT_NE(rig.err.text.find(c.says), std::string::npos) << rig.err.text;
    // The listing is read back after the run has ended; its line must have reached the disk
    // complete with its line end.
    EXPECT_EQ(readFile(listing), "held\r\n");
    EXPECT_EQ(rig.out.text, "    Input File Name?? (d:name.ext) ");
    EXPECT_EQ(rig.printer.text, "");
    EXPECT_EQ(st.problem.gNum.c[0], 7.0f);
    EXPECT_EQ(st.problem.gDen.order, 2);
    EXPECT_EQ(readFile(path), c.bytes);
  }
}

// The failure is reported against the OPEN statement, before a read is attempted.
TEST(LoadProblem, AMissingFileEndsTheRun) {
  TempDir dir;
  DialogueRig rig(dir.file("none.dat") + "\n");
  EXPECT_EQ(load(rig), 1);
  EXPECT_NE(rig.err.text.find("OPEN("), std::string::npos) << rig.err.text;
}

}  // namespace
}  // namespace rl::dialogue
