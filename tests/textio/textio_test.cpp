/*
 * Runs TextIO against in-memory streams, scripted console input and real files in a temporary
 * folder, and compares the exact bytes and error reports that come out. Most table tests build
 * fresh streams and a new TextIO for each case, so no open line or connected unit carries over;
 * the others share the one that the fixture's io() makes. A stop or a failure leaves TextIO as a
 * RunEnd exception, which runEndStatus turns into a number so the test can go on to look at the
 * text. Console text is checked in the output stream, while files are closed or the run ended
 * before they are read back.
 */
#include "textio/textio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/fakes.h"
#include "support/run_program.h"

namespace rl::textio {
namespace {

namespace fs = std::filesystem;
using rl::testing::ScriptedInput;
using rl::testing::StringOutput;

// Returns the exit status carried by RunEnd, or -1 when f comes back normally, a value apart from
// the 0 of a stop and the 1 of an error stop. Other exceptions pass through and fail the test.
template <class F>
int runEndStatus(F&& f) {
  try {
    f();
  } catch (const RunEnd& e) {
    return e.exitStatus;
  }
  return -1;
}

// Reads in binary so that a "\r\n" is compared as the two bytes on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces whatever the file held. The stream is closed when the function returns, so a unit
// opened next finds the whole text.
void spit(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Each test works in a fresh folder of its own, which is also the working
// folder while it runs: a test whose names are typed at a question uses
// short relative names, so nothing depends on where the build folder is.
class TextIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old folder has to be noted before the change, since TearDown has no other record of
    // where to return.
    previous = fs::current_path();
    fs::current_path(dir);
  }
  // Runs before the members are destroyed, so the process has already left the folder when temp
  // goes.
  void TearDown() override { fs::current_path(previous); }
  // Builds the TextIO at the first call, which lets a test fill words beforehand. Later calls give
  // the same object, so connected units and open lines last from one call to the next within a
  // test.
  TextIO& io() {
    if (!io_) io_ = std::make_unique<TextIO>(Devices{out, err, in, printer, aux, words});
    return *io_;
  }
  std::string file(const char* name) const { return (dir / name).string(); }

  StringOutput out, err, printer, aux;
  ScriptedInput in;
  std::vector<std::string> words;
  // Must stay above dir, whose initializer calls temp.path(): members are initialized in the order
  // they are declared.
  rl::testing::TempDir temp;
  fs::path dir = temp.path();
  fs::path previous;

