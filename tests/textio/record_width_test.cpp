#include "textio/record_width.h"

#include <gtest/gtest.h>

#include <optional>

namespace rl::textio {
namespace {

TEST(RecordWidthTest, WidestRecordCountsEveryColumnBetweenRecordEnds) {
  struct Case {
    const char* layout;
    std::optional<std::size_t> widest;
  } cases[] = {
      {"I4,101(E12.4)", 1216},  // the problem-file record
      {"BN,I2", 2},
      {"A20", 20},
      {"", 0},
      {"3(I2)", 6},
      {"5X,/,2X", 5},
      {"I2,/,3(E12.4)", 36},
      {"2(E12.4,/,I4)", 16},  // the second record: I4 then E12.4
      {"2(I2,/),I9", 9},
      {"I3,2(/,I5)", 5},
      {"A", std::nullopt},  // as wide as its item
      {"2(I2,/,A)", std::nullopt},
      {"9999(9999(E12.4))", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = Layout::parse(c.layout);
    ASSERT_TRUE(parsed.layout) << c.layout;
    EXPECT_EQ(widestRecord(*parsed.layout), c.widest) << c.layout;
  }
}

}  // namespace
}  // namespace rl::textio
