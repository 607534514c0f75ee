// The dialogue driver run whole over fakes: what it asks, in which order,
// how it takes the answers, what it sets, and how the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/dialogue_rig.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace rl::testing {
namespace {

// A fresh temporary folder as the working folder for the life of the scope,
// so that short listing-file names land there.
struct InTempFolder {
  InTempFolder() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  ~InTempFolder() { std::filesystem::current_path(previous); }
  TempDir dir;
  std::filesystem::path previous;
};

// G(s) = 1/(s(s+4)) typed in factored form, unity feedback: its window
// needs no scale questions.
Transcript& typeProblem(Transcript& t) {
  return t.factoredG({{}, {}, "1", {"0", "-4"}, {}}).unityH();
}

// The gain questions of a pass (gains 2 and 4) and the key that ends it.
Transcript& pass(Transcript& t, std::string_view points = "2") {
  return t.gains("1 0 2", points).key("");
}

// Start-up questions, the typed problem and the first pass.
Transcript& firstPass(Transcript& t, std::string_view mode, std::string_view dest,
                      std::string_view listingName = "") {
  t.startUp(mode, dest, "1", listingName);
  return pass(typeProblem(t));
}

// The problem file of G(s) = 10/(s(s+2)) with unity feedback.
const std::string kProblemFile =
    "   0   .1000E+02\r\n   2   .1000E+01   .2000E+01   .0000E+00\r\n"
    "   0   .1000E+01\r\n   0   .1000E+01\r\n";

// One problem through a single pass, declining everything at the end.
Transcript shortRun(std::string_view mode = "1", Console console = Console::Redirected) {
  Transcript t(console);
  firstPass(t, mode, "0").rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

TEST(DialogueTranscriptTest, ShortRunWritesTheStartUpAndClosingQuestionsExactly) {
  for (Console console : {Console::Redirected, Console::Terminal}) {
    Transcript t = shortRun("1", console);
    DialogueRig rig(t.script(), {}, false, false, console);
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(rig.err.text, "");
    EXPECT_EQ(rig.speaker.beeps, 0);
  }
}

TEST(DialogueTranscriptTest, FirstLineOfTheRunHasNoLineEndBeforeIt) {
  DialogueRig rig(shortRun().script());
  rig.runWhole();
  EXPECT_EQ(rig.out.text.rfind(std::string(14, ' ') + "Choose graphics display mode\r\n", 0), 0u);
}

TEST(DialogueTranscriptTest, PromptLeavesTheAnswerOnItsLine) {
  for (Console console : {Console::Redirected, Console::Terminal}) {
    DialogueRig rig(shortRun().script(), {}, false, false, console);
    rig.runWhole();
    // The read after the prompt writes no line end. At a terminal it ends
    // the prompt's line, so the next menu's first record starts with no
    // line end and its line control hidden; redirected, the line stays open
    // and that record continues it with its first blank shown.
    const std::string gap = console == Console::Terminal ? "   " : "    ";
    EXPECT_NE(rig.out.text.find("\r\n    Enter 1, 2 or 3 ==>" + gap + "Type a number"),
              std::string::npos);
    // The destination is read under the menu: its last line is ended first.
    EXPECT_NE(rig.out.text.find("2 -- Screen+Disk drive\r\n" + std::string(14, ' ') + "Problem"),
              std::string::npos);
  }
}

TEST(DialogueTranscriptTest, ListingFileNameIsAskedOnlyForDestinationTwo) {
  InTempFolder here;
  Transcript t;
  firstPass(t, "1", "2", "list.txt").rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_TRUE(std::filesystem::exists("list.txt"));
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 0);  // closed at the save question
}

TEST(DialogueStartUpTest, ListingFileIsOpenedBeforeTheProblemSourceIsAsked) {
  InTempFolder here;
  Transcript t;
  t.displayMode("1").destination("2").fileName("list.txt");
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 1);  // input ends at the source question
  EXPECT_TRUE(std::filesystem::exists("list.txt"));
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 1);
}

TEST(DialogueTranscriptTest, OutputChangeIsOfferedOnlyFromTheSecondPassOn) {
  InTempFolder here;
  writeFile("problem.dat", kProblemFile);
  Transcript t;
  pass(t.startUp("3", "0", "2").loadFrom("problem.dat"));
  t.rerun({"Y"}).gains("0 1 1", "1").changeOutput("N").key("");
  t.rerun({"y"}).gains("0 1 1", "1").changeOutput("n").key("");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
}

