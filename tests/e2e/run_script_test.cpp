// scripts/run builds the program and starts it in the folder it was started
// from, showing the build's progress on standard error. The build is faked:
// a stand-in cmake on the PATH prints one step of progress and leaves a
// stand-in program that tells its folder and arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace rl::testing {
namespace {

void writeScript(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  writeFile(path.string(), text);
  chmod(path.c_str(), 0755);
}

TEST(RunScriptTest, ShowsTheBuildAndRunsTheProgramInTheFolderItWasStartedFrom) {
  TempDir temp;
  const fs::path project = fs::path(temp.path()) / "project";
  const fs::path elsewhere = fs::path(temp.path()) / "elsewhere";
  const fs::path tools = fs::path(temp.path()) / "tools";
  fs::create_directories(elsewhere);
  fs::create_directories(project / "scripts");
  fs::copy_file(fs::path(RL_SOURCE_DIR) / "scripts" / "run", project / "scripts" / "run");
  writeScript(project / "scripts" / "deps", "#!/bin/sh\nexit 0\n");
  writeScript(tools / "cmake",
              "#!/bin/sh\n"
              "case \" $* \" in *' --build '*)\n"
              "  echo '[ 40%] Building CXX object CMakeFiles/rootlocus.dir/src/main.cpp.o'\n"
              "  echo '[100%] Built target rootlocus'\n"
              "  printf '#!/bin/sh\\npwd\\necho \"$@\"\\n' > \"$2/rootlocus\"\n"
              "  chmod +x \"$2/rootlocus\" ;;\n"
              "*) mkdir -p \"$4\" ;;\n"
              "esac\n");

  auto run = runProgram("/bin/bash", {(project / "scripts" / "run").string(), "--display=none"},
                        "", elsewhere.string(), {"PATH=" + tools.string() + ":/usr/bin:/bin"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, elsewhere.string() + "\n--display=none\n");
  EXPECT_NE(run.err.find("[ 40%] Building CXX object"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Built target"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
}  // namespace rl::testing
