// The dialogue driver run whole over fakes: what it asks, in which order,
// how it takes the answers, what it sets, and how the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/transcript.h"
#include "support/dialogue_rig.h"
#include "support/run_program.h"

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

// One problem through a single pass, declining everything at the end.
Transcript shortRun(std::string_view mode = "1") {
  Transcript t;
  t.startUp(mode, "0", "1").rerun({"N"}).save("N").another({"N"}).stop();
  return t;
}

TEST(DialogueTranscriptTest, ShortRunWritesTheStartUpAndClosingQuestionsExactly) {
  Transcript t = shortRun();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.err.text, "");
  EXPECT_EQ(rig.speaker.beeps, 0);
}

TEST(DialogueTranscriptTest, FirstLineOfTheRunHasNoLineEndBeforeIt) {
  DialogueRig rig(shortRun().script());
  rig.runWhole();
  EXPECT_EQ(rig.out.text.rfind(std::string(14, ' ') + "Choose graphics display mode\r\n", 0), 0u);
}

TEST(DialogueTranscriptTest, PromptLeavesTheAnswerOnItsLine) {
  DialogueRig rig(shortRun().script());
  rig.runWhole();
  // The read after the prompt writes no line end; the next menu's first
  // record then starts with no line end either, as no line is open.
  EXPECT_NE(rig.out.text.find("\r\n    Enter 1, 2 or 3 ==>   Type a number"), std::string::npos);
  // The destination is read under the menu: its last line is ended first.
  EXPECT_NE(rig.out.text.find("2 -- Screen+Disk drive\r\n" + std::string(14, ' ') + "Problem"),
            std::string::npos);
}

TEST(DialogueTranscriptTest, ListingFileNameIsAskedOnlyForDestinationTwo) {
  InTempFolder here;
  Transcript t;
  t.startUp("1", "2", "1", "list.txt").rerun({"N"}).save("N").another({"N"}).stop();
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
  Transcript t;
  t.startUp("3", "0", "2").rerun({"Y"}).changeOutput("N").rerun({"y"}).changeOutput("n");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
}

TEST(DialogueTranscriptTest, YesAtTheLastQuestionStartsAnotherProblem) {
  Transcript t;
  t.startUp("1", "0", "1").rerun({"N"}).save("N").another({"Y"});
  t.startUp("3", "0", "1").rerun({"N"}).save("N").another({"n"}).stop();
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
  t.startUp("1", "0", "1").rerun({"N"}).save("N").another({"Y"});
  t.startUp("2", "0", "1").rerun({"N"}).save("N").another({"N"});
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(geometryOf(rig.dialogue.state()), (Geometry{6, 40, 600, 10, 190, 7, 13, 14}));
}

// ---- answers to the other start-up questions ----

TEST(DialogueStartUpTest, EmptyDestinationAndSourceReadAsZero) {
  Transcript t;
  t.startUp("1", "", "").rerun({"N"}).save("N").another({"N"});
  DialogueRig rig(t.script());
  rig.dialogue.state().outputDestination = 7;
  rig.dialogue.state().problemSource = 7;
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.dialogue.state().outputDestination, 0);
  EXPECT_EQ(rig.dialogue.state().problemSource, 0);
}

TEST(DialogueStartUpTest, DestinationOtherThanZeroOneTwoIsKeptAsTheUnitNumber) {
  Transcript t;
  t.startUp("1", "6", "1").rerun({"N"}).save("N").another({"N"});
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
    t.startUp("1", "0", "1");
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
  t.startUp("1", "0", "1").rerun({"?", "yes"}).changeOutput("n").rerun({"Yo"}).changeOutput("N");
  t.rerun({"no"}).save("n").another({"Nein"}).stop();
  DialogueRig rig(t.script());
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_EQ(rig.speaker.beeps, 1);
}

TEST(DialogueYesNoTest, WrongSaveAnswerBeepsOnceAndGoesOnToTheLastQuestion) {
  for (std::string_view a : {"", "x", "J"}) {
    Transcript t;
    t.startUp("1", "0", "1").rerun({"N"}).save(a).another({"N"}).stop();
    DialogueRig rig(t.script());
    EXPECT_EQ(rig.runWhole(), 0);
    EXPECT_EQ(rig.out.text, t.screen());
    EXPECT_EQ(rig.speaker.beeps, 1);
  }
  for (std::string_view a : {"Y", "y", "N", "n"}) {
    Transcript t;
    t.startUp("1", "0", "1").rerun({"N"}).save(a).another({"N"}).stop();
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
    t.startUp("1", c.startDestination, "1", "list.txt").rerun({"Y"}).changeOutput(c.change);
    if (c.newDestination) t.newDestination(c.newDestination);
    t.prompt("  Change gain range and run again? (Y/N) ");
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
  t.startUp("1", "0", "1").rerun({"Y"}).changeOutput("Y").newDestination("2");
  t.rerun({"N"}).save("N").another({"N"}).stop();
  DialogueRig rig(t.script(), {"word.txt"});
  EXPECT_EQ(rig.runWhole(), 0);
  EXPECT_EQ(rig.out.text, t.screen());
  EXPECT_TRUE(std::filesystem::exists("word.txt"));
  EXPECT_EQ(rig.dialogue.state().listingFileOpen, 0);
}

// ---- the end of the run ----

TEST(DialogueEndTest, EndOfInputAtAnyQuestionIsTheErrorStop) {
  InTempFolder here;
  const std::vector<std::string> lines = {"1", "2", "listing.txt", "1", "Y", "Y",
                                          "2", "x", "N",           "N", "x", "N"};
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