TEST(DialogueTranscriptTest, YesAtTheLastQuestionStartsAnotherProblem) {
  Transcript t;
  firstPass(t, "1", "0").rerun({"N"}).save("N").another({"Y"});
  firstPass(t, "3", "0").rerun({"N"}).save("N").another({"n"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.dialogue.state().displayModeAnswer, 3);
}

// ---- what the display-mode answer selects ----

struct Geometry {
  std::int16_t code, leftColumn, rightColumn, bottomRow, topRow, grid, marker, locus;
  bool operator==(const Geometry&) const = default;
};

Geometry geometryOf(const dialogue::RunState& st) {
  return {plot::codeOf(st.screenMode),
          st.leftColumn,
          st.rightColumn,
          st.bottomRow,
          st.topRow,
          st.gridColour,
          st.markerColour,
          st.locusColour};
}

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << "code " << g.code << " rect " << g.leftColumn << ' ' << g.rightColumn << ' '
            << g.bottomRow << ' ' << g.topRow << " colours " << g.grid << ' ' << g.marker << ' '
            << g.locus;
}

constexpr Geometry kEga{16, 40, 600, 20, 340, 7, 13, 14};
constexpr Geometry kCgaHighFirst{6, 40, 600, 10, 190, 0, 0, 0};
constexpr Geometry kCgaMedium{4, 10, 310, 10, 190, 3, 2, 1};

struct ModeCase {
  const char* answer;
  std::int16_t mode;
  Geometry geometry;
};

TEST(DialogueDisplayModeTest, AnswerSelectsScreenModeRectangleAndColours) {
  const ModeCase cases[] = {
      {"1", 1, kEga},         {" 1", 1, kEga},        {"1 ", 1, kEga},     {"2", 2, kCgaHighFirst},
      {"3", 3, kCgaMedium},   {"12", 12, kCgaMedium}, {"", 0, kCgaMedium}, {"123", 12, kCgaMedium},
      {"-1", -1, kCgaMedium}, {"  1", 0, kCgaMedium},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    DialogueRig rig(shortRun(c.answer).script());
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.dialogue.state().displayModeAnswer, c.mode);
    EXPECT_EQ(geometryOf(rig.dialogue.state()), c.geometry);
  }
}

TEST(DialogueDisplayModeTest, TwoColourModeKeepsTheColoursOfAnEarlierProblem) {
  Transcript t;
  firstPass(t, "1", "0").rerun({"N"}).save("N").another({"Y"});
  firstPass(t, "2", "0").rerun({"N"}).save("N").another({"N"});
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(geometryOf(rig.dialogue.state()), (Geometry{6, 40, 600, 10, 190, 7, 13, 14}));
}

// ---- answers to the other start-up questions ----

TEST(DialogueStartUpTest, EmptyDestinationAndSourceReadAsZero) {
  InTempFolder here;
  writeFile("problem.dat", kProblemFile);
  Transcript t;
  pass(t.startUp("1", "", "").loadFrom("problem.dat")).rerun({"N"}).save("N").another({"N"});
  DialogueRig rig(t.script());
  rig.dialogue.state().outputDestination = 7;
  rig.dialogue.state().problemSource = 7;
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.dialogue.state().outputDestination, 0);
  EXPECT_EQ(rig.dialogue.state().problemSource, 0);
}

TEST(DialogueStartUpTest, DestinationOtherThanZeroOneTwoIsKeptAsTheUnitNumber) {
  Transcript t;
  firstPass(t, "1", "6").rerun({"N"}).save("N").another({"N"});
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.dialogue.state().outputDestination, 6);
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 0);
}

// ---- the yes/no questions ----

struct BeepCase {
  std::vector<std::string_view> rerun;    // lines read at the rerun question
  std::vector<std::string_view> another;  // lines read at the last question
  int beeps;
};

