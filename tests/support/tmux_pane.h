// A tmux pane of fixed size that runs the program as a person would: keys
// are typed with send-keys and the screen is read back with capture-pane.
//
// Each pane has a tmux server of its own (a private socket), so nothing of
// the user's sessions is touched, and the server is killed whatever happens.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rl::testing {

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

inline std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

inline bool tmuxAvailable() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

// Polls for a file, for at most about ten seconds. Returns whether it came.
inline bool waitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (::access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Waits for the file `sign`, which the program writes just before it waits
// for a key, then a little longer for the wait to begin. Returns whether
// the file came.
inline bool waitForKeyWait(const std::string& sign) {
  if (!waitForFile(sign)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return true;
}

// A question as the screen shows it, and the line a person types for it.
using TypedAnswer = std::pair<std::string, std::string>;

// G(s) = 1/(s(s+1)(s+2)) in factored form with unity feedback, as a person
// types it: from the G form menu to the H form menu.
inline std::vector<TypedAnswer> threePoleEntry() {
  return {
      {" 2= UNFACTORED  (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)", "1"},
      {" NUMBER OF REAL ZEROS OF G", "0"},
      {" NUMBER OF PAIRS OF COMPLEX ZEROS OF G", "0"},
      {" GAIN TERM", "1"},
      {" NUMBER OF REAL POLES OF G", "3"},
      {" THE  3 REAL POLES OF G", "0 -1 -2"},
      {" NUMBER OF PAIRS OF COMPLEX POLES OF G", "0"},
      {"      3=H(S) IS ONE(UNITY FEEDBACK)", "3"},
  };
}

// From the first question to the number of points: the EGA screen, the
// listing to the printer, 1/(s(s+1)(s+2)) from the keyboard, gains 0, 0.5,
// 1, ... and ten points.
inline std::vector<TypedAnswer> threePoleRunToTheKeyWait() {
  std::vector<TypedAnswer> answers = {
      {"Enter 1, 2 or 3 ==>", "1"},
      {"2 -- Screen+Disk drive", "1"},
      {"Enter 1 or 2 ==>", "1"},
  };
  for (const TypedAnswer& a : threePoleEntry()) answers.push_back(a);
  answers.push_back({" GAIN VARIABLES: INITIAL GAIN,INCREMENT,MULTIPLIER", "0 0.5 1"});
  answers.push_back({" NUMBER OF ROOT LOCUS POINTS WANTED", "10"});
  return answers;
}

class TmuxPane {
 public:
  static constexpr int kColumns = 100;
  static constexpr int kLines = 40;

  // Starts `command` (a shell command line) in a detached session of
  // `columns` x `lines`. When the command ends, the pane shows "[exit N]"
  // and stays, so its last screen can still be read.
  TmuxPane(const std::string& command, const std::string& cwd, int columns = kColumns,
           int lines = kLines) {
    static int counter = 0;
    socket_ = "rl-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string wrapped = command + "; echo \"[exit $?]\"; sleep 60";
    started_ =
        tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " +
             std::to_string(lines) + " -c " + shellQuote(cwd) + " " + shellQuote(wrapped)) == 0;
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }

  // Types the text as it stands (no key names), then Enter when asked.
  void type(const std::string& text, bool enter = true) {
    if (!text.empty()) tmux("send-keys -t main -l -- " + shellQuote(text));
    if (enter) tmux("send-keys -t main Enter");
  }
  // Makes the pane `columns` x `lines`, as a person resizing the window
  // would; the program is sent SIGWINCH.
  void resize(int columns, int lines) {
    tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(lines));
  }
  // A key by its tmux name, such as C-d.
  void key(const std::string& name) { tmux("send-keys -t main " + name); }

  std::string screen() { return commandOutput(base() + " capture-pane -p -t main"); }
  // The screen with its colours and attributes as escape sequences.
  std::string screenWithColours() { return commandOutput(base() + " capture-pane -p -e -t main"); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream in(screen());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // A tmux format expanded for the pane, such as "#{alternate_on}".
  std::string format(const std::string& text) {
    std::string out = commandOutput(base() + " display-message -p -t main " + shellQuote(text));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // Polls the screen until `text` appears, for at most about ten seconds.
  // Returns whether it appeared.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Types each answer once its question shows; false when one never shows.
  bool answer(const std::vector<TypedAnswer>& answers) {
    for (const auto& [question, typed] : answers) {
      if (!waitFor(question)) return false;
      type(typed);
    }
    return true;
  }

  // After a pass: N to running again, to saving and to another problem,
  // each once asked; true when the run then ends with status 0.
  bool declineToTheEnd() {
    return answer({{"Change gain range and run again? (Y/N)", "N"},
                   {"Save this problem to disk?? (Y/N)", "N"},
                   {"Do you want to do another problem? (Y/N)", "N"}}) &&
           waitFor("[exit 0]");
  }

  // Whether some screen line is exactly `line` (trailing blanks aside).
  bool hasLine(const std::string& line) {
    for (auto l : lines()) {
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (l == line) return true;
    }
    return false;
  }

 private:
  std::string base() const { return "tmux -L " + socket_ + " -f /dev/null"; }
  int tmux(const std::string& args) {
    return std::system((base() + " " + args + " >/dev/null 2>&1").c_str());
  }

  std::string socket_;
  bool started_ = false;
};

}  // namespace rl::testing
