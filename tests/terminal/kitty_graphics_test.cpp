/*
 * Checks that a PNG is sent as kitty graphics commands with base64 data in pieces of 4096
 * characters, the last one possibly shorter, and that the joined pieces decode to the same bytes.
 */
#include "terminal/kitty_graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "support/carried_png.h"

namespace rl::host {
namespace {

using rl::testing::KittyCommand;

TEST(KittyGraphics, DataGoesInChunksOfAtMost4096AndComesBackWhole) {
  for (std::size_t size : {1u, 3072u, 3073u, 10000u}) {
    std::string png(size, '\0');
    for (std::size_t i = 0; i < size; ++i) png[i] = static_cast<char>(i * 7);
    const std::string bytes = encodeKittyImage(png, 61, 23);
    const std::vector<KittyCommand> chunks = rl::testing::kittyCommands(bytes);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().control.rfind("a=T,f=100,q=2,C=1,i=1,p=1,c=61,r=23,", 0), 0u);
    std::string data;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const bool last = i + 1 == chunks.size();
      EXPECT_TRUE(chunks[i].control.ends_with(last ? "m=0" : "m=1")) << chunks[i].control;
      EXPECT_LE(chunks[i].data.size(), 4096u);
      if (!last) {
        EXPECT_EQ(chunks[i].data.size(), 4096u);
      }
      data += chunks[i].data;
    }
    // 3072 bytes fill one chunk of 4096 characters, so 3073 bytes need two.
    EXPECT_EQ(chunks.size(), (size + 3071) / 3072);
    EXPECT_EQ(rl::testing::base64Decode(data), png) << size;
    std::size_t joined = 0;
    for (const KittyCommand& c : chunks) joined += c.control.size() + c.data.size() + 6;
    EXPECT_EQ(joined, bytes.size()) << "nothing but the commands";
  }
}

}  // namespace
}  // namespace rl::host
