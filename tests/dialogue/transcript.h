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
// line that a prompt did not leave open. Pieces written by later parts of
// the dialogue (problem entry, gain questions, scale questions) are added
// with record(), prompt() and answer() or a piece of their own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rl::testing {

class Transcript {
 public:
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
    if (open_ && !keep_) screen_ += "\r\n";
    open_ = keep_ = false;
    return *this;
  }
  Transcript& stop() {
    if (open_) screen_ += "\r\n";
    screen_ += "Stop - Program terminated.\r\n";
    open_ = keep_ = false;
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
  std::string script_;
  std::string screen_;
  bool open_ = false;  // a line has been written and not yet ended
  bool keep_ = false;  // ... and it was left open by a prompt
};

}  // namespace rl::testing
