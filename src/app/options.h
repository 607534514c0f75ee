// The command line: options first (GNU style, "--" ends them), then the
// words that serve as file names whenever a file name is left blank.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/root_locus_design.h"
#include "terminal/terminal_picture.h"

namespace rl::app {

enum class DisplayChoice { Auto, Window, Terminal, None };

// How the picture files (--png, --svg, --pdf) look: as the screen shows the
// plot, or dressed for a report (white, titled, with a legend and caption).
enum class PictureStyle { Screen, Report };

struct Options {
  std::optional<std::string> printer;  // --printer=DEST; unset: the default printer
  std::optional<std::string> aux;      // --aux=DEST; unset: line-output.txt
  DisplayChoice display = DisplayChoice::Auto;
  // --terminal-picture=KIND; unset: RL_TERMINAL_PICTURE, else auto
  std::optional<host::TerminalPicture> terminalPicture;
  std::optional<std::string> pngPattern;  // --png=PATTERN, may hold one %d
  bool pngNative = false;                 // --png-native: screen pixels, not 1280x960
  bool sketch = false;                    // --sketch
  bool strict = false;                    // --strict: a typing mistake ends the run
  bool branches = false;                  // --branches
  bool dampingGrid = false;               // --damping-grid
  bool completeRoots = false;             // --complete-roots
  std::optional<std::string> csv;         // --csv=FILE
  std::optional<std::string> traceCsv;    // --trace-csv=FILE
  // --svg=PATTERN and --pdf=PATTERN, numbered as --png; --style=screen|report
  std::optional<std::string> svgPattern;
  std::optional<std::string> pdfPattern;
  PictureStyle style = PictureStyle::Screen;
  std::vector<double> stepGains;          // --step-at=K[,K...]
  std::optional<std::string> stepCsv;     // --step-csv=FILE
  std::optional<std::string> stepFigures; // --step-figures=FILE
  std::optional<std::string> stepPng;     // --step-png=PATTERN, may hold one %d
  std::optional<std::string> stepSvg;     // --step-svg=PATTERN, numbered as --step-png
  std::optional<std::string> stepPdf;     // --step-pdf=PATTERN, numbered as --step-png
  std::optional<design::Target> design;   // --design=ZETA,WN
  std::optional<design::ErrorRequirement> designError;  // --design-error=KIND,VALUE
  std::optional<std::string> designFile;  // --design-file=FILE, may hold one %d
  bool help = false;
  bool version = false;
  std::vector<std::string> nameWords;  // words after the options
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

// Parses argv[1..]. Options stop at "--" or at the first word that does not
// start with "--"; every later word is a file-name word.
ParseResult parseOptions(const std::vector<std::string>& args);

// One line per option, for --help and for the usage message.
std::string usageText();

}  // namespace rl::app
