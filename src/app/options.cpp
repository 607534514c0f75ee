/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first fault. parseOptions hands each leading word to applyOption, which compares it with the
 * option names in turn, splits off the text after "=" and gives it to a small converter where
 * plain text is not enough. The converters signal failure by an empty optional or false, and
 * applyOption words the message. A rule that spans several options is checked once the list has
 * been read, so their order does not matter. The words left over become the file-name words.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace rl::app {
namespace {

// Matches NAME=VALUE where VALUE has at least one character; on a mismatch `value` is left alone.
// "--csv=" has 6 characters, not more than 5 + 1, so it does not match and ends up as an unknown
// option.
bool takeValue(std::string_view arg, std::string_view name, std::string& value) {
  // The length test must come first, as it keeps arg[name.size()] in range. The "=" test tells
  // options with a common beginning apart: "--design-error=v,5" has "-" at index 8, so it is not
  // taken for "--design".
  if (arg.size() <= name.size() + 1 || arg.substr(0, name.size()) != name ||
      arg[name.size()] != '=')
    return false;
  value = std::string(arg.substr(name.size() + 1));
  return true;
}

// The match is exact and case-sensitive, so "Auto" gives nullopt, which the caller turns into an
// error.
std::optional<DisplayChoice> displayFrom(std::string_view v) {
  if (v == "auto") return DisplayChoice::Auto;
  if (v == "window") return DisplayChoice::Window;
  if (v == "terminal") return DisplayChoice::Terminal;
  if (v == "none") return DisplayChoice::None;
  return std::nullopt;
}

std::optional<PictureStyle> styleFrom(std::string_view v) {
  if (v == "screen") return PictureStyle::Screen;
  if (v == "report") return PictureStyle::Report;
  return std::nullopt;
}

// A number written in full, as strtod reads it; none for anything else.
std::optional<double> numberFrom(std::string_view v) {
  // from_chars does not depend on the locale and skips neither leading blanks nor a plus sign, so
  // " 2" and "+2" are refused.
  double x = 0.0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // Three ways to fail: no number or one out of range (empty text, "1e999"), text left after the
  // number ("2x"), and "inf" or "nan", which from_chars itself accepts.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

// Gains separated by commas, each a number written in full.
bool gainsFrom(std::string_view v, std::vector<double>& gains) {
  // Gains are gathered in a local list, so `gains` keeps its old content when a later piece is
  // bad.
  std::vector<double> read;
  for (;;) {
    const std::size_t comma = v.find(',');
    // With no comma left, substr(0, npos) takes the whole rest. For "1,2.5" the first round reads
    // "1" and drops two characters, and the second reads "2.5" and ends the loop. A trailing or
    // doubled comma leaves an empty piece, which numberFrom refuses.
    const std::optional<double> k = numberFrom(v.substr(0, comma));
    if (!k) return false;
    read.push_back(*k);
    if (comma == std::string_view::npos) break;
    v.remove_prefix(comma + 1);
  }
  // Replaces the list, so a repeated --step-at does not add to the earlier gains.
  gains = std::move(read);
  return true;
}

// "A,B" split at its one comma.
std::optional<std::pair<std::string_view, std::string_view>> pairFrom(std::string_view v) {
  const auto comma = v.find(',');
  if (comma == std::string_view::npos || v.find(',', comma + 1) != std::string_view::npos)
    return std::nullopt;
  // Either half may be empty, which is left to the callers to refuse. Both are views into the
  // caller's text and must not outlive it.
  return std::pair{v.substr(0, comma), v.substr(comma + 1)};
}

// Reads "ZETA,WN" with both bounds of ZETA excluded: "0.5,4" gives a target of 0.5 and 4, while
// "1,4" and "0.5,0" give none.
std::optional<design::Target> targetFrom(std::string_view v) {
  const auto parts = pairFrom(v);
  if (!parts) return std::nullopt;
  const auto zeta = numberFrom(parts->first), omegaN = numberFrom(parts->second);
  if (!zeta || !omegaN || !(*zeta > 0.0 && *zeta < 1.0) || !(*omegaN > 0.0)) return std::nullopt;
  return design::Target{*zeta, *omegaN};
}

// Reads "KIND,VALUE": "v,10" becomes a velocity requirement of 10. The value must be above zero,
// and the kind must be exactly one of the three lower-case letters.
std::optional<design::ErrorRequirement> requirementFrom(std::string_view v) {
  const auto parts = pairFrom(v);
  if (!parts) return std::nullopt;
  const auto value = numberFrom(parts->second);
  if (!value || !(*value > 0.0)) return std::nullopt;
  const std::string_view kind = parts->first;
  if (kind == "p") return design::ErrorRequirement{design::ErrorKind::Position, *value};
  if (kind == "v") return design::ErrorRequirement{design::ErrorKind::Velocity, *value};
  if (kind == "a") return design::ErrorRequirement{design::ErrorKind::Acceleration, *value};
  return std::nullopt;
}

// Applies one option word; returns an error text, empty when it was good.
std::string applyOption(std::string_view arg, Options& o) {
  // Shared by all the takeValue calls below; it is written only by the one that matches, so the
  // branch taken sees its own value.
  std::string v;
  if (arg == "--help") {
    // Only a flag is set and parsing goes on, so a bad option after --help still yields an error.
    o.help = true;
  } else if (arg == "--version") {
    o.version = true;
  } else if (arg == "--sketch") {
    o.sketch = true;
  } else if (arg == "--strict") {
    o.strict = true;
  } else if (arg == "--branches") {
    o.branches = true;
  } else if (arg == "--damping-grid") {
    o.dampingGrid = true;
  } else if (arg == "--complete-roots") {
    o.completeRoots = true;
  } else if (takeValue(arg, "--csv", v)) {
    // File names and patterns are stored as typed, without touching the disk, and a repeated
    // option overwrites the earlier value.
    o.csv = v;
  } else if (takeValue(arg, "--trace-csv", v)) {
    o.traceCsv = v;
  } else if (takeValue(arg, "--step-at", v)) {
    if (!gainsFrom(v, o.stepGains))
      return "invalid value for --step-at: '" + v + "' (gains separated by commas)";
  } else if (takeValue(arg, "--step-csv", v)) {
    o.stepCsv = v;
  } else if (takeValue(arg, "--step-figures", v)) {
    o.stepFigures = v;
  } else if (takeValue(arg, "--step-png", v)) {
    o.stepPng = v;
  } else if (takeValue(arg, "--step-svg", v)) {
    o.stepSvg = v;
  } else if (takeValue(arg, "--step-pdf", v)) {
    o.stepPdf = v;
  } else if (takeValue(arg, "--design", v)) {
    // A bad value clears any earlier target, but the error returned next ends the parse, so the
    // cleared field is not mistaken for an option that was not given.
    o.design = targetFrom(v);
    if (!o.design)
      return "invalid value for --design: '" + v + "' (ZETA,WN with 0 < ZETA < 1 and WN > 0)";
  } else if (takeValue(arg, "--design-error", v)) {
    o.designError = requirementFrom(v);
    if (!o.designError)
      return "invalid value for --design-error: '" + v + "' (KIND,VALUE: KIND p, v or a, VALUE > 0)";
  } else if (takeValue(arg, "--design-file", v)) {
    o.designFile = v;
  } else if (arg == "--png-native") {
    o.pngNative = true;
  } else if (takeValue(arg, "--printer", v)) {
    o.printer = v;
  } else if (takeValue(arg, "--aux", v)) {
    o.aux = v;
  } else if (takeValue(arg, "--png", v)) {
    o.pngPattern = v;
  } else if (takeValue(arg, "--svg", v)) {
    o.svgPattern = v;
  } else if (takeValue(arg, "--pdf", v)) {
    o.pdfPattern = v;
  } else if (takeValue(arg, "--style", v)) {
    // The field is a plain value with a default, so the result goes through a local optional and
    // the field changes only when the word is known.
    auto style = styleFrom(v);
    if (!style) return "invalid value for --style: '" + v + "' (screen, report)";
    o.style = *style;
  } else if (takeValue(arg, "--display", v)) {
    auto d = displayFrom(v);
    if (!d) return "invalid value for --display: '" + v + "' (auto, window, terminal, none)";
    o.display = *d;
  } else if (takeValue(arg, "--terminal-picture", v)) {
    o.terminalPicture = host::terminalPictureNamed(v);
    if (!o.terminalPicture)
      return "invalid value for --terminal-picture: '" + v +
             "' (auto, kitty, inline, sixel, blocks)";
  } else {
    // Misspelt names end here, and so do known ones in the wrong form: "--csv" without a value, or
    // "--sketch=1" with one it does not take.
    return "unknown option '" + std::string(arg) + "'";
  }
  return {};
}

}  // namespace

// On an error the result holds the options applied before the fault and no file-name words, so
// `error` must be looked at first.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Stepping past "--" keeps it out of the file names: for "--sketch -- --csv=x" the loop ends
    // with i at 2, and "--csv=x" becomes a file-name word.
    if (arg == "--") {
      ++i;
      break;
    }
    // A word with a single dash, such as "-x", or an empty one is a file name and ends the
    // options. i stays on it so that it is kept.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") break;
    r.error = applyOption(arg, r.options);
    if (!r.error.empty()) return r;
  }
  // Tested after the loop so that --design may come after the options that need it. When both of
  // those are present without it, the message names --design-error.
  if (!r.options.design && (r.options.designError || r.options.designFile)) {
    r.error = std::string(r.options.designError ? "--design-error" : "--design-file") +
              " needs --design=ZETA,WN";
    return r;
  }
  // i is the first word not consumed as an option; when all were options it equals the size and
  // the list is empty.
  r.options.nameWords.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return r;
}

