/*
 * Checks that each key read from line-based input is the first character of a fresh line, with
 * both an empty line and the end of input read as Enter, code 13. keysOf drives one keyboard over
 * scripted text and returns kind and code pairs for exact comparison.
 */
#include "seams/line_keyboard.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/fakes.h"

namespace rl::seams {
namespace {

using KeyPair = std::pair<std::int16_t, std::int16_t>;

std::vector<KeyPair> keysOf(testing::ScriptedInput& input, int count) {
  LineKeyboard keyboard(input);
  std::vector<KeyPair> keys;
  for (int i = 0; i < count; ++i) {
    const Key key = keyboard.readKey();
    keys.emplace_back(key.kind, key.code);
  }
  return keys;
}

TEST(LineKeyboardTest, TakesFirstCharacterOfEachLine) {
  auto input = testing::ScriptedInput::fromText("a\nAnother\nx y z\n");
  EXPECT_EQ(keysOf(input, 3), (std::vector<KeyPair>{{1, 97}, {1, 65}, {1, 120}}));
  EXPECT_EQ(input.linesRead, 3);
}

TEST(LineKeyboardTest, EmptyLineIsEnter) {
  auto input = testing::ScriptedInput::fromText("\nq\n");
  EXPECT_EQ(keysOf(input, 2), (std::vector<KeyPair>{{1, 13}, {1, 113}}));
}

TEST(LineKeyboardTest, EndOfInputIsEnterEveryTime) {
  auto input = testing::ScriptedInput::fromText("b");
  EXPECT_EQ(keysOf(input, 3), (std::vector<KeyPair>{{1, 98}, {1, 13}, {1, 13}}));
}

TEST(LineKeyboardTest, ReportsHighBytesAsUnsigned) {
  // Byte 0xE9 must come out as 233, where a signed char would give -23.
  testing::ScriptedInput input({std::string("\xe9t\xc3\xa9")});
  EXPECT_EQ(keysOf(input, 1), (std::vector<KeyPair>{{1, 233}}));
}

}  // namespace
}  // namespace rl::seams
