/*
 * Checks how threadCount() turns the RL_THREADS text and the hardware count into a number of
 * threads from 1 to 256, with a warning when the text is refused.
 */
#include "app/thread_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::app {
namespace {

struct Case {
  const char* setting;  // null: RL_THREADS unset
  unsigned hardware;
  int threads;
  bool warned;
};

TEST(ThreadCount, FollowsTheMachineUnlessRlThreadsSaysHowMany) {
  // The machine's count is bounded too: 0 becomes 1 and 1000 becomes 256. A valid setting may
  // exceed it, as 256 on 2 does. An empty text counts as set and is refused, unlike null.
  const std::vector<Case> cases = {
      {nullptr, 15, 15, false}, {nullptr, 0, 1, false},  {nullptr, 1000, 256, false},
      {"1", 15, 1, false},      {"4", 15, 4, false},     {"256", 2, 256, false},
      {"0", 15, 15, true},      {"-2", 15, 15, true},    {"257", 15, 15, true},
      {"", 8, 8, true},         {"four", 8, 8, true},    {"4 ", 8, 8, true},
      {"+4", 8, 8, true},       {"99999999999", 8, 8, true},
  };
  for (const Case& c : cases) {
    const std::string what = c.setting ? c.setting : "(unset)";
    const ThreadCount got = threadCount(c.setting, c.hardware);
    EXPECT_EQ(got.threads, c.threads) << what;
    EXPECT_EQ(!got.warning.empty(), c.warned) << what;
  }
}

TEST(ThreadCount, ARefusedSettingIsNamedWithTheCountUsedInstead) {
  EXPECT_EQ(threadCount("x", 6).warning,
            "RL_THREADS=x is not a whole number from 1 to 256; using 6 threads");
}

}  // namespace
}  // namespace rl::app
