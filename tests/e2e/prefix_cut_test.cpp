// A whole session cut after every one of its input lines: each cut ends
// with the error stop (exit 1, its frame last on standard error, nothing on
// standard output beyond what the whole session showed up to there) or the
// normal stop, never a crash or a hang, and the files hold a prefix, ending
// at a line end, of what the whole session wrote to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace rl::testing {
namespace {

// A typed problem with two passes continued by "A", saved, loaded again as
// a second problem in another display mode, then the stop.
const std::vector<std::string> kSession = {
    // display mode, destination, listing name, source
    "1", "2", "list.txt", "1",
    // G = 1/(s(s+4)) factored, unity feedback
    "1", "0", "0", "1", "2", "0 -4", "0", "3",
    // the first pass: gains, points, keys
    "0 0.5 1", "5", "A", "",
    // the second pass
    "Y", "0 1 1", "3", "N", "A", "",
    // no third pass; save; another problem
    "N", "Y", "prob.dat", "Y",
    // the second problem, from the file
    "3", "0", "2", "prob.dat", "0 1 1", "3", "",
    // no rerun, no save, no other problem
    "N", "N", "N"};

std::string firstLines(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += kSession[i] + "\n";
  return s;
}

struct Cut {
  ProgramRun run;
  std::string listing;
  std::string saved;
};

Cut runCut(std::size_t lines) {
  TempDir dir;
  Cut c;
  c.run = runProgram(RL_PROGRAM, {}, firstLines(lines), dir.path(), {}, 20);
  c.listing = readFile(dir.file("list.txt"));
  c.saved = readFile(dir.file("prob.dat"));
  return c;
}

bool isPrefix(const std::string& part, const std::string& whole) {
  return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

bool endsAtLineEnd(const std::string& s) {
  return s.empty() || (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0);
}

// True when `err` ends with one whole error-stop frame.
bool endsWithFrame(const std::string& err) {
  auto at = err.rfind("\r\nrun-time error ");
  if (at == std::string::npos) return false;
  std::string frame = err.substr(at + 2);
  auto lineEnd = frame.find("\r\n- ");
  return lineEnd != std::string::npos && frame.find("\r\n", lineEnd + 2) == frame.size() - 2;
}

TEST(PrefixCutTest, EveryCutEndsWithAStopAndKeepsWhatWasWritten) {
  const Cut whole = runCut(kSession.size());
  ASSERT_EQ(whole.run.exitStatus, 0) << whole.run.err;
  ASSERT_FALSE(whole.listing.empty());
  ASSERT_FALSE(whole.saved.empty());

  // One after another: runProgram's pipes are inherited by children started
  // from other threads at the same moment, which would hold a cut's input
  // open past its end.
  std::vector<Cut> cuts;
  for (std::size_t k = 0; k < kSession.size(); ++k) cuts.push_back(runCut(k));

  for (std::size_t k = 0; k < cuts.size(); ++k) {
    SCOPED_TRACE("input cut after " + std::to_string(k) + " lines");
    const Cut& c = cuts[k];
    ASSERT_FALSE(c.run.timedOut);
    ASSERT_EQ(c.run.exitStatus, 1) << c.run.err;  // a signal would read 128 + its number
    EXPECT_TRUE(endsWithFrame(c.run.err)) << c.run.err;
    EXPECT_TRUE(isPrefix(c.run.out, whole.run.out)) << c.run.out;
    EXPECT_TRUE(isPrefix(c.listing, whole.listing));
    EXPECT_TRUE(endsAtLineEnd(c.listing));
    EXPECT_TRUE(isPrefix(c.saved, whole.saved));
    EXPECT_TRUE(endsAtLineEnd(c.saved));
  }
  // The last cut lacks only the final answer: everything else was written.
  EXPECT_EQ(cuts.back().listing, whole.listing);
  EXPECT_EQ(cuts.back().saved, whole.saved);
}

}  // namespace
}  // namespace rl::testing
