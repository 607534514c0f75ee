// Every open, write and close the program makes on its files, failed in
// turn: a full session (a listing on disk, a save, --csv, --trace-csv and
// --png) runs once with no fault to see what it makes, then once for each
// N = 1, 2, 3, ... with its Nth such call failing (tests/support/preload),
// until a run meets no Nth call; then again with every call from the Nth
// on failing, as on a disk that has filled up. Each run must end with a documented report
// and status, leave every file it writes whole up to its last complete
// record (a picture whole or not there), touch no file it did not mean to
// write, and leave no temporary file behind.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/recorded_session.h"

namespace rl::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kOptions = {"--display=none", "--csv=poles.csv",
                                           "--trace-csv=branches.csv", "--png=shot%d.png"};
// The session's text files, written record by record (CR LF).
const std::set<std::string> kTextFiles = {"list.txt", "prob.dat", "poles.csv", "branches.csv"};
const std::string kPicture = "shot1.png";
// A file already there that the session has no business with.
const std::string kBystander = "notes.txt";
const std::string kBystanderText = "the user's own notes\r\n";

struct FaultRun {
  ProgramRun run;
  std::string fault;  // what the shim failed: "N CALL NAME"; empty: nothing
  std::map<std::string, std::string> files;
};

std::string sessionInput() {
  return readFile((kRecordedSessions / "typed_disk" / "input.txt").string());
}

// The session in a fresh folder with call `at` failing (0: none), and with
// `goesOn` every call after it too.
FaultRun runWithFault(long at, bool goesOn) {
  TempDir dir, outside;
  writeFile(dir.file(kBystander), kBystanderText);
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  // The preloaded library comes before the sanitizer's runtime.
  asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
  const std::string mark = outside.file("fault");
  FaultRun r;
  r.run = runProgram(RL_PROGRAM, kOptions, sessionInput(), dir.path(),
                     {"LD_PRELOAD=" RL_FILE_FAULTS, "RL_FAULT_DIR=" + dir.path(),
                      "RL_FAULT_AT=" + std::to_string(at), "RL_FAULT_MARK=" + mark,
                      "ASAN_OPTIONS=" + asan, goesOn ? "RL_FAULT_ON=1" : "RL_FAULT_QUIET=1"},
                     60);
  if (fs::exists(mark)) r.fault = readFile(mark);
  for (const auto& e : fs::directory_iterator(dir.path()))
    r.files[e.path().filename().string()] = readFile(e.path().string());
  return r;
}

bool startsWithAny(const std::string& line, std::initializer_list<const char*> heads) {
  for (const char* h : heads)
    if (line.starts_with(h) && line.size() > std::string_view(h).size()) return true;
  return false;
}

// The error stop's report at the front of `err`: "\r\nrun-time error N:
// STATEMENT(NAME)\r\n- MESSAGE\r\n"; its length, or 0.
std::size_t errorReportAt(const std::string& err) {
  const std::string head = "\r\nrun-time error ";
  if (!err.starts_with(head)) return 0;
  std::size_t i = head.size();
  const std::size_t digits = i;
  while (i < err.size() && std::isdigit(static_cast<unsigned char>(err[i]))) ++i;
  if (i == digits || err.compare(i, 2, ": ") != 0) return 0;
  i += 2;
  bool known = false;
  for (const char* s : {"READ(", "WRITE(", "OPEN(", "CLOSE(", "REWIND("})
    if (err.compare(i, std::string_view(s).size(), s) == 0) known = true;
  const std::size_t nameEnd = err.find(")\r\n- ", i);
  const std::size_t end = err.find("\r\n", nameEnd + 5);
  if (!known || nameEnd == std::string::npos || end == std::string::npos || end == nameEnd + 5)
    return 0;
  return end + 2;
}

// What the program may write on standard error, and the status it goes
// with: lines naming a file asked for and missed (a picture, a CSV file),
// alone with status 3, or with one error report and status 1: the error
// stop's, or a CSV file refused at start-up.
bool documentedReport(const std::string& err, int status, std::string& why) {
  int stops = 0, missed = 0;
  for (std::size_t at = 0; at < err.size();) {
    const std::string rest = err.substr(at);
    if (const std::size_t n = errorReportAt(rest)) {
      ++stops;
      at += n;
      continue;
    }
    const std::size_t nl = rest.find('\n');
    const std::string line = rest.substr(0, nl);
    if (nl == std::string::npos) {
      why = "an unfinished line: " + line;
      return false;
    }
    at += nl + 1;
    if (startsWithAny(line, {"rootlocus: plot not written to shot1.png: ",
                             "rootlocus: --csv file no longer written: ",
                             "rootlocus: --trace-csv file no longer written: ",
                             "rootlocus: --csv file not written completely: ",
                             "rootlocus: --trace-csv file not written completely: "})) {
      ++missed;
    } else if (startsWithAny(line, {"rootlocus: cannot open --csv file '",
                                    "rootlocus: cannot open --trace-csv file '"})) {
      ++stops;
    } else {
      why = "an undocumented line: " + line;
      return false;
    }
  }
  if ((status == 3 && stops == 0 && missed > 0) || (status == 1 && stops == 1)) return true;
  why = "status " + std::to_string(status) + " with this report";
  return false;
}

bool wholeRecordsOf(const std::string& text, const std::string& whole) {
  return whole.compare(0, text.size(), text) == 0 && (text.empty() || text.ends_with("\r\n"));
}

void sweep(bool goesOn) {
  const FaultRun clean = runWithFault(0, goesOn);
  ASSERT_EQ(clean.run.exitStatus, 0) << clean.run.err;
  ASSERT_EQ(clean.fault, "");
  std::set<std::string> made;
  for (const auto& [name, text] : clean.files) made.insert(name);
  ASSERT_EQ(made, (std::set<std::string>{"list.txt", "prob.dat", "poles.csv", "branches.csv",
                                         kPicture, kBystander}));

  long at = 1;
  for (;; ++at) {
    ASSERT_LT(at, 1000) << "the sweep does not end";
    const FaultRun r = runWithFault(at, goesOn);
    if (r.fault.empty()) {
      // Past the last call: the run is the clean one.
      EXPECT_EQ(r.run.exitStatus, 0);
      EXPECT_EQ(r.files, clean.files);
      break;
    }
    SCOPED_TRACE(r.fault);
    ASSERT_FALSE(r.run.timedOut);
    std::string why;
    EXPECT_TRUE(documentedReport(r.run.err, r.run.exitStatus, why)) << why << ":\n" << r.run.err;
    for (const auto& [name, text] : r.files) {
      if (name == kBystander) {
        EXPECT_EQ(text, kBystanderText);
      } else if (kTextFiles.count(name) != 0) {
        EXPECT_TRUE(wholeRecordsOf(text, clean.files.at(name)))
            << name << " holds " << text.size() << " bytes, not whole records of the "
            << clean.files.at(name).size();
      } else if (name == kPicture) {
        EXPECT_EQ(text, clean.files.at(name)) << "a picture is whole or not there";
      } else {
        ADD_FAILURE() << "a file left behind: " << name;
      }
    }
  }
  // A full session makes a few dozen such calls.
  EXPECT_GT(at, 20);
}

TEST(FaultSweep, EveryFileCallFailedInTurnEndsDocumentedAndLosesNoWholeRecord) {
  sweep(false);
}

TEST(FaultSweep, EveryFileCallFromTheNthOnFailedEndsDocumentedAndLosesNoWholeRecord) {
  sweep(true);
}

}  // namespace
}  // namespace rl::testing