 private:
  // Declared last and so destroyed first, while the streams it was built on still exist.
  std::unique_ptr<TextIO> io_;
};

// The closing backslash is the mark that holds a console line open for the next write; on a disk
// file it has no effect. Raw strings let the backslash and the quotes in these layouts stand
// unescaped.
constexpr Layout kPrompt = R"(A,\)";
constexpr Layout kText = "A";
// The delimiter L is needed because the text itself contains a parenthesis followed by a quote,
// which would end a plain raw string early.
constexpr Layout kMenu =
    R"L(15X,"Choose graphics display mode",/,20X,"1=EGA (640x350, 16 color)")L";
constexpr Layout kZeros = R"(5X,/,2X,"OPEN LOOP ZEROS OF GH")";
constexpr Layout kStars = R"(2X,/,/,2X,"****************",/)";
constexpr Layout kRealZeros = R"(2X,"THE ",I2," REAL ZEROS OF G")";
constexpr Layout kI4 = "I4";
// A count in 4 columns and then up to 101 numbers of 12 columns each, so a full record is 4 + 101
// * 12 = 1216 characters.
constexpr Layout kRecord = "I4,101(E12.4)";
// BN makes blanks in a number field count for nothing rather than as zeros, so a lone "3" typed
// into the two columns reads as 3 and not 30.
constexpr Layout kChoice = "BN,I2";
constexpr Layout kEmpty = "";
constexpr Layout kTrailing = R"(2X,"ab",5X)";

// On the console the first character of a line is carriage control and is not shown: 15X gives 14
// blanks. The line end is written before the next line, not after the current one, which is why
// the wanted texts mostly end without "\r\n".
TEST_F(TextIOTest, ConsoleLinesShowExactBytes) {
  struct Case {
    const char* name;
    std::function<void(TextIO&)> run;
    std::string want;
  } cases[] = {
      {"first line starts at the cursor", [](TextIO& t) { t.writeFormatted(kConsole, kMenu); },
       std::string(14, ' ') + "Choose graphics display mode\r\n" + std::string(19, ' ') +
           "1=EGA (640x350, 16 color)"},
      {"5X then slash shows an empty line",
       [](TextIO& t) {
         // The 5X record loses one blank to carriage control and its other four are trailing nX
         // blanks, which are not written, so only an empty line remains. The 2X of the next record
         // then shows one blank before OPEN.
         t.writeFormatted(kConsole, kText, {" a"});
         t.writeFormatted(kConsole, kZeros);
       },
       "a\r\n\r\n OPEN LOOP ZEROS OF GH"},
      {"control characters advance before the line",
       [](TextIO& t) {
         // Traced by control character: '0' advances two lines, '1' gives a line end and then
         // "\f\b \r", '+' gives only "\r" and so overprints, and 'x', which has no meaning of its
         // own, acts as a blank and is still swallowed.
         t.writeFormatted(kConsole, kText, {" a"});
         t.writeFormatted(kConsole, kText, {"0b"});
         t.writeFormatted(kConsole, kText, {"1c"});
         t.writeFormatted(kConsole, kText, {"+d"});
         t.writeFormatted(kConsole, kText, {"xe"});
       },
       "a\r\n\r\nb\r\n\f\b \rc\rd\r\ne"},
      {"zero control on the first line gives one line end",
       [](TextIO& t) { t.writeFormatted(kConsole, kText, {"0b"}); }, "\r\nb"},
      {"empty lines count as one blank",
       [](TextIO& t) {
         t.writeFormatted(kConsole, kText, {" a"});
         t.writeFormatted(kConsole, kEmpty);
         t.writeFormatted(kConsole, kEmpty);
       },
       "a\r\n\r\n"},
      {"trailing nX blanks are not written",
       [](TextIO& t) { t.writeFormatted(kConsole, kTrailing); }, " ab"},
      {"closing text after the last item is written",
       [](TextIO& t) { t.writeFormatted(kConsole, kRealZeros, {std::int16_t{3}}); },
       " THE  3 REAL ZEROS OF G"},
      {"items beyond the layout begin a new line",
       [](TextIO& t) {
         // I4 makes "   1", whose first blank is the control character, so "  1" is shown. The
         // second item starts the layout again on a new line.
         t.writeFormatted(kConsole, kI4, {std::int16_t{1}, std::int16_t{2}});
       },
       "  1\r\n  2"},
      {"no-line-end mark keeps the line for the next write",
       [](TextIO& t) {
         // The mark holds the line for one write only. " x" continues it and keeps its blank,
         // because a continuing write has no control character; " y" then starts a line as usual.
         t.writeFormatted(kConsole, kPrompt, {"  abc"});
         t.writeFormatted(kConsole, kText, {" x"});
         t.writeFormatted(kConsole, kText, {" y"});
       },
       " abc x\r\ny"},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    TextIO t(Devices{o, e, i, p, a, {}});
    c.run(t);
    EXPECT_EQ(o.text, c.want) << c.name;
  }
}

// A prompt's line at a terminal is ended by the typed answer; when input or
// output is redirected it stays open through the read, so whatever is
// written next continues it.
TEST_F(TextIOTest, ReadEndsThePromptLineOnlyWhenBothEndsAreTheTerminal) {
  // Says which of input and output is a terminal. The typed Enter moves the cursor only when both
  // are, so only then may TextIO count the prompt's line as ended.
  enum Ends { Both, InputOnly, OutputOnly, Neither };
  struct Case {
    const char* name;
    Ends terminal;
    std::function<void(TextIO&)> run;
    std::string want;
  };
  std::int16_t n = 0;
  auto promptAndAnswer = [&](TextIO& t) {
    t.writeFormatted(kConsole, kPrompt, {"     Enter 1, 2 or 3 ==> "});
    t.readFormatted(kConsole, kChoice, {n});
  };
  // The number of blanks before "Type" tells the two behaviours apart. On a new line the first of
  // the three is carriage control and two are shown; on a line still open all three are shown.
  auto nextLine = [&](TextIO& t) {
    promptAndAnswer(t);
    t.writeFormatted(kConsole, kText, {"   Type a number"});
  };
  // " Q" carries no mark, so the read itself writes the line end before it waits. " R" therefore
  // starts at once, without a second line end, at either kind of console.
  auto plainThenRead = [&](TextIO& t) {
    t.writeFormatted(kConsole, kText, {" Q"});
    t.readListDirected(kConsole, {n});
    t.writeFormatted(kConsole, kText, {" R"});
  };
  // The RunEnd thrown by the stop is caught here so that the case can go on to compare the console
  // text.
  auto stop = [&](TextIO& t) {
    promptAndAnswer(t);
    runEndStatus([&] { t.stopRun(); });
  };
  // The blank answer leaves the name to the question, whose answer is the
  // second line.
  auto askName = [&](TextIO& t) {
    // In both wanted texts the name question is followed by " next" with no line end between: one
    // blank of "  next" is taken as control even when redirected, so the answer to this question
    // ends its line in either case.
    t.writeFormatted(kConsole, kPrompt, {"  Output file name? "});
    t.readListDirected(kConsole, {n});
    t.openUnit(2, "", "UNKNOWN");
    t.writeFormatted(kConsole, kText, {"  next"});
  };
  const std::string prompt = "    Enter 1, 2 or 3 ==> ";
  const std::string ask = "File name missing or blank - please enter file name\r\nUNIT 2? ";
  const std::string stopLine = "Stop - Program terminated.\r\n";
  const std::vector<Case> cases = {
      {"terminal: the next line starts after the answer", Both, nextLine,
       prompt + "  Type a number"},
      {"input redirected: the next line continues the prompt's", OutputOnly, nextLine,
       prompt + "   Type a number"},
      {"output redirected: the same", InputOnly, nextLine, prompt + "   Type a number"},
      {"both redirected: the same", Neither, nextLine, prompt + "   Type a number"},
      {"terminal: a plain line is ended before the read", Both, plainThenRead, "Q\r\nR"},
      {"redirected: the same", Neither, plainThenRead, "Q\r\nR"},
      {"terminal: the stop follows the answer", Both, stop, prompt + stopLine},
      {"redirected: the stop ends the prompt's line first", Neither, stop,
       prompt + "\r\n" + stopLine},
      {"terminal: the name question follows the answer", Both, askName,
       " Output file name? " + ask + " next"},
      {"redirected: the name question ends the prompt's line first", Neither, askName,
       " Output file name? \r\n" + ask + " next"},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    // The first answer serves the read that each case makes. The second is taken only by the case
    // that asks for a name and stays unread in the others.
    i.add("2");
    i.add("asked.lis");  // the name when one is asked for
    i.terminal = c.terminal == Both || c.terminal == InputOnly;
    o.terminal = c.terminal == Both || c.terminal == OutputOnly;
    TextIO t(Devices{o, e, i, p, a, {}});
    c.run(t);
    EXPECT_EQ(o.text, c.want) << c.name;
  }
}

// Standard output of a run cut short holds what the dialogue had shown: the
// prompt whose answer failed, or the answered prompt before a failed open,
// with no line end after it, whether or not the read left its line open.
TEST_F(TextIOTest, ErrorStopLeavesAPromptLineAsItStands) {
  // Four runs: at a terminal or redirected, and failing in the open or in the read. The console
  // text has to be the same "prompt " in all of them.
  for (bool terminal : {true, false}) {
    for (bool answered : {true, false}) {
      StringOutput o, e, p, a;
      ScriptedInput i;
      // With an answer the read succeeds and OLD fails on the missing file; without one the read
      // meets the end of input. The check on e.text below makes sure that the intended statement
      // failed.
      if (answered) i.add(file("missing.dat"));
      i.terminal = o.terminal = terminal;
      TextIO t(Devices{o, e, i, p, a, {}});
      // The read pads the name with blanks to 60 characters and the whole array goes to openUnit,
      // which disregards trailing blanks.
      std::array<char, 60> name{};
      t.writeFormatted(kConsole, kPrompt, {" prompt "});
      EXPECT_EQ(runEndStatus([&] {
                  t.readFormatted(kConsole, kText, {std::span<char>(name)});
                  t.openUnit(3, std::string_view(name.data(), name.size()), "OLD");
                }),
                1);
      EXPECT_EQ(o.text, "prompt ") << terminal << answered;
      EXPECT_NE(e.text.find(answered ? "OPEN(" : "READ(CON)"), std::string::npos) << e.text;
    }
  }
}

// No answer was read, so the prompt's line is still open and the stop has to end it before its
// message. The message belongs to standard output, and standard error stays empty.
TEST_F(TextIOTest, StopEndsLineWritesMessageAndExitsZero) {
  io().writeFormatted(kConsole, kPrompt, {" prompt "});
  EXPECT_EQ(runEndStatus([&] { io().stopRun(); }), 0);
  EXPECT_EQ(out.text, "prompt \r\nStop - Program terminated.\r\n");
  EXPECT_EQ(err.text, "");
}

// Just two columns are looked at: "  3" gives 0 because its digit is in the third, "123" gives 12,
// and the letters of " 7xyz" do no harm. In "1,5" the comma ends the field early, leaving 1. An
// empty line reads as 0.
TEST_F(TextIOTest, ReadsBnI2FromTheFirstColumns) {
  struct Case {
    const char* line;
    std::int16_t want;
  } cases[] = {{"3", 3}, {"  3", 0}, {"123", 12}, {"1,5", 1}, {"", 0}, {" 7xyz", 7}};
  for (const auto& c : cases) {
    in.add(c.line);
    // Starts at -1, which no case wants, so a read that stored nothing would show.
    std::int16_t v = -1;
    io().readFormatted(kConsole, kChoice, {v});
    EXPECT_EQ(v, c.want) << c.line;
  }
}

// Each read uses up one queued line, whatever part of it the layout takes. A plain A is as wide as
// its item, so "yes" read into one character leaves 'y' and a short line is filled up with blanks.
TEST_F(TextIOTest, ReadsCharacterFieldsPaddedWithBlanks) {
  constexpr Layout kA3 = "A3";
  constexpr Layout kA6 = "A6";
  std::array<char, 20> name{};
  std::array<char, 1> yes{};
  std::array<char, 4> four{};
  in.add("listing.txt");
  in.add("yes");
  in.add("");
  in.add("abcdefgh");
  in.add("abcdef");
  io().readFormatted(kConsole, kText, {std::span<char>(name)});
  io().readFormatted(kConsole, kText, {std::span<char>(yes)});
  EXPECT_EQ(std::string(name.data(), 20), "listing.txt         ");
  EXPECT_EQ(yes[0], 'y');
  io().readFormatted(kConsole, kText, {std::span<char>(four)});
  EXPECT_EQ(std::string(four.data(), 4), "    ");
  // A field narrower than its item is stored from the left and padded: A3 takes "abc" and the
  // fourth character becomes a blank.
  io().readFormatted(kConsole, kA3, {std::span<char>(four)});
  EXPECT_EQ(std::string(four.data(), 4), "abc ");
  // A field wider than its item keeps the rightmost characters, so A6 over "abcdef" leaves "cdef"
  // in four.
  io().readFormatted(kConsole, kA6, {std::span<char>(four)});
  EXPECT_EQ(std::string(four.data(), 4), "cdef");
}

// The report is a line end, the error number with the statement and the unit's name, then the
// reason on a line of its own. The leading "\r\n" is there even when nothing has been written
// before it.
TEST_F(TextIOTest, ErrorStopWritesFrameAndExitsOne) {
  struct Case {
    const char* name;
    std::function<void(TextIO&, ScriptedInput&)> run;
    std::string wantErr;
  } cases[] = {
      {"letter in BN,I2",
       [](TextIO& t, ScriptedInput& i) {
         i.add("a");
         std::int16_t v;
         t.readFormatted(kConsole, kChoice, {v});
       },
       "\r\nrun-time error 1: READ(CON)\r\n- character not allowed in a number\r\n"},
      {"end of console input",
       [](TextIO& t, ScriptedInput&) {
         float v;
         t.readListDirected(kConsole, {v});
       },
       "\r\nrun-time error 5: READ(CON)\r\n- end of file\r\n"},
      {"integer out of range",
       [](TextIO& t, ScriptedInput& i) {
         // The largest 16-bit integer is 32767, so the digits are all valid and only the range
         // check can refuse them.
         i.add("40000");
         std::int16_t v;
         t.readListDirected(kConsole, {v});
       },
       "\r\nrun-time error 2: READ(CON)\r\n- integer out of range\r\n"},
      {"typed line longer than 132",
       [](TextIO& t, ScriptedInput& i) {
         // One character over the limit of 132. The digits would not fit an integer either, so
         // error 10 also shows that the length is judged before the value.
         i.add(std::string(133, '1'));
         std::int16_t v;
         t.readListDirected(kConsole, {v});
       },
       "\r\nrun-time error 10: READ(CON)\r\n- input line too long\r\n"},
      {"real item in an I field",
       [](TextIO& t, ScriptedInput&) { t.writeFormatted(kConsole, kI4, {1.0f}); },
       "\r\nrun-time error 12: WRITE(CON)\r\n- item does not match its field\r\n"},
      {"literal in a read",
       [](TextIO& t, ScriptedInput& i) {
         // The item list is empty, so the failure comes from the quoted text in the layout and not
         // from an item that does not match.
         i.add("x");
         t.readFormatted(kConsole, kRealZeros, {});
       },
       "\r\nrun-time error 13: READ(CON)\r\n- text field in a read\r\n"},
      {"rewind of a device unit",
       [](TextIO& t, ScriptedInput&) {
         // The extension does not keep "prn.txt" from naming the printer, and the report repeats
         // the name as it was given.
         t.openUnit(2, "prn.txt", "UNKNOWN");
         t.rewindUnit(2);
       },
       "\r\nrun-time error 9: REWIND(prn.txt)\r\n- a device cannot be rewound\r\n"},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    TextIO t(Devices{o, e, i, p, a, {}});
    EXPECT_EQ(runEndStatus([&] { c.run(t, i); }), 1) << c.name;
    EXPECT_EQ(e.text, c.wantErr) << c.name;
  }
}

// The open lies outside runEndStatus and must succeed; the refusal shows at the first write. The
// device's own message is carried after the reason.
TEST_F(TextIOTest, PrinterFailureBecomesErrorStop) {
  printer.failAfter(0);
  io().openUnit(1, "LPT1");
  EXPECT_EQ(runEndStatus([&] { io().writeFormatted(1, kText, {" x"}); }), 1);
  EXPECT_EQ(err.text,
            "\r\nrun-time error 22: WRITE(LPT1)\r\n- printer refuses output: device refuses "
            "output\r\n");
}

// Device names are matched without regard to case and with or without an extension, and several
// names lead to the same stream.
TEST_F(TextIOTest, DeviceNamesReachTheirStreams) {
  struct Case {
    const char* name;
    StringOutput* stream;
  } cases[] = {{"CON", &out},      {"user", &out},        {"ERR", &err},
               {"LPT1", &printer}, {"prn.txt", &printer}, {"Line", &aux}};
  // Numbers from 10 up keep clear of 0, 5 and 6, which mean the console until they are connected.
  Unit u = 10;
  for (const auto& c : cases) {
    // Two cases may share a stream and its text is never cleared, so each case compares against
    // what was there before. The "\r\n" after "hi" comes from closing the unit.
    std::string before = (*c.stream).text;
    io().openUnit(u, c.name);
    io().writeFormatted(u, kText, {" hi"});
    io().closeUnit(u);
    EXPECT_EQ((*c.stream).text, before + "hi\r\n") << c.name;
    ++u;
  }
  // Nothing may appear on disk under a device's name, "prn.txt" included.
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_FALSE(fs::exists("prn.txt"));
}

// Opening a unit again under the name it already has changes nothing, so "b" continues the line
// after "a". Had the unit been connected anew, the "b" would have been swallowed as carriage
// control. "PRN" reaches the same stream by another name, and the close that comes first ends the
// line.
TEST_F(TextIOTest, ReopeningWithSameNameLeavesLineOpen) {
  io().openUnit(1, "LPT1");
  io().writeFormatted(1, kPrompt, {" a"});
  io().openUnit(1, "LPT1");
  io().writeFormatted(1, kText, {"b"});
  io().openUnit(1, "PRN");  // a different name: closed, then connected anew
  io().writeFormatted(1, kText, {" c"});
  EXPECT_EQ(printer.text, "ab\r\nc");
}

// A disk file has no carriage control: the first character is kept, blanks from nX are written
// out, and each record is followed by its own "\r\n". A slash at the end of a layout, as in
// kStars, adds an empty record.
TEST_F(TextIOTest, DiskLinesKeepEveryCharacter) {
  struct Case {
    const char* name;
    std::function<void(TextIO&)> run;
    std::string want;
  };
  std::vector<Case> cases = {
      {"5X slash", [](TextIO& t) { t.writeFormatted(2, kZeros); },
       "     \r\n  OPEN LOOP ZEROS OF GH\r\n"},
      {"stars", [](TextIO& t) { t.writeFormatted(2, kStars); },
       "  \r\n\r\n  ****************\r\n\r\n"},
      {"mark has no effect",
       [](TextIO& t) {
         t.writeFormatted(2, kPrompt, {" a"});
         t.writeFormatted(2, kText, {" b"});
       },
       " a\r\n b\r\n"},
      {"record",
       [](TextIO& t) {
         // Output stops when the items run out, so three numbers use three of the 101 fields. Each
         // is 12 wide with no zero before the point, as in "  -.2500E+01".
         std::array<float, 3> c{1.0f, -2.5f, 0.0f};
         t.writeFormatted(2, kRecord, {std::int16_t{2}, std::span<const float>(c)});
       },
       "   2   .1000E+01  -.2500E+01   .0000E+00\r\n"},
  };
  std::string ones(12 * 101, ' ');
  for (int k = 0; k < 101; ++k) ones.replace(static_cast<std::size_t>(12 * k), 12, "   .1000E+01");
  // Static so that the lambda below can use it without a capture.
  static const std::array<float, 102> kOnes = [] {
    std::array<float, 102> a{};
    a.fill(1.0f);
    return a;
  }();
  // When the items outlast the layout, it resumes at its last parenthesized group and not at its
  // start. The 102nd number therefore begins a new record in column 1 through E12.4, without going
  // through I4 again.
  cases.push_back(
      {"102nd coefficient reverts to the last group",
       [](TextIO& t) {
         t.writeFormatted(2, kRecord, {std::int16_t{101}, std::span<const float>(kOnes)});
       },
       " 101" + ones + "\r\n   .1000E+01\r\n"});
  for (const auto& c : cases) {
    std::string path = file("out.lis");
    // Removes the last case's file so that each case starts from none.
    fs::remove(path);
    StringOutput o, e, p, a;
    ScriptedInput i;
    TextIO t(Devices{o, e, i, p, a, {}});
    t.openUnit(2, path, "UNKNOWN");
    c.run(t);
    // Written text may wait in a buffer until the close, so the file is read back only after it.
    t.closeUnit(2, "KEEP");
    EXPECT_EQ(slurp(path), c.want) << c.name;
  }
}

// A read begun with beginRead stays on one record until end(), so the count taken first can set
// how many numbers the next take asks for: order 3 means 4 numbers. The second record has order 0
// and one number, and its bare "\n" is accepted like "\r\n".
TEST_F(TextIOTest, ContinuedReadTakesCountFromTheSameRecord) {
  std::string path = file("g.prb");
  spit(path, "   3   .1000E+01   .2000E+01   .3000E+01   .4000E+01\r\n   0   .5000E+01\n");
  io().openUnit(3, path, "OLD");
  io().rewindUnit(3);
  std::array<float, 101> c{};
  std::int16_t order = -1;
  auto rd = io().beginRead(3, kRecord);
  rd.take({order});
  rd.take({std::span(c.data(), static_cast<std::size_t>(order + 1))});
  rd.end();
  EXPECT_EQ(order, 3);
  EXPECT_EQ((std::array<float, 4>{c[0], c[1], c[2], c[3]}),
            (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
  rd = io().beginRead(3, kRecord);
  rd.take({order});
  rd.take({std::span(c.data(), static_cast<std::size_t>(order + 1))});
  rd.end();
  EXPECT_EQ(order, 0);
  EXPECT_EQ(c[0], 5.0f);
  io().closeUnit(3, "KEEP");
  // Each read asks for the order alone and drops the rest of its record. The file has two records,
  // so the third read is the one that meets the end.
  EXPECT_EQ(runEndStatus([&] {
              io().openUnit(3, path, "OLD");
              io().readFormatted(3, kRecord, {order});
              io().readFormatted(3, kRecord, {order});
              io().readFormatted(3, kRecord, {order});
            }),
            1);
  EXPECT_EQ(err.text, "\r\nrun-time error 5: READ(" + path + ")\r\n- end of file\r\n");
}

// The new text is shorter than the old. Writing from the start of the file would leave the old
// listing's tail behind "new", so closing has to cut the file at the last record written.
TEST_F(TextIOTest, ClosingAWrittenFileCutsTheOldTail) {
  std::string path = file("old.lis");
  spit(path, "a much longer old listing\r\nsecond line\r\n");
  io().openUnit(2, path, "UNKNOWN");
  io().rewindUnit(2);
  io().writeFormatted(2, kText, {"new"});
  io().closeUnit(2, "KEEP");
  EXPECT_EQ(slurp(path), "new\r\n");
  // Opening and reading alone leave the file as it was.
  spit(path, "12\r\n34\r\n");
  // Only writing leads to the cut: this unit stands after the first line when it is closed, and
  // the second line must survive.
  std::int16_t v = 0;
  io().openUnit(3, path, "OLD");
  io().readListDirected(3, {v});
  io().closeUnit(3);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(slurp(path), "12\r\n34\r\n");
}

TEST_F(TextIOTest, OpenStatusesFollowTheirRules) {
  std::string path = file("x.dat");
  EXPECT_EQ(runEndStatus([&] { io().openUnit(3, path, "OLD"); }), 1);
  EXPECT_EQ(err.text,
            "\r\nrun-time error 6: OPEN(" + path + ")\r\n- file not found: " + path + "\r\n");
  // A failed OLD must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(path));

  // A second TextIO takes over because the first one's run has ended with the error stop.
  StringOutput o, e, p, a;
  ScriptedInput i;
  TextIO t(Devices{o, e, i, p, a, {}});
  t.openUnit(4, path, "NEW");
  t.closeUnit(4, "KEEP");
  EXPECT_TRUE(fs::exists(path));
  // The status is matched without regard to case. The file deleted at the close is the one without
  // the blanks, which the check after it confirms.
  t.openUnit(4, path + "   ", "unknown");  // trailing blanks do not count
  t.closeUnit(4, "DELETE");
  EXPECT_FALSE(fs::exists(path));
  // An empty file exists as much as a full one, so NEW must refuse it.
  spit(path, "");
  EXPECT_EQ(runEndStatus([&] { t.openUnit(4, path, "NEW"); }), 1);
  EXPECT_NE(e.text.find("- file already exists: " + path), std::string::npos);
}

// A scratch unit needs no name: with no input queued, asking for one would have ended the run. The
// report calls it SCRATCH in place of a name.
TEST_F(TextIOTest, ScratchFileReadsBackAndCannotBeKept) {
  std::int16_t v = 0;
  io().openUnit(7, "", "SCRATCH");
  io().writeFormatted(7, kI4, {std::int16_t{42}});
  io().rewindUnit(7);
  io().readFormatted(7, kI4, {v});
  EXPECT_EQ(v, 42);
  EXPECT_EQ(runEndStatus([&] { io().closeUnit(7, "KEEP"); }), 1);
  EXPECT_NE(err.text.find("CLOSE(SCRATCH)\r\n- a scratch file cannot be kept"), std::string::npos);
}

TEST_F(TextIOTest, AllowsTwentyUnitsBesidesTheConsole) {
  // Units 10 to 29 are the twenty allowed, so unit 30 is the first refused. They can all be on the
  // printer, since a device may serve many units.
  for (Unit u = 10; u < 30; ++u) io().openUnit(u, "LPT1");
  EXPECT_EQ(runEndStatus([&] { io().openUnit(30, "LPT1"); }), 1);
  EXPECT_NE(err.text.find("too many units"), std::string::npos);
}

TEST_F(TextIOTest, BlankNameTakesCommandLineWordsThenAsks) {
  // One word for two blank names: unit 3 uses it up, and unit 4 finds none left and asks on the
  // console.
  words = {file("first.dat")};
  // Both of these answers are blank, so the question is put again after each; with the long answer
  // that makes the three questions expected in the output.
  in.add("");
  in.add("   ");
  // A name and its trailing blanks as long as a console line: the file
  // named is the file opened.
  const std::string longAnswer = "typed-" + std::string(120, 'x') + ".dat";
  // 6 + 120 + 4 characters and two blanks come to 132, the longest line that may be typed. The
  // assertion keeps the test at that edge if the limit changes.
  ASSERT_EQ(longAnswer.size() + 2, kLongestTypedLine);
  in.add(longAnswer + "  ");
  io().writeFormatted(kConsole, kText, {" open"});
  io().openUnit(3, "  ", "UNKNOWN");
  io().openUnit(4, "", "UNKNOWN");
  EXPECT_TRUE(fs::exists(file("first.dat")));
  EXPECT_TRUE(fs::exists(longAnswer));
  // Exactly two files, so a shortened form of the long name has not been created beside the real
  // one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  std::string ask = "File name missing or blank - please enter file name\r\nUNIT 4? ";
  EXPECT_EQ(out.text, "open\r\n" + ask + ask + ask);
}

// A typed name longer than a console line is refused whole, as any console
// line that long is, rather than cut into the name of another file.
TEST_F(TextIOTest, BlankNameAnswerLongerThanAConsoleLineEndsTheRun) {
  in.add("typed-" + std::string(kLongestTypedLine, 'x') + ".dat");
  EXPECT_EQ(runEndStatus([&] { io().openUnit(4, "", "UNKNOWN"); }), 1);
  // The parentheses are empty because the report gives the name that openUnit received, which was
  // blank, and not the answer that was refused.
  EXPECT_NE(err.text.find("OPEN()"), std::string::npos) << err.text;
  EXPECT_TRUE(fs::is_empty(dir));
}

// The run's end says why in what(), so one that reaches a test or the
// last-resort report is not an unknown exception.
TEST_F(TextIOTest, RunEndSaysWhyTheRunEnded) {
  try {
    io().openUnit(3, "missing.dat", "OLD");
    FAIL() << "the open did not end the run";
  } catch (const std::exception& e) {
    // A search that may start only at position 0 is a test for a prefix. The rest of the text
    // holds the reason, of which only the statement and name are checked.
    EXPECT_EQ(std::string(e.what()).rfind("run ended with status 1: run-time error ", 0), 0)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("OPEN(missing.dat)"), std::string::npos) << e.what();
  }
  StringOutput o, e, p, a;
  ScriptedInput i;
  TextIO stopping(Devices{o, e, i, p, a, {}});
  try {
    stopping.stopRun();
    FAIL() << "the stop did not end the run";
  } catch (const std::exception& end) {
    EXPECT_STREQ(end.what(), "run ended with status 0: the program stopped");
  }
}

// A write to a unit that was never opened connects it as if its name had been blank, here with the
// command-line word. The stop then has to leave the record on disk without a close.
TEST_F(TextIOTest, UnconnectedUnitOpensOnTheSpot) {
  words = {file("spot.lis")};
  io().writeFormatted(8, kText, {"x"});
  EXPECT_EQ(runEndStatus([&] { io().stopRun(); }), 0);
  EXPECT_EQ(slurp(file("spot.lis")), "x\r\n");
}

// The numbers 6 and 0 share the console's line, hence "six\r\nzero". Once opened on a file, 6 no
// longer writes there, and the file keeps the first character of "file" where the console would
// have swallowed it.
TEST_F(TextIOTest, ConsoleNumbersReachTheConsoleUntilConnected) {
  io().writeFormatted(6, kText, {" six"});
  io().writeFormatted(0, kText, {" zero"});
  io().openUnit(6, file("six.lis"));
  io().writeFormatted(6, kText, {"file"});
  io().closeUnit(6);
  EXPECT_EQ(out.text, "six\r\nzero");
  EXPECT_EQ(slurp(file("six.lis")), "file\r\n");
}

// Neither unit is closed by the test. The error stop itself must bring the disk record out and end
// the printer's open line, or the output before a failure would be lost.
TEST_F(TextIOTest, ErrorStopWritesPendingBuffers) {
  std::string path = file("partial.lis");
  io().openUnit(2, path, "UNKNOWN");
  io().writeFormatted(2, kText, {"kept"});
  io().openUnit(1, "LPT1");
  io().writeFormatted(1, kText, {" printed"});
  std::int16_t v;
  EXPECT_EQ(runEndStatus([&] { io().readListDirected(kConsole, {v}); }), 1);
  EXPECT_EQ(slurp(path), "kept\r\n");
  EXPECT_EQ(printer.text, "printed\r\n");
}

// Lets a caller that rejects a record's contents end the run with the same kind of report as a
// failed read, under error 23 and with its own reason added.
TEST_F(TextIOTest, RefusedRecordStopsTheRunAsAReadOfItsFile) {
  std::string path = file("problem.dat");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the unit is opened.
  std::ofstream(path) << "   0   .1000E+02\r\n";
  io().openUnit(3, path, "OLD");
  EXPECT_EQ(runEndStatus([&] { io().refuseRecord(3, "order 101"); }), 1);
  EXPECT_EQ(err.text,
            "\r\nrun-time error 23: READ(" + path + ")\r\n- record cannot be used: order 101\r\n");
}

// A second unit on a file already connected would write over it with its
// own buffer and position, whatever name reaches the file.
TEST_F(TextIOTest, AFileOnOneUnitCannotBeConnectedToAnother) {
  std::string path = file("p.dat");
  spit(path, "   0   .1000E+02\r\n");
  fs::create_hard_link(path, file("hard.dat"));
  fs::create_symlink(path, file("soft.dat"));
  // The same file under its own name, a longer path, a hard link and a symbolic link. Comparing
  // names would catch only the first, so the check has to tell which file a name reaches.
  const std::string aliases[] = {path, dir.string() + "/./p.dat", file("hard.dat"),
                                 file("soft.dat")};
  for (const auto& alias : aliases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    TextIO t(Devices{o, e, i, p, a, {}});
    t.openUnit(2, path, "UNKNOWN");
    t.rewindUnit(2);
    EXPECT_EQ(runEndStatus([&] { t.openUnit(3, alias, "OLD"); }), 1) << alias;
    // The report names the alias that was asked for and the number of the unit that holds the
    // file.
    EXPECT_EQ(e.text,
              "\r\nrun-time error 24: OPEN(" + alias + ")\r\n- file already in use by unit 2\r\n");
    // The refused open and the error stop must leave the file as it was, because unit 2 had
    // written nothing.
    EXPECT_EQ(slurp(path), "   0   .1000E+02\r\n");
  }
  // The same unit opened on another name of its file lets the first go.
  io().openUnit(2, path, "UNKNOWN");
  io().openUnit(2, file("hard.dat"), "UNKNOWN");
  io().writeFormatted(2, kText, {"again"});
  io().closeUnit(2);
  EXPECT_EQ(slurp(path), "again\r\n");
}

// Both ends of one FIFO on two units would be the program waiting for
// itself; a device keeps no position, so it may serve any number of units.
TEST_F(TextIOTest, AFifoServesOneUnitAndADeviceMany) {
  std::string fifo = file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The FIFO is made by the test and connected to one unit; the second open must be refused at
  // once with error 24 and not left waiting.
  io().openUnit(2, fifo, "UNKNOWN");
  EXPECT_EQ(runEndStatus([&] { io().openUnit(3, fifo, "OLD"); }), 1);
  EXPECT_EQ(err.text,
            "\r\nrun-time error 24: OPEN(" + fifo + ")\r\n- file already in use by unit 2\r\n");
  if (access("/dev/null", R_OK) != 0) GTEST_SKIP() << "no /dev/null";
  StringOutput o, e, p, a;
  ScriptedInput i;
  TextIO t(Devices{o, e, i, p, a, {}});
  t.openUnit(2, "/dev/null", "OLD");
  t.openUnit(3, "/dev/null", "OLD");
  std::int16_t v = 0;
  // Reaching the end of file on unit 3 shows that its open succeeded although unit 2 holds the
  // same device.
  EXPECT_EQ(runEndStatus([&] { t.readFormatted(3, kI4, {v}); }), 1);
  EXPECT_EQ(e.text, "\r\nrun-time error 5: READ(/dev/null)\r\n- end of file\r\n");
}

// The first record is 4 + 101 * 12 = 1216 characters, just what kRecord can hold, and the second
// is one longer. The limit for a file's line comes from the layout and not from the 132 of a typed
// line.
TEST_F(TextIOTest, ARecordLongerThanItsLayoutFailsAsTooLong) {
  std::string path = file("long.dat");
  std::string record = " 100" + std::string(101 * 12, '0');
  std::int16_t order = -1;
  std::array<float, 101> c{};
  spit(path, record + "\r\n" + record + "0\r\n");
  io().openUnit(3, path, "OLD");
  io().readFormatted(3, kRecord, {order, std::span<float>(c)});
  EXPECT_EQ(order, 100);
  // Only the order is asked for, yet the read fails: the length is measured against the layout,
  // however few items are taken.
  EXPECT_EQ(runEndStatus([&] { io().readFormatted(3, kRecord, {order}); }), 1);
  EXPECT_EQ(err.text, "\r\nrun-time error 10: READ(" + path + ")\r\n- input line too long: " +
                          path + " (a line longer than 1216 characters)\r\n");
}

// The device accepts an open but refuses data for want of space. The write returns normally
// because its text is still held, and the failure appears at the close, which must report it and
// not drop it.
TEST_F(TextIOTest, FullDiskBecomesErrorStop) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  io().openUnit(2, "/dev/full", "OLD");
  io().writeFormatted(2, kText, {"x"});
  EXPECT_EQ(runEndStatus([&] { io().closeUnit(2); }), 1);
  EXPECT_NE(err.text.find("run-time error 18: CLOSE(/dev/full)\r\n- file cannot be written"),
            std::string::npos);
}

// Given a failure the caller excuses, attempt() should show the report's
// two lines on the console, write nothing to standard error, close nothing,
// and let the next statement run.
TEST_F(TextIOTest, AttemptShowsAnExcusedFailureOnTheConsoleAndGoesOn) {
  const Excuse always = [](const FailedStatement&) { return true; };
  auto letterAfterPrompt = [](TextIO& t, ScriptedInput& i) {
    i.add("ten");
    std::int16_t v;
    t.writeFormatted(kConsole, kPrompt, {" points? "});
    t.readListDirected(kConsole, {v});
  };
  struct Case {
    const char* name;
    std::function<void(TextIO&, ScriptedInput&)> run;
    std::string wantOut;
    // Cases that leave this out run with both ends as a terminal; the redirected one sets it to
    // false.
    bool terminal = true;
  } cases[] = {
      {"letter typed after a prompt", letterAfterPrompt,
       "points? run-time error 1: READ(CON)\r\n- character not allowed in a number\r\n"},
      // Redirected, the answer leaves the prompt's line open; the report
      // ends it first.
      {"letter after a prompt, redirected", letterAfterPrompt,
       "points? \r\nrun-time error 1: READ(CON)\r\n- character not allowed in a number\r\n", false},
      {"failure while a console line is open",
       [](TextIO& t, ScriptedInput&) {
         // The write that fails comes after a complete line whose end is still owed, so the report
         // has to supply that "\r\n" first.
         t.writeFormatted(kConsole, kText, {" open"});
         t.writeFormatted(kConsole, kI4, {1.0f});
       },
       "open\r\nrun-time error 12: WRITE(CON)\r\n- item does not match its field\r\n"},
      {"rewind of a device unit",
       [](TextIO& t, ScriptedInput&) {
         t.openUnit(2, "user.dat", "UNKNOWN");
         t.rewindUnit(2);
       },
       "run-time error 9: REWIND(user.dat)\r\n- a device cannot be rewound\r\n"},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    o.terminal = i.terminal = c.terminal;
    TextIO t(Devices{o, e, i, p, a, {}});
    // attempt() answers false when a failure was excused. The rest of the lambda after the failing
    // statement is not run.
    EXPECT_FALSE(t.attempt([&] { c.run(t, i); }, always)) << c.name;
    EXPECT_EQ(o.text, c.wantOut) << c.name;
    EXPECT_EQ(e.text, "") << c.name;
    // Clearing the text leaves just the next write to be seen. "next" comes without a line end
    // before it because the report has already ended its own last line.
    o.text.clear();
    t.writeFormatted(kConsole, kText, {" next"});
    EXPECT_EQ(o.text, "next") << c.name;
  }

  // The unit that failed its rewind is still connected to its device.
  io().attempt(
      [&] {
        io().openUnit(2, "prn.txt");
        io().rewindUnit(2);
      },
      always);
  // The blank before "kept" is swallowed as carriage control, as it is on a printer line, so the
  // unit still has its device and not a file opened on the spot.
  io().writeFormatted(2, kText, {" kept"});
  EXPECT_EQ(printer.text, "kept");
}

// A name's control characters would act on a terminal (here: set its title
// and clear it); the report shows them as escapes on standard error and on a
// console that is a terminal, and as they are on a console that is a file.
TEST(TextIOReport, ShowsTheControlCharactersOfANameAsEscapesWhereTheyWouldAct) {
  // The escape character is octal 033 and the bell 007, so each control character becomes a
  // backslash and three digits while the printable ones stay.
  const std::string name = "\x1b]2;PWNED\a\x1b[2J/x.dat";
  const std::string shown = "\\033]2;PWNED\\007\\033[2J/x.dat";
  // The name appears twice in the report, in the statement and in the reason, and both places must
  // be treated alike.
  auto report = [](const std::string& n) {
    return "run-time error 6: OPEN(" + n + ")\r\n- file not found: " + n + "\r\n";
  };
  const Excuse always = [](const FailedStatement&) { return true; };
  struct Case {
    const char* name;
    bool excused;
    bool terminal;
    std::string wantOut;
    std::string wantErr;
  } cases[] = {
      {"excused at a terminal", true, true, report(shown), ""},
      {"excused, the console a file", true, false, report(name), ""},
      {"the error stop at a terminal", false, true, "", "\r\n" + report(shown)},
      {"the error stop, redirected", false, false, "", "\r\n" + report(shown)},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    o.terminal = i.terminal = c.terminal;
    TextIO t(Devices{o, e, i, p, a, {}});
    // The name contains a slash and the folder before it does not exist, so OLD fails as not
    // found. The excused cases go through attempt() and reach the console; the others reach
    // standard error, escaped whether or not the console is a terminal.
    auto open = [&] { t.openUnit(3, name, "OLD"); };
    if (c.excused)
      EXPECT_FALSE(t.attempt(open, always)) << c.name;
    else
      EXPECT_THROW(open(), RunEnd) << c.name;
    EXPECT_EQ(o.text, c.wantOut) << c.name;
    EXPECT_EQ(e.text, c.wantErr) << c.name;
  }
}

// When the excuse returns false the failure takes its usual way: the report goes to standard error
// with nothing on the console, and RunEnd passes out through attempt() to the caller.
TEST_F(TextIOTest, AttemptLeavesAFailureNotExcusedToTheErrorStop) {
  in.add("x");
  std::int16_t v = 0;
  bool done = true;
  const int status = runEndStatus([&] {
    done = io().attempt([&] { io().readFormatted(kConsole, kChoice, {v}); },
                        [](const FailedStatement&) { return false; });
  });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(done);  // attempt() never returned
  EXPECT_EQ(err.text, "\r\nrun-time error 1: READ(CON)\r\n- character not allowed in a number\r\n");
  EXPECT_EQ(out.text, "");
}

TEST_F(TextIOTest, AttemptReturnsTrueWhenEveryStatementCompletes) {
  // Counts the calls to the excuse. It must stay 0 after a success, and also after the later
  // failure, which would raise it if attempt() had left its excuse in place.
  int asked = 0;
  EXPECT_TRUE(io().attempt([&] { io().writeFormatted(kConsole, kText, {" ok"}); },
                           [&](const FailedStatement&) { return ++asked > 0; }));
  EXPECT_EQ(asked, 0);
  // Outside attempt() the excuse is gone: a failure is the error stop again.
  std::int16_t v = 0;
  EXPECT_EQ(runEndStatus([&] { io().readListDirected(kConsole, {v}); }), 1);
  EXPECT_EQ(asked, 0);
}

// The excuse learns the statement, the unit it was on (the console also when
// named by 0, 5 or 6) and the condition, so that it can tell the console's
// end of input from a file that ends early.
TEST_F(TextIOTest, AttemptHandsTheExcuseTheStatementUnitAndCondition) {
  const std::string path = file("short.dat");
  spit(path, "   1\r\n");
  struct Case {
    const char* name;
    std::function<void(TextIO&, ScriptedInput&)> run;
    Statement kind;
    Unit unit;
    ErrorCode code;
  } cases[] = {
      {"console read",
       [](TextIO& t, ScriptedInput& i) {
         // A point cannot belong to an integer, so the failure is BadCharacter and not a rounded
         // value.
         i.add("1.5");
         std::int16_t v;
         t.readListDirected(kConsole, {v});
       },
       Statement::Read, kConsole, ErrorCode::BadCharacter},
      {"unit 5 read from the console",
       [](TextIO& t, ScriptedInput&) {
         // The lambda names unit 5, but the excuse is told kConsole, so a caller needs one
         // comparison to recognize the console.
         std::int16_t v;
         t.readFormatted(5, kChoice, {v});
       },
       Statement::Read, kConsole, ErrorCode::EndOfFile},
      {"problem file that ends early",
       [&](TextIO& t, ScriptedInput&) {
         std::int16_t v;
         // The file holds one record, so the first read passes and the second meets the end. The
         // code is the same as at the console's end, and only the unit number tells them apart.
         t.openUnit(3, path, "OLD");
         t.readFormatted(3, kI4, {v});
         t.readFormatted(3, kI4, {v});
       },
       Statement::Read, 3, ErrorCode::EndOfFile},
      {"blank name asked at the end of input",
       [](TextIO& t, ScriptedInput&) { t.openUnit(3, "", "OLD"); }, Statement::Open, 3,
       ErrorCode::EndOfFile},
      {"record refused",
       [&](TextIO& t, ScriptedInput&) {
         t.openUnit(3, path, "OLD");
         t.refuseRecord(3, "order");
       },
       Statement::Read, 3, ErrorCode::RecordRefused},
  };
  for (const auto& c : cases) {
    StringOutput o, e, p, a;
    ScriptedInput i;
    TextIO t(Devices{o, e, i, p, a, {}});
    std::vector<FailedStatement> seen;
    t.attempt([&] { c.run(t, i); },
              [&](const FailedStatement& f) {
                seen.push_back(f);
                return true;
              });
    // The excuse must be asked once for one failure. The assertion also protects the seen[0] below
    // from an empty vector.
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_EQ(seen[0].kind, c.kind) << c.name;
    EXPECT_EQ(seen[0].unit, c.unit) << c.name;
    EXPECT_EQ(seen[0].code, c.code) << c.name;
  }
}

}  // namespace
}  // namespace rl::textio

