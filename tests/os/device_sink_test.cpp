/*
 * Checks how DeviceSink delivers what is written to it: appended to a file, or piped into a shell
 * command when the destination starts with a bar. A flush ends a job, and destruction delivers
 * what is still held. The destination may also be a function, asked at the first delivery. Each
 * test works in its own folder, emptied beforehand, and compares the bytes that arrived there.
 */
#include "os/device_sink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rl::host {
namespace {

namespace fs = std::filesystem;

class DeviceSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(RL_BINARY_DIR) / "device-sink-test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The sink appends, so a file left by an earlier run would add its bytes to the result.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

TEST_F(DeviceSinkTest, FileIsOpenedAtFirstByteAndAppended) {
  fs::path f = dir / "printer-output.txt";
  {
    DeviceSink idle(f.string());
    idle.flush();
  }
  EXPECT_FALSE(fs::exists(f));
  {
    DeviceSink s(f.string());
    s.write("one\r\n");
    s.flush();
    s.write("two\r\n");
  }
  {
    // A second sink on the same path must add to the file, not truncate it; "two" got there
    // without a flush, through the first sink's destructor.
    DeviceSink s(f.string());
    s.write("three\r\n");
  }
  EXPECT_EQ(slurp(f), "one\r\ntwo\r\nthree\r\n");
}

// The destination found when it is first needed: never for a sink that
// delivers nothing, once for one that delivers several jobs.
TEST_F(DeviceSinkTest, DestinationFoundWhenUsedIsAskedForOnceAtTheFirstDelivery) {
  fs::path f = dir / "found.txt";
  int asked = 0;
  const auto find = [&] {
    ++asked;
    return f.string();
  };
  {
    DeviceSink idle(find);
    idle.flush();
  }
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(fs::exists(f));
  {
    DeviceSink s(find);
    s.write("one\r\n");
    EXPECT_EQ(asked, 0);
    s.flush();
    EXPECT_EQ(asked, 1);
    s.write("two\r\n");
    s.flush();
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(slurp(f), "one\r\ntwo\r\n");
}

TEST_F(DeviceSinkTest, PipeDeliversOneJobPerFlush) {
  fs::path f = dir / "jobs.txt";
  // Each run of the command adds one END, so the ENDs count the jobs. Reading the file right after
  // flush works only if flush waits for the command to finish.
  DeviceSink s("|cat >> '" + f.string() + "'; echo END >> '" + f.string() + "'");
  s.write("page 1\r\n");
  s.flush();
  s.flush();  // nothing written: no empty job
  s.write("page 2\r\n");
  s.flush();
  EXPECT_EQ(slurp(f), "page 1\r\nEND\npage 2\r\nEND\n");
}

TEST_F(DeviceSinkTest, FailingCommandIsStreamFailureAtFlush) {
  // cat takes all the input, so the only sign of failure is the exit status 3.
  DeviceSink s("|cat > /dev/null; exit 3");
  s.write("x");
  EXPECT_THROW(s.flush(), seams::StreamFailure);
}

TEST_F(DeviceSinkTest, CommandThatStopsReadingIsStreamFailureNotSigpipe) {
  DeviceSink s("|exit 0");
  // One MiB is more than a pipe holds by default, so the bytes cannot all slip into its buffer
  // before the command exits.
  std::string big(1 << 20, 'x');
  EXPECT_THROW(
      {
        s.write(big);
        s.flush();
      },
      seams::StreamFailure);
}

TEST_F(DeviceSinkTest, DestructorSwallowsFailure) {
  auto* s = new DeviceSink("|exit 4");
  s->write("x");
  EXPECT_NO_THROW(delete s);
}

TEST_F(DeviceSinkTest, DefaultPrinterIsLpWhenOnPath) {
  const char* old = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  std::string saved = old ? old : "";
  fs::path lp = dir / "lp";
  { std::ofstream(lp) << "#!/bin/sh\n"; }
  ::chmod(lp.c_str(), 0755);
  ::setenv("PATH", dir.c_str(), 1);
  EXPECT_EQ(defaultPrinterDestination(), "|lp");
  fs::remove(lp);
  EXPECT_EQ(defaultPrinterDestination(), "printer-output.txt");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(defaultAuxDestination(), "line-output.txt");
}

}  // namespace
}  // namespace rl::host