TEST(DialogueYesNoTest, RejectedAnswersBeepAndAreReadAgainWithoutANewPrompt) {
  const BeepCase cases[] = {
      {{""}, {}, 1},               // an empty line is a wrong answer
      {{"x", " N", "?Y"}, {}, 3},  // only the first character counts
      {{}, {"", "0", "Ja"}, 3},    // "J" is not a yes
      {{"q"}, {"\t"}, 2},
  };
  for (const auto& c : cases) {
    Transcript t;
    firstPass(t, "1", "0");
    t.prompt("  Change gain range and run again? (Y/N) ");
    for (auto l : c.rerun) t.answer(l);
    t.answer("N").save("N");
    t.prompt("  Do you want to do another problem? (Y/N) ");
    for (auto l : c.another) t.answer(l);
    t.answer("N").stop();
    DialogueRig rig(t.script());
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(rig.speaker.beeps, c.beeps);
  }
}

TEST(DialogueYesNoTest, YesAtTheRerunQuestionStartsAnotherPass) {
  Transcript t;
  firstPass(t, "1", "0").rerun({"?", "yes"}).gains("1 0 2", "1").changeOutput("n").key("");
  t.rerun({"Yo"}).gains("1 0 2", "1").changeOutput("N").key("");
  t.rerun({"no"}).save("n").another({"Nein"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.speaker.beeps, 1);
}

TEST(DialogueYesNoTest, WrongSaveAnswerBeepsOnceAndGoesOnToTheLastQuestion) {
  for (std::string_view a : {"", "x", "J"}) {
    Transcript t;
    firstPass(t, "1", "0").rerun({"N"}).save(a).another({"N"}).stop();
    DialogueRig rig(t.script());
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(rig.speaker.beeps, 1);
  }
  for (std::string_view a : {"Y", "y", "N", "n"}) {
    InTempFolder here;
    Transcript t;
    firstPass(t, "1", "0").rerun({"N"}).save(a);
    if (a == "Y" || a == "y") t.saveAs("saved.dat");
    t.another({"N"}).stop();
    DialogueRig rig(t.script());
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.speaker.beeps, 0);
  }
}

TEST(DialogueYesNoTest, LastAnswerIsKeptInTheRunState) {
  DialogueRig rig(shortRun().script());
  rig.runWhole();
  EXPECT_EQ(rig.dialogue.state().answer[0], 'N');
}

// ---- a change of output before a later pass ----

struct OutputChangeCase {
  const char* startDestination;
  const char* change;          // answer to the change question
  const char* newDestination;  // nullptr: not asked
  std::int16_t destination;    // afterwards
  std::int16_t fileOpen;       // afterwards
};

// The run is cut off at the rerun question after the second pass, so the
// state shows what the change did before anything closes the file.
TEST(DialogueOutputChangeTest, ChangeFollowsTheAnswersAndTheListingFileFollowsTheDestination) {
  const OutputChangeCase cases[] = {
      {"2", "N", nullptr, 2, 1}, {"2", "n", nullptr, 2, 1}, {"2", "Y", "0", 0, 0},
      {"2", "", "1", 1, 0},      {"2", "x", "2", 2, 1},     {"0", "y", "2", 2, 1},
      {"0", "Y", "1", 1, 0},     {"1", " ", "5", 5, 0},     {"1", "N", nullptr, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("start ") + c.startDestination + ", change '" + c.change + "'");
    InTempFolder here;
    Transcript t;
    firstPass(t, "1", c.startDestination, "list.txt").rerun({"Y"});
    // No points on the second pass: a destination of 5 would list on the
    // console.
    t.gains("1 0 2", "0").changeOutput(c.change);
    if (c.newDestination) t.newDestination(c.newDestination);
    t.key("").prompt("  Change gain range and run again? (Y/N) ");
    DialogueRig rig(t.script(), {"word.txt"});
    EXPECT_EQ(rig.runWhole(), 1);
    EXPECT_EQ(rig.out.text.rfind(t.screen(), 0), 0u) << rig.out.text;
    EXPECT_EQ(rig.dialogue.state().outputDestination, c.destination);
    EXPECT_EQ(rig.dialogue.state().listingFileOpen, c.fileOpen);
  }
}

TEST(DialogueOutputChangeTest, FileOpenedAtTheChangeWithoutANameTakesACommandLineWord) {
  InTempFolder here;
  Transcript t;
  firstPass(t, "1", "0").rerun({"Y"}).gains("1 0 2", "1").changeOutput("Y").newDestination("2");
  t.key("").rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script(), {"word.txt"});
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_TRUE(std::filesystem::exists("word.txt"));
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 0);
}

// ---- the end of the run ----

