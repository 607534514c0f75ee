#include "dialogue/dialogue.h"

#include <string_view>

#include "dialogue/display_mode_answer.h"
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
void askNumber(Dialogue& d, std::string_view text, std::int16_t& value) {
  textio::TextIO& io = d.services().io;
  d.questions().ask([&] { prompt(io, text); }, [&] { readNumber(io, value); });
}

// A prompt and the one-character answer typed after it.
void askAnswer(Dialogue& d, std::string_view text) {
  textio::TextIO& io = d.services().io;
  d.questions().ask([&] { prompt(io, text); }, [&] { readAnswer(io, kChar, d.state()); });
}

// Reads answers until one is yes or no; every other answer beeps.
void readUntilYesOrNo(Dialogue& d, const Layout& layout) {
  RunState& st = d.state();
  for (;;) {
    readAnswer(d.services().io, layout, st);
    if (isYes(st.answer[0]) || isNo(st.answer[0])) return;
    d.services().speaker.beep();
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
bool askYesNoUntilAnswered(Dialogue& d, std::string_view text) {
  d.questions().ask([&] { prompt(d.services().io, text); },
                    [&] { readUntilYesOrNo(d, kBlankNullChar); });
  return isYes(d.state().answer[0]);
}

// Before a later plot pass: anything but "n" or "N" asks for a new
// destination. The listing file follows the destination; a file opened here
// takes the name already held, as no name is asked.
void offerOutputChange(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  askAnswer(d, kChangeOutputPrompt);
  if (isNo(st.answer[0])) return;
  // A listing file that cannot be opened asks for the destination again.
  d.questions().askForFile(
      kListingUnit, [&] { prompt(io, kNewDestinationPrompt); },
      [&] {
        readNumber(io, st.outputDestination);
        bool open = st.listingFileOpen == 1;
        bool wantFile = st.outputDestination == 2;
        if (open != wantFile) d.toggleListingFile(st.listingFileName, st.listingFileOpen);
      });
}

// Display mode, printer, listing destination and problem source, then the
// problem typed in or loaded.
void askStartUpQuestions(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  io.writeFormatted(kConsole, kDisplayMenu);
  askNumber(d, kDisplayPrompt, st.displayModeAnswer);
  applyDisplayMode(st);

  // Done for every problem: the unit is already connected from the second
  // problem on, and an open with the same name leaves it as it is.
  io.openUnit(kPrinterUnit, kPrinterDevice);

  // A destination other than 0, 1 or 2 is kept: it is the listing unit.
  Questions& q = d.questions();
  q.ask([&] { io.writeFormatted(kConsole, kDestinationMenu); },
        [&] { readNumber(io, st.outputDestination); });
  if (st.outputDestination == 2) {
    q.askForFile(
        kListingUnit, [&] { prompt(io, kFileNamePrompt); },
        [&] {
          io.readFormatted(kConsole, kChar, {std::span<char>(st.listingFileName)});
          st.listingFileOpen = 0;
          d.toggleListingFile(st.listingFileName, st.listingFileOpen);
        });
  }

  io.writeFormatted(kConsole, kSourceMenu);
  askNumber(d, kSourcePrompt, st.problemSource);
  if (st.problemSource == 1)
    d.enterProblem();
  else
    d.loadProblem();
}

// The listing file is closed whatever the answer. An answer that is neither
// yes nor no beeps; in a strict run it saves nothing and the question is
// not asked again, while a person is asked for another line.
void offerSave(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  askAnswer(d, kSavePrompt);
  if (st.listingFileOpen == 1) d.toggleListingFile(st.listingFileName, st.listingFileOpen);
  if (d.questions().asksAgain() && !isYes(st.answer[0]) && !isNo(st.answer[0])) {
    d.services().speaker.beep();
    d.questions().readAgain([&] { prompt(io, kSavePrompt); }, [&] { readUntilYesOrNo(d, kChar); });
  }
  if (isYes(st.answer[0]))
    d.saveProblem();
  else if (!isNo(st.answer[0]))
    d.services().speaker.beep();
}

}  // namespace

void Dialogue::runDialogue() {
  for (;;) {
    ++problemNumber_;
    passNumber_ = 0;
    askStartUpQuestions(*this);
    reportOpenLoop();
    if (svc_.sketch) listGainAdvice(svc_.io, kConsole, advice_);
    st_.firstPassFlag = 0;

    // Plot passes, as long as a new gain range is asked for.
    do {
      askGainSweep();
      if (st_.firstPassFlag == 1) offerOutputChange(*this);
      st_.firstPassFlag = 1;
      ++passNumber_;
      drawRootLocus();
    } while (askYesNoUntilAnswered(*this, kRerunPrompt));

    offerSave(*this);
    if (!askYesNoUntilAnswered(*this, kAnotherPrompt)) svc_.io.stopRun();
  }
}

}  // namespace rl::dialogue