// The adjacent literals join into one string, so each line carries its own newline. The list is
// kept by hand apart from applyOption, so a new option has to be entered in both.
std::string usageText() {
  return "Usage: rootlocus [OPTION]... [FILE-NAME]...\n"
         "Interactive root-locus analyser for single-loop control systems.\n"
         "Words after the options are used, in order, whenever a file name is left blank.\n"
         "\n"
         "  --printer=DEST    where the printer listing (destination 1) goes: a file\n"
         "                    (appended to) or |command; default |lp when lp is on\n"
         "                    PATH, else printer-output.txt in the current folder\n"
         "  --aux=DEST        output of the LINE device, a file or |command;\n"
         "                    default line-output.txt\n"
         "  --display=MODE    how the plot is shown: auto, window, terminal or none\n"
         "                    (default auto: a window, else the terminal, else PNG\n"
         "                    files rootlocus-N.png named on standard error)\n"
         "  --terminal-picture=KIND  the picture in the terminal: kitty, inline,\n"
         "                    sixel, blocks or auto (default: what the terminal\n"
         "                    answers it can show; RL_TERMINAL_PICTURE sets it too)\n"
         "  --png=PATTERN     write a PNG of the plot at each key wait; %d is the wait number\n"
         "  --png-native      PNG at the screen's own pixels instead of 1280x960\n"
         "  --svg=PATTERN     write an SVG of the plot at each key wait, numbered as --png\n"
         "  --pdf=PATTERN     write a PDF of the plot at each key wait, numbered as --png\n"
         "  --style=STYLE     how the PNG, SVG and PDF pictures look: screen (default),\n"
         "                    as the screen shows the plot, or report: white, with axis\n"
         "                    titles, a legend and a caption naming the open loop\n"
         "  --sketch          add the sketching rules to the listing and the plot,\n"
         "                    with the gains of interest and a suggested sweep\n"
         "  --branches        draw the traced branches of the locus on the plot\n"
         "  --damping-grid    draw lines of constant damping ratio and circles of\n"
         "                    constant natural frequency on the plot\n"
         "  --complete-roots  find the roots the listed root finder gives up on\n"
         "                    (.1000E+39) in double, for the listing, plot and CSV\n"
         "  --csv=FILE        write every swept closed-loop pole to FILE as CSV\n"
         "  --trace-csv=FILE  write the traced branches to FILE as CSV\n"
         "  --step-at=K[,K...]  the closed loop's unit step response at these gains,\n"
         "                    for every problem (and at every gain picked on the plot)\n"
         "  --step-csv=FILE   write each step response to FILE as CSV: gain,time,response\n"
         "  --step-figures=FILE  write each response's final value, overshoot, peak,\n"
         "                    rise and settling time and stability to FILE as CSV\n"
         "  --step-png=PATTERN  write a PNG of each step response; %d is its number\n"
         "  --step-svg=PATTERN  write an SVG of each step response, numbered as --step-png\n"
         "  --step-pdf=PATTERN  write a PDF of each step response, numbered as --step-png\n"
         "  --design=ZETA,WN  list a design by the root locus for every problem: the\n"
         "                    gain and lead networks that put closed-loop poles at\n"
         "                    damping ratio ZETA and natural frequency WN\n"
         "  --design-error=KIND,VALUE  add a lag network that raises the error\n"
         "                    constant KIND (p, v or a) to VALUE\n"
         "  --design-file=FILE  write the compensated loop of the least-gain design as\n"
         "                    a problem file; %d is the problem number\n"
         "  --strict          at a terminal too, an answer or file name that cannot be\n"
         "                    read ends the run with the error report, as with\n"
         "                    redirected input (default: it is reported and asked again)\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "  --                end of options\n"
         "\n"
         "At the plot's key wait, A adds twenty more gains; any other key goes on.\n"
         "See rootlocus(1) for the dialogue and the file formats.\n";
}

}  // namespace rl::app
