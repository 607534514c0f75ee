/*
 * Checks the base64 encoder against known strings and by a round trip through the test decoder,
 * with input that holds NUL and high bytes.
 */
#include "terminal/base64.h"

#include <gtest/gtest.h>

#include <string>

#include "support/base64_decode.h"

namespace rl::host {
namespace {

TEST(Base64, EncodesTheStandardVectorsWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(base64Encode(plain), encoded) << plain;
}

TEST(Base64, EveryByteValueComesBack) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The lengths leave remainders 0, 1 and 2 when divided by 3, which covers both paddings.
  for (std::size_t n : {0u, 1u, 2u, 3u, 254u, 255u, 256u})
    EXPECT_EQ(rl::testing::base64Decode(base64Encode(all.substr(0, n))), all.substr(0, n)) << n;
}

}  // namespace
}  // namespace rl::host
