// The whole program on long passes, once with every gain's poles found on
// the drawing thread (RL_THREADS=1) and again with worker threads finding
// them ahead (and the traced locus of --branches found on a thread of its
// own): the console, the listing file and every PNG snapshot are the same
// bytes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/recorded_session.h"
#include "support/run_program.h"
#include "support/transcript.h"

namespace rl::testing {
namespace {

// 1 / (s^100 + 1), the coefficients twenty to a line.
Unfactored order100() {
  std::string c = "1";
  for (int i = 1; i < 100; ++i) c += i % 20 == 0 ? "\n0" : " 0";
  return {"0", "1", "100", c + " 1"};
}

// (s+1)(s+3) / (s (s+2)(s+4)(s+5)(s+6)(s+7)(s^2+2s+5)(s^2+4s+8)).
Factored order10() {
  return {{"-1", "-3"}, {}, "1", {"0", "-2", "-4", "-5", "-6", "-7"}, {"-1,2", "-2,2"}};
}

struct LongPass {
  const char* what;
  std::vector<std::string> options;
  Transcript script;
  int exitStatus = 0;
};

std::vector<LongPass> passes() {
  std::vector<LongPass> p;
  Transcript a;  // a long pass, then twenty more gains drawn on the same plot
  a.startUp("1", "2", "1", "list.txt").factoredG(order10()).unityH();
  a.gains("0 0.01 1", "3000").key("A").key("").rerun({"N"}).save("N").another({"N"}).stop();
  p.push_back({"order 10 and a continuation", {}, a});
  Transcript b;  // roots the finder leaves unfound, and a continuation worth threads too
  b.startUp("1", "2", "1", "list.txt").unfactoredG(order100()).unityH();
  b.gains("0 0.5 1", "60").key("a").key("").rerun({"N"}).save("N").another({"N"}).stop();
  p.push_back({"order 100 with unfound roots", {}, b});
  Transcript c;  // gains that overflow to asterisks, in the four-colour mode, then a second pass
  c.startUp("3", "2", "1", "list.txt").factoredG(order10()).unityH();
  c.gains("1E30 0 3", "1000").key("").rerun({"Y"}).gains("0 1 1", "900").changeOutput("N");
  c.key("").rerun({"N"}).save("N").another({"N"}).stop();
  p.push_back({"overflowing gains and a second pass", {}, c});
  Transcript d;  // the damping columns of the sketching rules
  d.startUp("1", "2", "1", "list.txt").factoredG(order10()).unityH();
  d.gains("0 0.05 1", "1000").key("").rerun({"N"}).save("N").another({"N"}).stop();
  p.push_back({"the sketching rules' columns", {"--sketch"}, d});
  Transcript e;  // the traced branches under the markers, for two problems
  e.startUp("1", "2", "1", "list.txt").factoredG(order10()).unityH();
  e.gains("0 0.05 1", "1000").key("").rerun({"N"}).save("N").another({"Y"});
  e.startUp("1", "0", "1").factoredG(order10()).unityH();
  e.gains("0 0.5 1", "200").key("").rerun({"N"}).save("N").another({"N"}).stop();
  p.push_back({"the traced branches of two problems", {"--branches"}, e});
  Transcript f;  // the input ends while the branches are being traced
  f.startUp("1", "2", "1", "list.txt").factoredG(order10()).unityH();
  p.push_back({"the end of the input before the first plot", {"--branches"}, f, 1});
  return p;
}

// Every file the run left, by name.
std::vector<std::pair<std::string, std::string>> filesIn(const TempDir& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files.emplace_back(e.path().filename().string(), readFile(e.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

struct Outcome {
  ProgramRun run;
  std::vector<std::pair<std::string, std::string>> files;
};

Outcome runWith(const LongPass& p, const std::vector<std::string>& env) {
  TempDir dir;
  std::vector<std::string> args = {"--display=none", "--png-native", "--png=shot%d.png"};
  args.insert(args.end(), p.options.begin(), p.options.end());
  Outcome o{runProgram(RL_PROGRAM, args, p.script.script(), dir.path(), env), {}};
  o.files = filesIn(dir);
  return o;
}

TEST(ParallelSweepTest, ThreadsLeaveTheConsoleListingAndPicturesOfTheSerialRun) {
  for (const LongPass& p : passes()) {
    SCOPED_TRACE(p.what);
    const Outcome serial = runWith(p, {"RL_THREADS=1"});
    ASSERT_EQ(serial.run.exitStatus, p.exitStatus) << serial.run.err;
    if (p.exitStatus == 0) {
      // A pass under --sketch also shows the gain advice before the gain question.
      std::vector<std::string> advice;
      EXPECT_EQ(cutGainAdvice(serial.run.out, advice), p.script.screen());
      ASSERT_GE(serial.files.size(), 2u);  // the listing and at least one picture
    }
    for (const char* threads : {"RL_THREADS=4", "RL_THREADS=2", "RL_THREADS=3", "RL_THREADS=15"}) {
      const Outcome threaded = runWith(p, {threads});
      EXPECT_EQ(threaded.run.exitStatus, p.exitStatus) << threads << threaded.run.err;
      EXPECT_EQ(threaded.run.out, serial.run.out) << threads;
      EXPECT_EQ(threaded.run.err, serial.run.err) << threads;
      ASSERT_EQ(threaded.files.size(), serial.files.size()) << threads;
      for (std::size_t i = 0; i < serial.files.size(); ++i) {
        EXPECT_EQ(threaded.files[i].first, serial.files[i].first) << threads;
        EXPECT_TRUE(threaded.files[i].second == serial.files[i].second)
            << threads << ": " << serial.files[i].first << " differs";
      }
    }
  }
}

// The listing's file may grow to 600 blocks of 512 bytes (about 400 gains
// of the order-10 pass); a write beyond that fails with EFBIG, not SIGXFSZ,
// unless the signal is left to end the program.
Outcome runCapped(const LongPass& p, const std::string& threads, bool signalIgnored = true) {
  TempDir dir;
  const std::string cap = signalIgnored ? "trap '' XFSZ; ulimit -f 600; " : "ulimit -f 600; ";
  const std::vector<std::string> args = {"-c", cap + "exec \"$0\" \"$@\"", RL_PROGRAM,
                                         "--display=none"};
  Outcome o{runProgram("/bin/sh", args, p.script.script(), dir.path(), {threads}), {}};
  o.files = filesIn(dir);
  return o;
}

TEST(ParallelSweepTest, AListingWriteThatFailsEndsTheRunAtTheSameGainWithTheFileWholeUpToThere) {
  const LongPass p = passes()[0];
  const Outcome whole = runWith(p, {"RL_THREADS=1"});
  ASSERT_EQ(whole.files.front().first, "list.txt");
  const std::string& full = whole.files.front().second;
  const Outcome serial = runCapped(p, "RL_THREADS=1");
  EXPECT_EQ(serial.run.exitStatus, 1) << serial.run.err;
  EXPECT_NE(serial.run.err.find("WRITE(list.txt)"), std::string::npos) << serial.run.err;
  EXPECT_NE(serial.run.err.find("File too large"), std::string::npos) << serial.run.err;
  ASSERT_EQ(serial.files.size(), 1u);
  const std::string& cut = serial.files.front().second;
  EXPECT_GT(cut.size(), 100000u);
  EXPECT_LE(cut.size(), 600u * 512u);
  EXPECT_TRUE(full.compare(0, cut.size(), cut) == 0) << "the cut listing is not the whole one's start";
  for (const char* threads : {"RL_THREADS=2", "RL_THREADS=3", "RL_THREADS=4", "RL_THREADS=15"}) {
    const Outcome threaded = runCapped(p, threads);
    EXPECT_EQ(threaded.run.exitStatus, serial.run.exitStatus) << threads;
    EXPECT_EQ(threaded.run.out, serial.run.out) << threads;
    EXPECT_EQ(threaded.run.err, serial.run.err) << threads;
    ASSERT_EQ(threaded.files.size(), 1u) << threads;
    EXPECT_TRUE(threaded.files.front().second == cut) << threads << ": the listing differs";
  }
}

// With the file size limit's signal left as it is, the write past the limit
// ends the program by that signal, with the same file, whatever the threads
// (fifteen write the listing on a thread of its own).
TEST(ParallelSweepTest, AFileSizeLimitsSignalEndsTheRunAtTheSameWriteWhateverTheThreads) {
  const LongPass p = passes()[0];
  const Outcome serial = runCapped(p, "RL_THREADS=1", false);
  EXPECT_EQ(serial.run.exitStatus, 128 + SIGXFSZ) << serial.run.err;
  ASSERT_EQ(serial.files.size(), 1u);
  EXPECT_EQ(serial.files.front().second.size(), 600u * 512u);
  for (const char* threads : {"RL_THREADS=4", "RL_THREADS=15"}) {
    const Outcome threaded = runCapped(p, threads, false);
    EXPECT_EQ(threaded.run.exitStatus, serial.run.exitStatus) << threads;
    EXPECT_EQ(threaded.run.out, serial.run.out) << threads;
    ASSERT_EQ(threaded.files.size(), 1u) << threads;
    EXPECT_TRUE(threaded.files.front().second == serial.files.front().second) << threads;
  }
}

TEST(ParallelSweepTest, ARefusedThreadCountIsReportedAndTheMachinesCountUsed) {
  const LongPass p = passes()[1];
  const Outcome o = runWith(p, {"RL_THREADS=many"});
  EXPECT_EQ(o.run.exitStatus, 0);
  EXPECT_EQ(o.run.out, p.script.screen());
  EXPECT_EQ(
      o.run.err.find("rootlocus: RL_THREADS=many is not a whole number from 1 to 256; using "), 0u)
      << o.run.err;
}

}  // namespace
}  // namespace rl::testing
