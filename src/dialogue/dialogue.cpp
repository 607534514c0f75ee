#include "dialogue/dialogue.h"

#include <string_view>

#include "dialogue/display_mode_answer.h"
#include "listing/gain_advice_listing.h"
#include "seams/keyboard.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::kConsole;
using textio::Layout;

constexpr Layout kDisplayMenu =
    R"L(15X,"Choose graphics display mode",/,20X,"1=EGA (640x350, 16 color)",/,)L"
    R"L(20X,"2=CGA Hi-Res (640x200, B&W)",/,20X,"3=CGA Med-Res (320x200, 4 color)")L";
constexpr Layout kDestinationMenu =
    R"L(3X,"Type a number indicating where output is to appear.",/,10X,"0 -- Screen only",/,)L"
    R"L(10X,"1 -- Screen+Printer",/,10X,"2 -- Screen+Disk drive")L";
constexpr Layout kSourceMenu =
    R"L(15X,"Problem will be entered from:",/,20X,"1=Keyboard",/,20X,"2=Disk")L";

// A prompt leaves its line open, so the answer is typed right after it.
constexpr Layout kPrompt = R"(A,\)";
// Menu numbers come from the first two columns of the line.
constexpr Layout kNumber = "BN,I2";
constexpr Layout kChar = "A";
constexpr Layout kBlankNullChar = "BN,A";

constexpr std::string_view kDisplayPrompt = "     Enter 1, 2 or 3 ==> ";
constexpr std::string_view kFileNamePrompt = "  Output file name? ";
constexpr std::string_view kSourcePrompt = "     Enter 1 or 2 ==> ";
constexpr std::string_view kChangeOutputPrompt = "     Change Output Options?? (Y/N) ";
constexpr std::string_view kNewDestinationPrompt = "     0=scn only; 1=+prnt; 2=+disk; (1,2,3)? ";
constexpr std::string_view kRerunPrompt = "  Change gain range and run again? (Y/N) ";
constexpr std::string_view kSavePrompt = "     Save this problem to disk?? (Y/N) ";
constexpr std::string_view kAnotherPrompt = "  Do you want to do another problem? (Y/N) ";

constexpr textio::Unit kPrinterUnit = 1;
constexpr textio::Unit kListingUnit = 2;
constexpr std::string_view kPrinterDevice = "LPT1";

bool isYes(char c) {
  return c == 'Y' || c == 'y';
}
bool isNo(char c) {
  return c == 'N' || c == 'n';
}

// What the questions of the dialogue driver are asked through: the dialogue
// for the steps they lead to, and its services and state.
struct Conversation {
  Dialogue& dialogue;
  textio::TextIO& io;
  Questions& q;
  seams::Speaker& speaker;
  RunState& st;
};

void prompt(textio::TextIO& io, std::string_view text) {
  io.writeFormatted(kConsole, kPrompt, {text});
}

void readNumber(textio::TextIO& io, std::int16_t& value) {
  io.readFormatted(kConsole, kNumber, {value});
}

void readAnswer(textio::TextIO& io, const Layout& layout, RunState& st) {
  io.readFormatted(kConsole, layout, {std::span<char>(st.answer)});
}

// A prompt and the number typed after it.
void askNumber(const Conversation& c, std::string_view text, std::int16_t& value) {
  textio::TextIO& io = c.io;
  c.q.ask([&] { prompt(io, text); }, [&] { readNumber(io, value); });
}

// A prompt and the one-character answer typed after it.
void askAnswer(const Conversation& c, std::string_view text) {
  textio::TextIO& io = c.io;
  c.q.ask([&] { prompt(io, text); }, [&] { readAnswer(io, kChar, c.st); });
}

// Reads answers until one is yes or no; every other answer beeps.
void readUntilYesOrNo(const Conversation& c, const Layout& layout) {
  RunState& st = c.st;
  for (;;) {
    readAnswer(c.io, layout, st);
    if (isYes(st.answer[0]) || isNo(st.answer[0])) return;
    c.speaker.beep();
  }
}

// Screen mode, plot rectangle and colours for a display-mode answer. The
// two-colour mode sets no colours: it keeps what an earlier problem left.
void applyDisplayMode(RunState& st) {
  if (st.displayModeAnswer == kSixteenColourAnswer) {
    st.screenMode = plot::ScreenMode::SixteenColour640x350;
    st.leftColumn = 40, st.rightColumn = 600, st.bottomRow = 20, st.topRow = 340;
    st.gridColour = 7, st.markerColour = 13, st.locusColour = 14;
  } else if (st.displayModeAnswer == kTwoColourAnswer) {
    st.screenMode = plot::ScreenMode::TwoColour640x200;
    st.leftColumn = 40, st.rightColumn = 600, st.bottomRow = 10, st.topRow = 190;
  } else {
    st.screenMode = plot::ScreenMode::FourColour320x200;
    st.leftColumn = 10, st.rightColumn = 310, st.bottomRow = 10, st.topRow = 190;
    st.gridColour = 3, st.markerColour = 2, st.locusColour = 1;
  }
}

