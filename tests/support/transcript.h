// Expected console bytes of a dialogue, built from named pieces together
// with the input lines that answer them.
//
//   Transcript t;
//   t.startUp("1", "0", "1").rerun({"N"}).save("N").another({"N"}).stop();
//   rig(t.script()) ... EXPECT_EQ(out, t.screen());
//
// The console rules are applied as records are added: the first character
// of a record is its line control (a blank: a line end only when a line is
// open), a prompt leaves its line open for the answer, a read ends an open
// line that a prompt did not leave open. With redirected input or output
// (the default, as in every test that scripts its input) the prompt's line
// stays open after the answer, so the next record continues it with its
// first character shown; at a terminal the answer ends it. Problem entry, the gain questions,
// the scale questions and the key that ends a plot pass have pieces of their
// own; anything else is added with record(), prompt() and answer().
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/fakes.h"

namespace rl::testing {

// One factored transfer function as typed: the real roots of a group on one
// line, each complex pair ("re,im") on a line of its own.
struct Factored {
  std::vector<std::string> realZeros;
  std::vector<std::string> zeroPairs;
  std::string gain = "1";
  std::vector<std::string> realPoles;
  std::vector<std::string> polePairs;
};

// One unfactored transfer function as typed: each order, and the line of
// its coefficients.
struct Unfactored {
  std::string numOrder, numCoefficients, denOrder, denCoefficients;
};

class Transcript {
 public:
  explicit Transcript(Console console = Console::Redirected) : console_(console) {}

  // ---- console primitives ----
  Transcript& record(std::string_view rec) {
    if (keep_) {
      screen_ += rec;
    } else {
      if (open_) screen_ += "\r\n";
      if (!rec.empty()) screen_ += rec.substr(1);
    }
    open_ = true;
    keep_ = false;
    return *this;
  }
  Transcript& records(std::initializer_list<std::string_view> recs) {
    for (auto r : recs) record(r);
    return *this;
  }
  Transcript& prompt(std::string_view text) {
    record(text);
    keep_ = true;
    return *this;
  }
  // One line typed in answer to the question on the screen.
  Transcript& answer(std::string_view line) {
    script_ += line;
    script_ += '\n';
    return read();
  }
  // The two lines that report a failed statement on the console when a
  // person's mistake is asked again; they end a line left open.
  Transcript& report(std::string_view statement, std::string_view condition) {
    closeConsole();
    screen_ += std::string(statement) + "\r\n" + std::string(condition) + "\r\n";
    return *this;
  }
  Transcript& stop() {
    closeConsole();
    screen_ += "Stop - Program terminated.\r\n";
    return *this;
  }

  // The text I/O layer's own question for a blank file name: it ends an
  // open line, and its answer is read on the question's line.
  Transcript& nameAsked(int unit) {
    closeConsole();
    screen_ += "File name missing or blank - please enter file name\r\nUNIT ";
    screen_ += std::to_string(unit);
    screen_ += "? ";
    return *this;
  }

  // ---- the start-up questions ----
  Transcript& displayMode(std::string_view a) {
    records({"               Choose graphics display mode",
             "                    1=EGA (640x350, 16 color)",
             "                    2=CGA Hi-Res (640x200, B&W)",
             "                    3=CGA Med-Res (320x200, 4 color)"});
    return prompt("     Enter 1, 2 or 3 ==> ").answer(a);
  }
  // The destination has no prompt of its own: it is typed under the menu.
  Transcript& destination(std::string_view a) {
    records({"   Type a number indicating where output is to appear.", "          0 -- Screen only",
             "          1 -- Screen+Printer", "          2 -- Screen+Disk drive"});
    return answer(a);
  }
  Transcript& fileName(std::string_view a) { return prompt("  Output file name? ").answer(a); }
  Transcript& source(std::string_view a) {
    records({"               Problem will be entered from:", "                    1=Keyboard",
             "                    2=Disk"});
    return prompt("     Enter 1 or 2 ==> ").answer(a);
  }
  // Display mode, destination (with the file name when it is "2") and
  // problem source.
  Transcript& startUp(std::string_view mode, std::string_view dest, std::string_view src,
                      std::string_view listingName = "") {
    displayMode(mode).destination(dest);
    if (dest == "2") fileName(listingName);
    return source(src);
  }

