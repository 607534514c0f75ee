/*
 * Feeds lists of words to the command line parser and compares the options, leftover name words
 * and error text that come back. Reading runs from left to right until a word that is no option or
 * a bare "--", and what follows goes untouched into the name words. Options that were not given
 * keep their defaults, and a refused word shows up as an error text in the result. Several tests
 * also search the usage text, so an option renamed in one place only is noticed.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

TEST(OptionsTest, StopsAtFirstNonOptionWord) {
  auto r = parseOptions({"--printer=out.txt", "listing.lst", "--sketch"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.printer, "out.txt");
  EXPECT_FALSE(r.options.sketch);
  // The second "--sketch" looks like an option but comes after a name, so it is kept as a word and
  // the sketch flag stays off.
  EXPECT_EQ(r.options.nameWords, (std::vector<std::string>{"listing.lst", "--sketch"}));
}

TEST(OptionsTest, DoubleDashEndsOptions) {
  auto r = parseOptions({"--sketch", "--", "--help"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.sketch);
  EXPECT_FALSE(r.options.help);
  // The "--" itself is dropped; only the words behind it become name words.
  EXPECT_EQ(r.options.nameWords, (std::vector<std::string>{"--help"}));
}

TEST(OptionsTest, StrictIsOffUnlessGiven) {
  EXPECT_FALSE(parseOptions({}).options.strict);
  EXPECT_TRUE(parseOptions({"--strict", "x.lst"}).options.strict);
  EXPECT_FALSE(parseOptions({"--", "--strict"}).options.strict);
  // The two blanks on each side are part of the search, so the usage layout must keep them around
  // the option.
  EXPECT_NE(usageText().find("  --strict  "), std::string::npos);
}

TEST(OptionsTest, DampingGridIsOffUnlessGiven) {
  EXPECT_FALSE(parseOptions({}).options.dampingGrid);
  EXPECT_TRUE(parseOptions({"--damping-grid"}).options.dampingGrid);
  EXPECT_FALSE(parseOptions({"--", "--damping-grid"}).options.dampingGrid);
  EXPECT_NE(usageText().find("  --damping-grid  "), std::string::npos);
  EXPECT_TRUE(parseOptions({"--complete-roots"}).options.completeRoots);
  EXPECT_FALSE(parseOptions({"--", "--complete-roots"}).options.completeRoots);
  EXPECT_FALSE(parseOptions({}).options.completeRoots);
  EXPECT_NE(usageText().find("  --complete-roots  "), std::string::npos);
}

TEST(OptionsTest, ReadsEveryValueOption) {
  // Values are taken as they stand after the first equals sign, including the bar and blanks of a
  // printer command and the %d of a picture pattern.
  auto r = parseOptions({"--printer=|lp -d x", "--aux=line.txt", "--display=none",
                         "--png=plot-%d.png", "--png-native"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.printer, "|lp -d x");
  EXPECT_EQ(r.options.aux, "line.txt");
  EXPECT_EQ(r.options.display, DisplayChoice::None);
  EXPECT_EQ(r.options.pngPattern, "plot-%d.png");
  EXPECT_TRUE(r.options.pngNative);
}

TEST(OptionsTest, ReadsThePictureFileOptions) {
  auto r = parseOptions({"--svg=plot-%d.svg", "--pdf=plot.pdf", "--style=report"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.svgPattern, "plot-%d.svg");
  EXPECT_EQ(r.options.pdfPattern, "plot.pdf");
  EXPECT_EQ(r.options.style, PictureStyle::Report);
  // When an option is repeated the later one wins.
  EXPECT_EQ(parseOptions({"--style=report", "--style=screen"}).options.style, PictureStyle::Screen);
  const Options none = parseOptions({}).options;
  EXPECT_FALSE(none.svgPattern.has_value());
  EXPECT_FALSE(none.pdfPattern.has_value());
  EXPECT_EQ(none.style, PictureStyle::Screen);
  for (const char* option : {"  --svg=PATTERN  ", "  --pdf=PATTERN  ", "  --style=STYLE  "})
    EXPECT_NE(usageText().find(option), std::string::npos) << option;
}

TEST(OptionsTest, ReadsTheTracedLocusOptions) {
  // The comma in the second file name is plain text here; only a gain list is split at commas.
  auto r = parseOptions({"--branches", "--csv=poles.csv", "--trace-csv=a,b.csv"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.branches);
  EXPECT_EQ(r.options.csv, "poles.csv");
  EXPECT_EQ(r.options.traceCsv, "a,b.csv");
  const Options none = parseOptions({}).options;
  EXPECT_FALSE(none.branches);
  EXPECT_FALSE(none.csv.has_value());
  EXPECT_FALSE(none.traceCsv.has_value());
}

TEST(OptionsTest, TerminalPictureNamesAKindOrIsLeftUnset) {
  using host::TerminalPicture;
  // Unset and Auto are different results: an explicit auto overrides RL_TERMINAL_PICTURE when the
  // presentation is built, while an unset option lets the variable decide.
  EXPECT_FALSE(parseOptions({}).options.terminalPicture.has_value());
  const std::pair<const char*, TerminalPicture> cases[] = {
      {"--terminal-picture=kitty", TerminalPicture::Kitty},
      {"--terminal-picture=inline", TerminalPicture::Inline},
      {"--terminal-picture=sixel", TerminalPicture::Sixel},
      {"--terminal-picture=blocks", TerminalPicture::HalfBlocks},
      {"--terminal-picture=auto", TerminalPicture::Auto},
  };
  for (const auto& [arg, kind] : cases)
    EXPECT_EQ(parseOptions({arg}).options.terminalPicture, kind);
}

TEST(OptionsTest, RejectsUnknownOptionsAndBadValues) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Two kinds of refusal are told apart. A value option without its equals sign or with nothing
  // behind it, and a plain switch given a value, count as unknown options; a value outside a fixed
  // set is named together with the permitted ones.
  const Case cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--printer"}, "unknown option '--printer'"},
      {{"--csv"}, "unknown option '--csv'"},
      {{"--trace-csv="}, "unknown option '--trace-csv='"},
      {{"--branches=yes"}, "unknown option '--branches=yes'"},
      {{"--display=big"}, "invalid value for --display: 'big' (auto, window, terminal, none)"},
      {{"--terminal-picture=png"},
       "invalid value for --terminal-picture: 'png' (auto, kitty, inline, sixel, blocks)"},
      {{"--terminal-picture"}, "unknown option '--terminal-picture'"},
      {{"--style=fancy"}, "invalid value for --style: 'fancy' (screen, report)"},
      {{"--svg"}, "unknown option '--svg'"},
      {{"--pdf="}, "unknown option '--pdf='"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error, c.error);
}


TEST(OptionsTest, ReadsTheStepResponseOptions) {
  auto r = parseOptions({"--step-at=18.43,27,-1e-3", "--step-csv=s.csv",
                         "--step-figures=f.csv", "--step-png=step-%d.png"});
  ASSERT_EQ(r.error, "");
  // The gains keep the order given, may be negative, and must equal the doubles the compiler makes
  // of the same literals.
  EXPECT_EQ(r.options.stepGains, (std::vector<double>{18.43, 27.0, -1e-3}));
  EXPECT_EQ(r.options.stepCsv, "s.csv");
  EXPECT_EQ(r.options.stepFigures, "f.csv");
  EXPECT_EQ(r.options.stepPng, "step-%d.png");
  const Options none = parseOptions({}).options;
  EXPECT_TRUE(none.stepGains.empty());
  EXPECT_FALSE(none.stepCsv || none.stepFigures || none.stepPng);
  EXPECT_NE(usageText().find("  --step-at=K[,K...]  "), std::string::npos);
}

TEST(OptionsTest, RefusesAGainListThatIsNotAllNumbers) {
  // One bad item refuses the whole list: an empty item at the start, middle or end, a word, a
  // number too large for a double, nan, or a trailing blank.
  for (const char* bad : {"--step-at=1,,2", "--step-at=1,", "--step-at=x", "--step-at=1e999",
                          "--step-at=nan", "--step-at=2 ", "--step-at=,1"}) {
    const auto r = parseOptions({bad});
    // "--step-at=" is ten characters long, so substr(10) leaves the value alone: "--step-at=1,,2"
    // gives "1,,2", which the message quotes whole.
    EXPECT_EQ(r.error, "invalid value for --step-at: '" + std::string(bad).substr(10) +
                           "' (gains separated by commas)")
        << bad;
  }
  // An empty value is turned away before it is read as a list, hence the other message.
  EXPECT_EQ(parseOptions({"--step-at="}).error, "unknown option '--step-at='");
}

}  // namespace
}  // namespace rl::app
