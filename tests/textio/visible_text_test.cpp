#include "textio/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rl::textio {
namespace {

TEST(VisibleText, ShowsEveryControlCharacterAsAnOctalEscapeAndLeavesTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain name.dat", "plain name.dat"},
      {"|$(rm x)!`", "|$(rm x)!`"},
      {"\x1b]2;PWNED\a\x1b[2Jx.dat", "\\033]2;PWNED\\007\\033[2Jx.dat"},
      {std::string("a\0b", 3), "a\\000b"},
      {"tab\there\r\n", "tab\\011here\\015\\012"},
      {"del\x7f", "del\\177"},
      // UTF-8 stays; the C1 controls, bare or written as UTF-8, do not.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\x9b"
       "2J",
       "\\2332J"},
      {"\xc2\x9b"
       "2J",
       "\\302\\2332J"},
      {"\xc2\xa0", "\xc2\xa0"},
      // Malformed UTF-8: a cut sequence, an overlong form, a surrogate.
      {"\xe2\x82", "\\342\\202"},
      {"\xc0\x9b", "\\300\\233"},
      {"\xed\xa0\x80", "\\355\\240\\200"},
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},
  };
  for (const auto& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace rl::textio
