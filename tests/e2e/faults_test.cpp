// Faults of the machine (a full disk, a folder that cannot hold the file, a
// printer command that fails or stops reading) end the run with the error
// stop naming the file or device and the condition: exit status 1, never a
// crash or a death by SIGPIPE.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/non_regular_targets.h"

namespace rl::testing {
namespace {

// G = 1/(s(s+4)), unity feedback, typed in.
const std::string kProblem = "1\n1\n0\n0\n1\n2\n0 -4\n0\n3\n";

// Display mode 1, the listing to `listing`, one pass of `points` points.
std::string listingRun(const std::string& listing, const std::string& points = "5") {
  return "1\n2\n" + listing + "\n" + kProblem + "0 0.5 1\n" + points + "\n\nN\nN\nN\n";
}

// Screen only, one pass, the problem saved to `file`.
std::string saveRun(const std::string& file) {
  return "1\n0\n" + kProblem + "0 0.5 1\n5\n\nN\nY\n" + file + "\nN\n";
}

// Screen and printer, one pass of many points.
std::string printerRun() {
  return "1\n1\n" + kProblem + "0 0.5 1\n500\n\nN\nN\nN\n";
}

struct Fault {
  const char* name;
  std::vector<std::string> args;
  std::string script;
  std::vector<std::string> report;  // each must be in the error report
};

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, ErrorStopNamesTheFileAndTheCondition) {
  const Fault& f = GetParam();
  TempDir dir;
  writeFile(dir.file("plain.txt"), "a regular file\n");
  auto run = runProgram(RL_PROGRAM, f.args, f.script, dir.path(), {}, 60);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1) << run.err;  // a signal would read 128 + its number
  EXPECT_NE(run.err.find("\r\nrun-time error "), std::string::npos) << run.err;
  for (const auto& part : f.report) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(
        Fault{"ListingOnFullDisk", {}, listingRun("/dev/full"), {"/dev/full", "No space left"}},
        Fault{"ListingOnFullDiskDuringSweep",
              {},
              listingRun("/dev/full", "2000"),
              {"WRITE(/dev/full)", "No space left"}},
        Fault{"ListingInMissingFolder",
              {},
              listingRun("nofolder/list.txt"),
              {"OPEN(nofolder/list.txt)", "No such file or directory"}},
        Fault{"ListingUnderARegularFile",
              {},
              listingRun("plain.txt/list.txt"),
              {"OPEN(plain.txt/list.txt)", "Not a directory"}},
        Fault{"SavedProblemOnFullDisk", {}, saveRun("/dev/full"), {"/dev/full", "No space left"}},
        Fault{"SavedProblemInMissingFolder",
              {},
              saveRun("nofolder/p.dat"),
              {"nofolder/p.dat", "No such file or directory"}},
        Fault{"PrinterCommandFails",
              {"--printer=|false"},
              printerRun(),
              {"WRITE(LPT1)", "printer", "false"}},
        Fault{"PrinterCommandStopsReading",
              {"--printer=|head -c 10 >/dev/null"},
              printerRun(),
              {"WRITE(LPT1)", "printer", "head"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FaultReadOnlyFolder, ListingInAFolderThatCannotBeWrittenIsAnErrorStop) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("ro").c_str(), 0555), 0);
  auto run = runProgram(RL_PROGRAM, {}, listingRun("ro/list.txt"), dir.path());
  chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("OPEN(ro/list.txt)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
}

// A picture asked for with --png that cannot be written is reported, the
// run goes on to its normal stop and ends with status 3; what stood at the
// target (a folder, a full-disk device node) is still there, untouched.
TEST(FaultPicture, UnwritablePictureEndsWithStatusThreeAndLeavesTheTargetAlone) {
  for (const NonRegularTarget& t : {kFolder, kFullDiskDevice}) {
    TempDir dir;
    const std::string target = dir.file("plot.png");
    if (!madeAt(t, target)) continue;
    auto run = runProgram(RL_PROGRAM, {"--display=none", "--png=" + target}, saveRun("p.dat"),
                          dir.path());
    EXPECT_EQ(run.exitStatus, 3) << t.name << "\n" << run.err;
    EXPECT_NE(run.out.find("Stop - Program terminated.\r\n"), std::string::npos) << t.name;
    EXPECT_EQ(run.err, "rootlocus: plot not written to " + target + ": not a regular file\n")
        << t.name;
    EXPECT_TRUE(t.intact(target)) << t.name;
  }
}

}  // namespace
}  // namespace rl::testing