// A yes/no question that accepts nothing else: any other answer beeps and
// waits for another line, with no new prompt. True for yes.
bool askYesNoUntilAnswered(const Conversation& c, std::string_view text) {
  c.q.ask([&] { prompt(c.io, text); }, [&] { readUntilYesOrNo(c, kBlankNullChar); });
  return isYes(c.st.answer[0]);
}

// Before a later plot pass: anything but "n" or "N" asks for a new
// destination. The listing file follows the destination; a file opened here
// takes the name already held, as no name is asked.
void offerOutputChange(const Conversation& c) {
  textio::TextIO& io = c.io;
  RunState& st = c.st;
  askAnswer(c, kChangeOutputPrompt);
  if (isNo(st.answer[0])) return;
  // A listing file that cannot be opened asks for the destination again.
  c.q.askForFile(
      kListingUnit, [&] { prompt(io, kNewDestinationPrompt); },
      [&] {
        readNumber(io, st.outputDestination);
        const bool wantFile = st.outputDestination == 2;
        if (st.listingFileOpen != wantFile)
          c.dialogue.toggleListingFile(st.listingFileName, st.listingFileOpen);
      });
}

// Display mode, printer, listing destination and problem source, then the
// problem typed in or loaded.
void askStartUpQuestions(const Conversation& c) {
  textio::TextIO& io = c.io;
  RunState& st = c.st;
  io.writeFormatted(kConsole, kDisplayMenu);
  askNumber(c, kDisplayPrompt, st.displayModeAnswer);
  applyDisplayMode(st);

  // Done for every problem: the unit is already connected from the second
  // problem on, and an open with the same name leaves it as it is.
  io.openUnit(kPrinterUnit, kPrinterDevice);

  // A destination other than 0, 1 or 2 is kept: it is the listing unit.
  Questions& q = c.q;
  q.ask([&] { io.writeFormatted(kConsole, kDestinationMenu); },
        [&] { readNumber(io, st.outputDestination); });
  if (st.outputDestination == 2) {
    q.askForFile(
        kListingUnit, [&] { prompt(io, kFileNamePrompt); },
        [&] {
          io.readFormatted(kConsole, kChar, {std::span<char>(st.listingFileName)});
          st.listingFileOpen = false;
          c.dialogue.toggleListingFile(st.listingFileName, st.listingFileOpen);
        });
  }

  io.writeFormatted(kConsole, kSourceMenu);
  askNumber(c, kSourcePrompt, st.problemSource);
  if (st.problemSource == 1)
    c.dialogue.enterProblem();
  else
    c.dialogue.loadProblem();
}

// The listing file is closed whatever the answer. An answer that is neither
// yes nor no beeps; in a strict run it saves nothing and the question is
// not asked again, while a person is asked for another line.
void offerSave(const Conversation& c) {
  textio::TextIO& io = c.io;
  RunState& st = c.st;
  askAnswer(c, kSavePrompt);
  if (st.listingFileOpen) c.dialogue.toggleListingFile(st.listingFileName, st.listingFileOpen);
  if (c.q.asksAgain() && !isYes(st.answer[0]) && !isNo(st.answer[0])) {
    c.speaker.beep();
    c.q.readAgain([&] { prompt(io, kSavePrompt); }, [&] { readUntilYesOrNo(c, kChar); });
  }
  if (isYes(st.answer[0]))
    c.dialogue.saveProblem();
  else if (!isNo(st.answer[0]))
    c.speaker.beep();
}

}  // namespace

void Dialogue::runDialogue() {
  const Conversation c{*this, svc_.io, questions_, svc_.speaker, st_};
  for (;;) {
    ++problemNumber_;
    passNumber_ = 0;
    askStartUpQuestions(c);
    const OpenLoop openLoop = reportOpenLoop();
    if (svc_.loops != nullptr) svc_.loops->loopEntered(problemNumber_, st_.problem);
    const std::optional<design::DesignReport> design = reportDesign();
    if (svc_.sketch) svc_.io.writeRecords(kConsole, listing::gainAdviceListing(advice_));
    st_.plotPassDone = false;

    // Plot passes, as long as a new gain range is asked for.
    do {
      askGainSweep();
      if (st_.plotPassDone) offerOutputChange(c);
      st_.plotPassDone = true;
      ++passNumber_;
      drawRootLocus(openLoop, design ? &*design : nullptr);
    } while (askYesNoUntilAnswered(c, kRerunPrompt));

    offerSave(c);
    if (!askYesNoUntilAnswered(c, kAnotherPrompt)) svc_.io.stopRun();
  }
}

}  // namespace rl::dialogue