  // ---- problem entry ----
  // A message line (it ends its line) and the line typed under it.
  Transcript& ask(std::string_view message, std::string_view a) {
    return record(message).answer(a);
  }
  Transcript& gForm(std::string_view a) {
    records({"  FORM OF TRANSFER FUNCTION G(S):", "       1= FACTORED (POLES AND ZEROS SPECIFIED)",
             "       2= UNFACTORED  (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)"});
    return answer(a);
  }
  Transcript& hForm(std::string_view a) {
    records({"  FORM OF TRANSFER FUNCTION H(S):", "       1=FACTORED(POLES AND ZEROS SPECIFIED)",
             "       2=UNFACTORED(COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)",
             "       3=H(S) IS ONE(UNITY FEEDBACK)"});
    return answer(a);
  }
  // The questions of a factored G(s) or H(s) (tf is 'G' or 'H') after the
  // form answer.
  Transcript& factored(char tf, const Factored& f) {
    rootGroup(tf, "ZEROS", f.realZeros, f.zeroPairs);
    ask("  GAIN TERM", f.gain);
    return rootGroup(tf, "POLES", f.realPoles, f.polePairs);
  }
  Transcript& unfactored(char tf, const Unfactored& u) {
    const bool g = tf == 'G';
    ask(g ? "  M= ORDER OF NUMERATOR OF G(S)" : "  M=ORDER OF NUMERATOR OF H(S)", u.numOrder);
    ask(g ? "  COEFFICIENTS OF NUMERATOR OF G: B(M),B(M-1),...,B(0)"
          : "  COEFFICIENTS OF NUMERATOR OF H: C(M),C(M-1),...,C(0)",
        u.numCoefficients);
    ask(g ? "  N= ORDER OF DENOMINATOR OF G(S)" : "  N=ORDER OF DENOMINATOR OF H(S)", u.denOrder);
    return ask(g ? "  COEFFICIENTS OF DENOMINATOR OF G: A(N),A(N-1),...,A(0)"
                 : "  COEFFICIENTS OF DENOMINATOR OF H: A(N),A(N-1),...,A(0)",
               u.denCoefficients);
  }
  Transcript& factoredG(const Factored& f) { return gForm("1").factored('G', f); }
  Transcript& unfactoredG(const Unfactored& u) { return gForm("2").unfactored('G', u); }
  Transcript& factoredH(const Factored& f) { return hForm("1").factored('H', f); }
  Transcript& unfactoredH(const Unfactored& u) { return hForm("2").unfactored('H', u); }
  Transcript& unityH() { return hForm("3"); }

  // ---- the problem file ----
  Transcript& loadFrom(std::string_view name) {
    return prompt("     Input File Name?? (d:name.ext) ").answer(name);
  }
  Transcript& saveAs(std::string_view name) {
    return prompt("    Name of Savefile?? (d:name.ext) ").answer(name);
  }

  // ---- a plot pass ----
  // The gain line ("initial increment multiplier") and the number of points.
  Transcript& gains(std::string_view sweep, std::string_view points) {
    ask("  GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", sweep);
    return ask("  NUMBER OF ROOT LOCUS POINTS WANTED", points);
  }
  Transcript& outOfRange() { return record("    Data out of autoscaling range."); }
  Transcript& manualScale(std::string_view top, std::string_view minimum,
                          std::string_view divisions) {
    prompt("    Enter maximum scale value. ==> ").answer(top);
    prompt("    Enter minimum scale value. ==> ").answer(minimum);
    return prompt("    Enter number of major divisions ==> ").answer(divisions);
  }
  // The key at the end of a plot pass: with redirected input one line whose
  // first character is the key (empty for Enter). The console shows nothing.
  Transcript& key(std::string_view line) {
    script_ += line;
    script_ += '\n';
    return *this;
  }

  // ---- between plot passes ----
  Transcript& changeOutput(std::string_view a) {
    return prompt("     Change Output Options?? (Y/N) ").answer(a);
  }
  Transcript& newDestination(std::string_view a) {
    return prompt("     0=scn only; 1=+prnt; 2=+disk; (1,2,3)? ").answer(a);
  }
  // The rerun question, then every line it reads until one is accepted.
  Transcript& rerun(std::initializer_list<std::string_view> lines) {
    prompt("  Change gain range and run again? (Y/N) ");
    for (auto l : lines) answer(l);
    return *this;
  }

  // ---- the end of a problem ----
  Transcript& save(std::string_view a) {
    return prompt("     Save this problem to disk?? (Y/N) ").answer(a);
  }
  Transcript& another(std::initializer_list<std::string_view> lines) {
    prompt("  Do you want to do another problem? (Y/N) ");
    for (auto l : lines) answer(l);
    return *this;
  }

  // The input lines, each ended by LF.
  const std::string& script() const { return script_; }
  // The console bytes up to the last piece added.
  const std::string& screen() const { return screen_; }

 private:
  // A count question, then (for a count not 0) the message that announces
  // the values and the values typed.
  Transcript& rootGroup(char tf, std::string_view kind, const std::vector<std::string>& reals,
                        const std::vector<std::string>& pairs) {
    const std::string of = std::string(" OF ") + tf;
    ask("  NUMBER OF REAL " + std::string(kind) + of, std::to_string(reals.size()));
    if (!reals.empty()) {
      std::string line;
      for (const auto& r : reals) line += (line.empty() ? "" : " ") + r;
      ask("  THE " + i2(reals.size()) + " REAL " + std::string(kind) + of, line);
    }
    ask("  NUMBER OF PAIRS OF COMPLEX " + std::string(kind) + of, std::to_string(pairs.size()));
    if (!pairs.empty()) {
      record("  THE " + i2(pairs.size()) + " PAIRS OF COMPLEX " + std::string(kind) + of + ".");
      record("       ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)");
      for (const auto& p : pairs) answer(p);
    }
    return *this;
  }
  Transcript& read() {
    if (open_ && !keep_) {
      screen_ += "\r\n";
      open_ = false;
    }
    if (console_ == Console::Terminal) open_ = keep_ = false;
    return *this;
  }
  Transcript& closeConsole() {
    if (open_) screen_ += "\r\n";
    open_ = keep_ = false;
    return *this;
  }
  // A count below 100 in two positions.
  static std::string i2(std::size_t n) { return (n < 10 ? " " : "") + std::to_string(n); }

  Console console_;
  std::string script_;
  std::string screen_;
  bool open_ = false;  // a line has been written and not yet ended
  bool keep_ = false;  // ... and it was left open by a prompt
};

}  // namespace rl::testing
