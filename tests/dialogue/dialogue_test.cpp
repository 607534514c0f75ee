// The dialogue driver run whole over fakes: what it asks, in which order,
// how it takes the answers, what it sets, and how the run ends.
#include <gtest/gtest.h>

#include <filesystem>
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
    DialogueRig rig(t.script(), {}, false, console);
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
    DialogueRig rig(shortRun().script(), {}, false, console);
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
  EXPECT_EQ(rig.dialogue.state().displayMode, 3);
}

// ---- what the display-mode answer selects ----

struct Geometry {
  std::int16_t code, icol1, icol2, irow1, irow2, grid, marker, locus;
  bool operator==(const Geometry&) const = default;
};

Geometry geometryOf(const dialogue::RunState& st) {
  return {st.screenModeCode, st.icol1,      st.icol2,        st.irow1,
          st.irow2,          st.gridColour, st.markerColour, st.locusColour};
}

std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << "code " << g.code << " rect " << g.icol1 << ' ' << g.icol2 << ' ' << g.irow1 << ' '
            << g.irow2 << " colours " << g.grid << ' ' << g.marker << ' ' << g.locus;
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
    EXPECT_EQ(rig.dialogue.state().displayMode, c.mode);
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
  for (std::size_t cut = 0; cut < lines.size(); ++cut) {
    SCOPED_TRACE("input ends after " + std::to_string(cut) + " lines");
    std::string script;
    for (std::size_t i = 0; i < cut; ++i) script += lines[i] + "\n";
    DialogueRig rig(script);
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

}  // namespace
}  // namespace rl::testing