TEST(DialogueEndTest, EndOfInputAtAnyQuestionIsTheErrorStop) {
  InTempFolder here;
  Transcript t;
  firstPass(t, "1", "2", "listing.txt").rerun({"Y"}).gains("1 0 2", "1");
  t.changeOutput("Y").newDestination("2").key("x");
  t.rerun({"x", "N"}).save("N").another({"x", "N"});
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = t.script().find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(t.script().substr(at, nl - at));
  ASSERT_EQ(lines.size(), 26u);
  // Also when a person types: the end of input (Ctrl-D) is never asked again.
  for (std::size_t cut = 0; cut < 2 * lines.size(); ++cut) {
    const bool askAgain = cut >= lines.size();
    SCOPED_TRACE("input ends after " + std::to_string(cut % lines.size()) + " lines" +
                 (askAgain ? ", typed by a person" : ""));
    std::string script;
    for (std::size_t i = 0; i < cut % lines.size(); ++i) script += lines[i] + "\n";
    DialogueRig rig(script, {}, false, askAgain);
    EXPECT_EQ(rig.runWhole(), 1);
    EXPECT_EQ(rig.err.text.rfind("\r\nrun-time error ", 0), 0u) << rig.err.text;
    EXPECT_NE(rig.err.text.find(": READ(CON)\r\n- "), std::string::npos) << rig.err.text;
    EXPECT_EQ(rig.err.text.substr(rig.err.text.size() - 2), "\r\n");
    EXPECT_EQ(rig.out.text.find("Stop - Program terminated."), std::string::npos);
  }
}

TEST(DialogueEndTest, LettersWhereANumberIsReadAreTheErrorStop) {
  DialogueRig rig("E\n");
  EXPECT_EQ(rig.runWhole(), 1);
  EXPECT_NE(rig.err.text.find("READ(CON)"), std::string::npos);
}

// ---- a person's mistakes, asked again ----

const std::filesystem::path kExamples = std::filesystem::path(RL_SOURCE_DIR) / "examples";

// The questions of the typed three-pole session at which a mistake is made.
enum class At {
  DisplayMode,
  Destination,
  ListingName,
  Source,
  RealPoleCount,
  RealPoles,
  GainTerm,
  Gains,
  Points,
  Rerun,
  SaveName,
  Another
};

struct Mistake {
  const char* name;
  At at;
  std::string wrong;                 // the line typed first
  std::string statement, condition;  // the two lines that report it
};

