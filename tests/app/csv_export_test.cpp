// The CSV records: RFC 4180 quoting and line ends, digits that give back the
// exact values, the rows of a gain and of a trace, and a file that fails.
#include "app/csv_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "support/fakes.h"

namespace rl::app {
namespace {

TEST(CsvRecord, QuotesOnlyFieldsThatNeedIt) {
  EXPECT_EQ(csvRecord({"1", "a b", ""}), "1,a b,\r\n");
  EXPECT_EQ(csvRecord({"a,b", "say \"hi\"", "two\nlines"}),
            "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
}

TEST(CsvNumber, GivesBackTheExactValue) {
  for (float v : {0.1f, -1.0e38f, 1.17549435e-38f, 3.14159274f, 123456792.0f})
    EXPECT_EQ(std::strtof(csvNumber(v).c_str(), nullptr), v) << csvNumber(v);
  for (double v : {0.1, -2.0 / 3.0, 1e-300, 6.0221409e23})
    EXPECT_EQ(std::strtod(csvNumber(v).c_str(), nullptr), v) << csvNumber(v);
  EXPECT_EQ(csvNumber(8.0f), "8");
}

TEST(CsvExport, WritesEachHeaderWithItsFirstRowsAndOneRowPerPole) {
  testing::StringOutput poles, branches, err;
  CsvExport csv(&poles, &branches, err);
  EXPECT_EQ(poles.text, "");
  EXPECT_EQ(branches.text, "");
  const problem::PoleRow p[] = {{-1.0f, 0.0f, 1.0f, 180.0f, 1.0f, 1.0f},
                                    {-0.5f, 2.0f, 2.0615528f, 104.03624f, 0.24253564f, 2.0615528f}};
  csv.sweptGain(2, 3, 0.25f, p);
  EXPECT_TRUE(poles.text.starts_with(
      "problem,pass,gain,pole,re,im,magnitude,angle_deg,damping,natural_frequency\r\n"));
  EXPECT_EQ(branches.text, "");
  EXPECT_TRUE(
      poles.text.ends_with("2,3,0.25,1,-1,0,1,180,1,1\r\n"
                           "2,3,0.25,2,-0.5,2,2.06155276,104.03624,0.242535636,2.06155276\r\n"))
      << poles.text;
  trace::Trace t;
  t.branches = {{{0.0, {-1.0, 0.0}}, {0.5, {-1.5, 0.25}}}};
  csv.traced(4, t);
  EXPECT_EQ(branches.text, "problem,branch,gain,re,im\r\n4,1,0,-1,0\r\n4,1,0.5,-1.5,0.25\r\n");
  EXPECT_FALSE(csv.failed());
}

// A root the finder did not find (1.0E38 in both parts) is no pole: its row
// is there, with the number fields empty, rather than numbers made from it.
TEST(CsvExport, LeavesTheNumbersOfARootNotFoundEmpty) {
  testing::StringOutput poles, err;
  CsvExport csv(&poles, nullptr, err);
  const problem::PoleRow p[] = {{-1.0f, 0.0f, 1.0f, 180.0f, 1.0f, 1.0f},
                                {1.0e38f, 1.0e38f, 1.41421e38f, 45.0f, -0.7071f, 1.41421e38f, false}};
  csv.sweptGain(1, 2, 4.0f, p);
  EXPECT_TRUE(poles.text.ends_with("1,2,4,1,-1,0,1,180,1,1\r\n1,2,4,2,,,,,,\r\n")) << poles.text;
}

// The normal stop gives a file without rows its header, and only once.
TEST(CsvExport, FinishHeadsAFileWithoutRows) {
  testing::StringOutput poles, branches, err;
  CsvExport csv(&poles, &branches, err);
  csv.traced(1, trace::Trace{});
  csv.finish();
  csv.finish();
  EXPECT_EQ(poles.text,
            "problem,pass,gain,pole,re,im,magnitude,angle_deg,damping,natural_frequency\r\n");
  EXPECT_EQ(branches.text, "problem,branch,gain,re,im\r\n");
}

TEST(CsvExport, AFileThatFailsIsReportedOnceAndLeft) {
  testing::StringOutput poles, err;
  CsvExport csv(&poles, nullptr, err);
  poles.failAfter(poles.text.size());
  const problem::PoleRow p[] = {{-1.0f, 0.0f, 1.0f, 180.0f, 1.0f, 1.0f}};
  csv.sweptGain(1, 1, 1.0f, p);
  csv.sweptGain(1, 1, 2.0f, p);
  EXPECT_EQ(err.text, "rootlocus: --csv file no longer written: device refuses output\n");
  EXPECT_TRUE(csv.failed());
  csv.traced(1, trace::Trace{});  // no trace file: nothing happens
}

}  // namespace
}  // namespace rl::app
