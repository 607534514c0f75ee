#include "dialogue/dialogue.h"

#include <string_view>

#include "platform/keyboard.h"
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

// Screen mode, plot rectangle and colours for a display-mode answer. The
// two-colour mode sets no colours: it keeps what an earlier problem left.
void applyDisplayMode(RunState& st) {
  if (st.displayMode == 1) {
    st.screenModeCode = 16;
    st.icol1 = 40, st.icol2 = 600, st.irow1 = 20, st.irow2 = 340;
    st.gridColour = 7, st.markerColour = 13, st.locusColour = 14;
  } else if (st.displayMode == 2) {
    st.screenModeCode = 6;
    st.icol1 = 40, st.icol2 = 600, st.irow1 = 10, st.irow2 = 190;
  } else {
    st.screenModeCode = 4;
    st.icol1 = 10, st.icol2 = 310, st.irow1 = 10, st.irow2 = 190;
    st.gridColour = 3, st.markerColour = 2, st.locusColour = 1;
  }
}

// A yes/no question that accepts nothing else: any other answer beeps and
// waits for another line, with no new prompt. True for yes.
bool askYesNoUntilAnswered(const Services& svc, RunState& st, std::string_view text) {
  prompt(svc.io, text);
  for (;;) {
    readAnswer(svc.io, kBlankNullChar, st);
    if (isYes(st.answer[0])) return true;
    if (isNo(st.answer[0])) return false;
    svc.speaker.beep();
  }
}

// Before a later plot pass: anything but "n" or "N" asks for a new
// destination. The listing file follows the destination; a file opened here
// takes the name already held, as no name is asked.
void offerOutputChange(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  prompt(io, kChangeOutputPrompt);
  readAnswer(io, kChar, st);
  if (isNo(st.answer[0])) return;
  prompt(io, kNewDestinationPrompt);
  readNumber(io, st.outputDestination);
  bool open = st.listingFileOpen == 1;
  bool wantFile = st.outputDestination == 2;
  if (open != wantFile) d.toggleListingFile(st.listingFileName, st.listingFileOpen);
}

// Display mode, printer, listing destination and problem source, then the
// problem typed in or loaded.
void askStartUpQuestions(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  io.writeFormatted(kConsole, kDisplayMenu);
  prompt(io, kDisplayPrompt);
  readNumber(io, st.displayMode);
  applyDisplayMode(st);

  // Done for every problem: the unit is already connected from the second
  // problem on, and an open with the same name leaves it as it is.
  io.openUnit(kPrinterUnit, kPrinterDevice);

  // A destination other than 0, 1 or 2 is kept: it is the listing unit.
  io.writeFormatted(kConsole, kDestinationMenu);
  readNumber(io, st.outputDestination);
  if (st.outputDestination == 2) {
    prompt(io, kFileNamePrompt);
    io.readFormatted(kConsole, kChar, {std::span<char>(st.listingFileName)});
    st.listingFileOpen = 0;
    d.toggleListingFile(st.listingFileName, st.listingFileOpen);
  }

  io.writeFormatted(kConsole, kSourceMenu);
  prompt(io, kSourcePrompt);
  readNumber(io, st.problemSource);
  if (st.problemSource == 1)
    d.enterProblem();
  else
    d.loadProblem();
}

// Asked once; the listing file is closed whatever the answer, and an answer
// that is neither yes nor no beeps and saves nothing.
void offerSave(Dialogue& d) {
  textio::TextIO& io = d.services().io;
  RunState& st = d.state();
  prompt(io, kSavePrompt);
  readAnswer(io, kChar, st);
  if (st.listingFileOpen == 1) d.toggleListingFile(st.listingFileName, st.listingFileOpen);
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
    } while (askYesNoUntilAnswered(svc_, st_, kRerunPrompt));

    offerSave(*this);
    if (!askYesNoUntilAnswered(svc_, st_, kAnotherPrompt)) svc_.io.stopRun();
  }
}

}  // namespace rl::dialogue