// The session of examples/three_poles with G(s) = 1/(s(s+1)(s+2)) typed in
// factored form; `m`, when given, types its wrong line first, which is
// reported, and the question is asked again from its prompt or message.
Transcript typedThreePoles(const Mistake* m) {
  Transcript t;
  // `first` asks with everything that leads to the question, `again` as a
  // question asked again shows it.
  auto ask = [&](At at, std::string_view right, const std::function<void(std::string_view)>& first,
                 const std::function<void(std::string_view)>& again) {
    if (m == nullptr || m->at != at) return first(right);
    first(m->wrong);
    t.report(m->statement, m->condition);
    again(right);
  };
  auto same = [&](At at, std::string_view right, const std::function<void(std::string_view)>& f) {
    ask(at, right, f, f);
  };
  auto message = [&](At at, std::string_view text, std::string_view right) {
    same(at, right, [&](std::string_view a) { t.ask(text, a); });
  };
  auto prompted = [&](std::string_view text) {
    return [&t, text](std::string_view a) { t.prompt(text).answer(a); };
  };
  const At none = static_cast<At>(-1);

  ask(
      At::DisplayMode, "1", [&](std::string_view a) { t.displayMode(a); },
      prompted("     Enter 1, 2 or 3 ==> "));
  same(At::Destination, "2", [&](std::string_view a) { t.destination(a); });
  same(At::ListingName, "three_poles.lst", [&](std::string_view a) { t.fileName(a); });
  ask(
      At::Source, "1", [&](std::string_view a) { t.source(a); },
      prompted("     Enter 1 or 2 ==> "));
  t.gForm("1");
  message(none, "  NUMBER OF REAL ZEROS OF G", "0");
  message(none, "  NUMBER OF PAIRS OF COMPLEX ZEROS OF G", "0");
  message(At::GainTerm, "  GAIN TERM", "1");
  message(At::RealPoleCount, "  NUMBER OF REAL POLES OF G", "3");
  message(At::RealPoles, "  THE  3 REAL POLES OF G", "0 -1 -2");
  message(none, "  NUMBER OF PAIRS OF COMPLEX POLES OF G", "0");
  t.unityH();
  message(At::Gains, "  GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "0 0.5 1");
  message(At::Points, "  NUMBER OF ROOT LOCUS POINTS WANTED", "20");
  t.key("A").key("");
  same(At::Rerun, "N", [&](std::string_view a) { t.rerun({a}); });
  t.save("Y");
  same(At::SaveName, "three_poles.dat", [&](std::string_view a) { t.saveAs(a); });
  same(At::Another, "N", [&](std::string_view a) { t.another({a}); });
  t.stop();
  return t;
}

std::string bad(int code) {
  return "run-time error " + std::to_string(code) + ": READ(CON)";
}

// Given a person's mistake at any question, the run should report it on the
// console, ask again, and end as the session without the mistake does: the
// same listing, the same problem file, status 0, nothing on standard error.
TEST(DialogueAskAgainTest, AMistakeTypedOnceThenRightCompletesTheRun) {
  const std::string tooLong(133, '1');
  const std::string badChar = "- character not allowed in a number";
  const std::string device = "- a device cannot be rewound";
  const Mistake cases[] = {
      {"letter for the display mode", At::DisplayMode, "x", bad(1), badChar},
      {"sign at the destination menu", At::Destination, "?", bad(1), badChar},
      {"listing name that is a device", At::ListingName, "user.dat",
       "run-time error 9: REWIND(user.dat)", device},
      {"listing name that is the console", At::ListingName, "con.lst",
       "run-time error 9: REWIND(con.lst)", device},
      {"listing in a missing folder", At::ListingName, "no/such.lst",
       "run-time error 8: OPEN(no/such.lst)",
       "- file cannot be opened: no/such.lst (No such file or directory)"},
      {"letter for the problem source", At::Source, "k", bad(1), badChar},
      {"count with a decimal point", At::RealPoleCount, "3.0", bad(1), badChar},
      {"third pole mistyped", At::RealPoles, "0 -1 x", bad(1), badChar},
      {"gain term beyond the reals", At::GainTerm, "1E40", bad(3), "- real out of range"},
      {"quoted multiplier", At::Gains, "0 0.5 '1'", bad(4),
       "- value of the wrong form for its item"},
      {"points as a word", At::Points, "ten", bad(1), badChar},
      {"points beyond 16 bits", At::Points, "40000", bad(2), "- integer out of range"},
      {"points line too long", At::Points, tooLong, bad(10), "- input line too long"},
      {"rerun line too long", At::Rerun, tooLong, bad(10), "- input line too long"},
      {"save to the error device", At::SaveName, "err.txt", "run-time error 9: REWIND(err.txt)",
       device},
      {"save to the serial line", At::SaveName, "line.dat", "run-time error 9: REWIND(line.dat)",
       device},
      {"save to a folder", At::SaveName, ".", "run-time error 8: OPEN(.)",
       "- file cannot be opened: . (a folder)"},
      {"last answer too long", At::Another, tooLong, bad(10), "- input line too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InTempFolder here;
    Transcript t = typedThreePoles(&c);
    DialogueRig rig(t.script(), {}, false, true);
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(rig.err.text, "");
    EXPECT_EQ(readFile("three_poles.lst"), readFile(kExamples / "three_poles.lst"));
    EXPECT_EQ(readFile("three_poles.dat"), readFile(kExamples / "three_poles.dat"));
    EXPECT_EQ(rig.aux.text, "");
    EXPECT_EQ(rig.printer.text, "");
  }
}

// The same session in a strict run ends at the mistake.
TEST(DialogueAskAgainTest, StrictRunEndsAtTheMistake) {
  const Mistake m{"points as a word", At::Points, "ten", "", ""};
  InTempFolder here;
  DialogueRig rig(typedThreePoles(&m).script());
  EXPECT_EQ(rig.runWhole(), 1);
  EXPECT_EQ(rig.err.text, "\r\n" + bad(1) + "\r\n- character not allowed in a number\r\n");
  EXPECT_FALSE(std::filesystem::exists("three_poles.dat"));
}

// A problem file name that reaches nothing a problem can be read from is
// asked again; the listing is the one examples/three_poles.in writes.
TEST(DialogueAskAgainTest, AProblemFileThatCannotBeLoadedIsAskedAgain) {
  const struct {
    const char* name;
    const char* content;  // nullptr: no such file
    std::string statement, condition;
  } cases[] = {
      {"missing.dat", nullptr, "run-time error 6: OPEN(missing.dat)",
       "- file not found: missing.dat"},
      {"prn.dat", nullptr, "run-time error 9: REWIND(prn.dat)", "- a device cannot be rewound"},
      {"notes.txt", "   x\r\n", "run-time error 1: READ(notes.txt)",
       "- character not allowed in a number"},
      {"short.dat", "   0   .1000E+01\r\n", "run-time error 5: READ(short.dat)", "- end of file"},
      {"three_poles.lst", nullptr, "run-time error 24: OPEN(three_poles.lst)",
       "- file already in use by unit 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InTempFolder here;
    std::filesystem::copy_file(kExamples / "three_poles.dat", "three_poles.dat");
    if (c.content != nullptr) writeFile(c.name, c.content);
    Transcript t;
    t.startUp("1", "2", "2", "three_poles.lst");
    t.loadFrom(c.name).report(c.statement, c.condition).loadFrom("three_poles.dat");
    t.gains("0 0.5 1", "20").key("A").key("").rerun({"N"}).save("N").another({"N"}).stop();
    DialogueRig rig(t.script(), {}, false, true);
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(readFile("three_poles.lst"), readFile(kExamples / "three_poles.lst"));
    EXPECT_EQ(rig.printer.text, "");
  }
}

// When a person types, the save question beeps at every answer other than
// Y, y, N or n and reads another line, as the other yes/no questions do.
TEST(DialogueAskAgainTest, SaveQuestionReadsAgainUntilYesOrNo) {
  InTempFolder here;
  Transcript t;
  firstPass(t, "1", "0").rerun({"N"}).save("q").answer("").answer("y").saveAs("saved.dat");
  t.another({"N"}).stop();
  DialogueRig rig(t.script(), {}, false, true);
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.speaker.beeps, 2);
  EXPECT_TRUE(std::filesystem::exists("saved.dat"));
}

// Failures that no answer caused end the run even when a person types.
TEST(DialogueAskAgainTest, FailuresNoAnswerCausedStillEndTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    SCOPED_TRACE("a full disk at the save");
    Transcript t;
    firstPass(t, "1", "0").rerun({"N"}).save("Y").saveAs("/dev/full").another({"N"});
    DialogueRig rig(t.script(), {}, false, true);
    EXPECT_EQ(rig.runWhole(), 1);
    EXPECT_EQ(rig.err.text.rfind("\r\nrun-time error 18: CLOSE(/dev/full)\r\n", 0), 0u)
        << rig.err.text;
    EXPECT_EQ(rig.out.text.find("run-time error"), std::string::npos);
  }
  {
    SCOPED_TRACE("a printer that refuses the listing");
    Transcript t;
    firstPass(t, "1", "1").rerun({"N"}).save("N").another({"N"});
    DialogueRig rig(t.script(), {}, false, true);
    rig.printer.failAfter(0);
    EXPECT_EQ(rig.runWhole(), 1);
    EXPECT_EQ(rig.err.text.rfind("\r\nrun-time error 22: WRITE(LPT1)\r\n", 0), 0u) << rig.err.text;
    EXPECT_EQ(rig.out.text.find("run-time error"), std::string::npos);
  }
}

// A listing file that cannot be opened at a change of output asks for the
// destination again; the destination and the open flag stay as they were.
TEST(DialogueAskAgainTest, ListingFileRefusedAtAChangeOfOutputAsksTheDestinationAgain) {
  InTempFolder here;
  Transcript t;
  firstPass(t, "1", "0").rerun({"Y"}).gains("1 0 2", "1").changeOutput("Y").newDestination("2");
  t.nameAsked(2).answer("no/such.lst");
  t.report("run-time error 8: OPEN(no/such.lst)",
           "- file cannot be opened: no/such.lst (No such file or directory)");
  t.newDestination("1").key("").rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script(), {}, false, true);
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.dialogue.state().outputDestination, 1);
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 0);
  EXPECT_NE(rig.printer.text.find("GAIN ="), std::string::npos);
}

}  // namespace
}  // namespace rl::testing
