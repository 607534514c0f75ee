/*
 * Checks that an inline image is one escape string whose header gives the byte count, here 8 + 100
 * = 108, and the cell size.
 */
#include "terminal/inline_image.h"

#include <gtest/gtest.h>

#include <string>

#include "support/base64_decode.h"

namespace rl::host {
namespace {

TEST(InlineImage, OneStringNamesTheSizeAndCellsAndCarriesTheData) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\x01');
  const std::string bytes = encodeInlineImage(png, 61, 23);
  const std::string head =
      "\x1b]1337;File=inline=1;size=108;width=61;height=23;preserveAspectRatio=0:";
  ASSERT_EQ(bytes.rfind(head, 0), 0u) << bytes.substr(0, 80);
  ASSERT_TRUE(bytes.ends_with("\x07"));
  // The first BEL must be the last byte, since it ends the string.
  EXPECT_EQ(bytes.find('\x07'), bytes.size() - 1);
  EXPECT_EQ(rl::testing::base64Decode(bytes.substr(head.size(), bytes.size() - head.size() - 1)),
            png);
}

}  // namespace
}  // namespace rl::host
