// One combined question to the terminal about the pictures it can show, and
// the reading of its answers.
//
// The question asks, in this order: the kitty graphics protocol (a query
// action on a one-pixel image), the terminal's name and version (XTVERSION),
// its cell size in the inline-image protocol's own report, the largest
// sixel graphic (XTSMGRAPHICS), the cell size and the text area in pixels
// (window reports 16 and 14), and last the primary device attributes.
// Terminals answer in order and every terminal answers the device
// attributes, so once that answer is in, every other answer that will ever
// come is in too; a terminal that answers nothing costs the one time limit.
//
// The answers are removed from the input wherever they lie among what was
// typed; anything else stays for the dialogue. Every form an answer to
// these questions takes is removed, whatever it says (an error status
// included), so none is ever read as typed.
//
// A multiplexer (tmux, GNU screen) is not asked the kitty and inline-image
// questions: it takes an application string as the window's title, which
// its status line shows and keeps, and its passthrough is off unless the
// user turned it on. The Linux console, which prints strings it does not
// know, is asked only for its device attributes.
#pragma once

#include <string>
#include <string_view>

#include "os/stdin_input.h"
#include "seams/streams.h"

namespace rl::host {

struct TerminalAnswers {
  bool answered = false;      // the device attributes came back
  bool sixel = false;         // the attributes list 4 (sixel graphics)
  bool kitty = false;         // the kitty graphics query was answered OK
  bool inlineImages = false;  // the terminal shows inline images (by its report or its name)
  int graphicWidth = 0;       // largest sixel graphic; 0 when not told
  int graphicHeight = 0;
  int cellWidth = 0;  // pixels of one text cell; 0 when not told
  int cellHeight = 0;
  int areaWidth = 0;  // pixels of the whole text area; 0 when not told
  int areaHeight = 0;
  std::string name;  // the XTVERSION answer, "" when not told
};

inline constexpr std::string_view kTerminalQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics
    "\x1b[>0q"                                    // XTVERSION
    "\x1b]1337;ReportCellSize\x07"                // inline-image protocol
    "\x1b[?2;1;0S"                                // XTSMGRAPHICS: largest graphic
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[14t"                                    // text area in pixels
    "\x1b[c";                                     // device attributes, the sentinel

// The questions without the two that a multiplexer keeps or shows.
inline constexpr std::string_view kMultiplexerQuery =
    "\x1b[>0q"
    "\x1b[?2;1;0S"
    "\x1b[16t"
    "\x1b[14t"
    "\x1b[c";

// The sentinel alone.
inline constexpr std::string_view kAttributesQuery = "\x1b[c";

// What the environment says the terminal is, for the questions it is sent.
enum class TerminalKind {
  kDirect,       // a terminal emulator: every question
  kMultiplexer,  // tmux or GNU screen between the program and the terminal
  kTextConsole,  // the Linux console: the device attributes only
  kDumb,         // TERM unset or "dumb": nothing is asked
};

// From TERM and the variables tmux (TMUX) and screen (STY) set in their
// panes; a null pointer is an unset variable.
TerminalKind terminalKindFrom(const char* term, const char* tmux, const char* sty);
std::string_view terminalQueryFor(TerminalKind kind);

// How long the answers may take: a terminal that answers nothing costs
// kFirstAnswerMs; once an answer has begun to come, the rest may take until
// kAllAnswersMs from the start.
inline constexpr int kFirstAnswerMs = 100;
inline constexpr int kAllAnswersMs = 1000;

// What the bytes received so far say. `answers` holds every answer found;
// `complete` is set once the device attributes are among them; `length` is
// how many bytes `withoutAnswers` came from (a cut-off answer at the end is
// left unread).
struct AnswerScan {
  TerminalAnswers answers;
  bool complete = false;
  std::string withoutAnswers;  // the other bytes, in order
  std::size_t length = 0;
};
AnswerScan scanAnswers(std::string_view bytes);

// The answer at the front of `bytes`, when a whole one is there: its
// length, with what it says added to `answers`; 0 when the front is no
// answer or only the start of one. The key wait uses it to take answers
// that come while it waits (late ones, or those to kGraphicSizeQuery).
std::size_t takeAnswerAtFront(std::string_view bytes, TerminalAnswers& answers);

// The front of `bytes` is the start of a sequence that may become an answer
// (more than a lone ESC): the key wait waits a little for the rest before it
// reads the bytes as keys.
bool answerBegun(std::string_view bytes);

// The largest sixel graphic alone, asked again after the window's size
// changed (xterm answers its window's size).
inline constexpr std::string_view kGraphicSizeQuery = "\x1b[?2;1;0S";

// Told of answers the key wait took out of the input.
class AnswerListener {
 public:
  virtual ~AnswerListener() = default;
  virtual void answered(const TerminalAnswers& answers) = 0;
};

// Sends `query` on `out` and reads the answers from `input` (raw mode for
// the wait) for at most `firstMs` until the first byte comes, and then for
// at most `allMs` from the start, then removes them from the input. Nothing
// is asked when the input is not a terminal, or the query is empty.
TerminalAnswers queryTerminal(StdinInput& input, seams::OutputStream& out, int firstMs,
                              int allMs, std::string_view query = kTerminalQuery);

}  // namespace rl::host