namespace rl::textio {
namespace {

// Feeds 2000 made-up lines to both kinds of read. Either outcome is accepted, values or an error
// stop with status 1; an exception of another type is not caught here and fails the test.
TEST(FormattedReadFuzz, AnyLineEitherReadsOrStopsTheRun) {
  constexpr Layout kMixed = R"(BN,I2,1X,E12.4,A3,2(I4),/,A)";
  // A fixed seed gives the same lines in each run, so a failing round can be repeated. The
  // unsigned arithmetic below wraps around by definition.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    int len = static_cast<int>(seed % 40);
    for (int k = 0; k < len; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The array ends in a zero byte, which the "- 1" leaves out of the draw. The choice uses the
      // bits from 16 up because the low bits of such a generator repeat after short periods.
      const char alphabet[] = " 0123456789+-.,eEdD#/*'()ab\t\x01\xff";
      line += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    // Needed for lines of length 0: the loop above does not run for them, and without this step
    // the seed would stay the same and each later round would repeat the empty line.
    seed = seed * 1103515245u + 12345u;
    rl::testing::StringOutput o, e, p, a;
    rl::testing::ScriptedInput in;
    // Queued twice because the slash in kMixed moves the formatted read on to a second record.
    in.add(line);
    in.add(line);
    TextIO t(Devices{o, e, in, p, a, {}});
    std::int16_t i = 0;
    float f = 0;
    std::array<char, 3> c{};
    std::array<std::int16_t, 2> pair{};
    try {
      t.readFormatted(
          kConsole, kMixed,
          {i, f, std::span<char>(c), std::span<std::int16_t>(pair), std::span<char>(c)});
      t.readListDirected(kConsole, {f, i});
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.exitStatus, 1);
    }
  }
}

}  // namespace
}  // namespace rl::textio
