// The recorded sessions of tests/e2e/fixtures/sketch, run again with chosen
// options: each session's input files go into a fresh folder, the program
// runs there on input.txt, and what it made is compared with expected/.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {

inline const std::filesystem::path kRecordedSessions =
    std::filesystem::path(RL_SOURCE_DIR) / "tests/e2e/fixtures/sketch";
inline const std::vector<std::string> kSessionNames = {"typed_disk", "loaded_printer",
                                                       "unfactored_rerun", "screen_only"};

struct SessionRun {
  TempDir dir;
  ProgramRun run;
  std::set<std::string> inputs;  // files put there before the run
};

// Runs session `name` with `options` before the options every session takes
// (no display, native PNG snapshots, the printer to printer.txt).
inline void runSession(const std::string& name, const std::vector<std::string>& options,
                       SessionRun& s) {
  namespace fs = std::filesystem;
  const fs::path session = kRecordedSessions / name;
  for (const auto& e : fs::directory_iterator(session)) {
    if (!e.is_regular_file() || e.path().filename() == "input.txt") continue;
    fs::copy_file(e.path(), fs::path(s.dir.path()) / e.path().filename());
    s.inputs.insert(e.path().filename().string());
  }
  std::vector<std::string> args = options;
  for (const char* a :
       {"--display=none", "--png-native", "--png=shot%d.png", "--printer=printer.txt"})
    args.emplace_back(a);
  s.run = runProgram(RL_PROGRAM, args, readFile((session / "input.txt").string()), s.dir.path());
}

// Expected outputs by file name; stdout.txt and stderr.txt are the streams.
inline std::map<std::string, std::string> expectedFiles(const std::string& name) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(kRecordedSessions / name / "expected"))
    files[e.path().filename().string()] = readFile(e.path().string());
  return files;
}

inline std::set<std::string> producedFiles(const SessionRun& s) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(s.dir.path()))
    if (!s.inputs.contains(e.path().filename().string()))
      names.insert(e.path().filename().string());
  return names;
}

inline std::set<std::string> outputNames(const std::map<std::string, std::string>& expected) {
  std::set<std::string> names;
  for (const auto& [n, bytes] : expected)
    if (n != "stdout.txt" && n != "stderr.txt") names.insert(n);
  return names;
}

// The lines of a text with CR LF line ends, without them.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// The console with the gains of interest and the suggested sweep that
// --sketch writes before the first gain question of each problem taken
// out; the pieces taken out, in order, go to `pieces`.
//
// After a finished line the part starts with the end of its blank line and
// comes out whole. After a prompt the blank line adds nothing, and the gain
// question, which would have been written on the prompt's line with its
// line-control blank, starts a line of its own instead: that is put back.
inline std::string cutGainAdvice(std::string console, std::vector<std::string>& pieces) {
  for (;;) {
    auto from = console.find("\r\n GAINS OF INTEREST\r\n");
    if (from == std::string::npos) return console;
    const auto sweep = console.find("\r\n SUGGESTED SWEEP", from);
    if (sweep == std::string::npos) return console;
    auto to = console.find("\r\n", sweep + 2);
    if (to == std::string::npos) to = console.size();
    const bool afterPrompt = !(from >= 2 && console.compare(from - 2, 2, "\r\n") == 0);
    if (!afterPrompt) from -= 2;
    pieces.push_back(console.substr(from, to - from));
    console.erase(from, to - from);
    if (afterPrompt && console.compare(from, 3, "\r\n ") == 0) console.replace(from, 3, "  ");
  }
}

}  // namespace rl::testing
