/*
 * Checks the decoder that takes one key from the front of a run of terminal bytes and says how
 * many bytes it used. Tables of byte strings feed parameterized tests: whole sequences, sequences
 * cut short, and sequences broken by a byte that does not fit. The second argument of the decoder
 * tells it that no more bytes will come soon, which turns an unfinished sequence into a key
 * instead of a request for more. The last tests decode a run of keys in a loop and sequences too
 * long to be a key.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::host {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  Key key;
};

// GoogleTest prints a parameter with this operator, so a failure shows the name of the case and
// not its control bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

// A key with no character has 0 in its first member and a PC keyboard code in the second, such as
// 72 for Up. Code 0 is expected for a sequence that names no key.
Key ext(std::int16_t code) {
  return {0, code};
}
// A character key has 1 in its first member. The 16-bit code keeps high bytes positive, so byte
// 0xff is 255 and not -1.
Key chr(std::int16_t code) {
  return {1, code};
}

// Kept as a string of its own because a hex escape takes in the hex digits after it: "\x1ba" would
// be one escape, not ESC and the letter a. It must be defined before the tables, which are
// initialized in the order they stand and use it.
const std::string E = "\x1b";

// A whole key of `length` bytes, decoded as `key`.
void expectKey(const DecodedKey& d, std::size_t length, Key key) {
  // A failed ASSERT returns from this helper only, and the length and key of an incomplete result
  // are then not compared.
  ASSERT_TRUE(d.complete);
  EXPECT_EQ(d.length, length);
  EXPECT_EQ(d.key, key);
}

// Every key in the encodings xterm, VT220, rxvt and the Linux console send.
const std::vector<Case> kCompleteKeys = {
    {"UpCsi", E + "[A", ext(72)},
    {"DownCsi", E + "[B", ext(80)},
    {"RightCsi", E + "[C", ext(77)},
    {"LeftCsi", E + "[D", ext(75)},
    {"UpSs3", E + "OA", ext(72)},
    {"DownSs3", E + "OB", ext(80)},
    {"RightSs3", E + "OC", ext(77)},
    {"LeftSs3", E + "OD", ext(75)},
    {"CtrlUp", E + "[1;5A", ext(72)},
    {"ShiftLeft", E + "[1;2D", ext(75)},
    {"HomeCsiH", E + "[H", ext(71)},
    {"HomeSs3H", E + "OH", ext(71)},
    {"HomeTilde1", E + "[1~", ext(71)},
    {"HomeTilde7", E + "[7~", ext(71)},
    {"EndCsiF", E + "[F", ext(79)},
    {"EndSs3F", E + "OF", ext(79)},
    {"EndTilde4", E + "[4~", ext(79)},
    {"EndTilde8", E + "[8~", ext(79)},
    {"CtrlEnd", E + "[1;5F", ext(79)},
    {"Ins", E + "[2~", ext(82)},
    {"Del", E + "[3~", ext(83)},
    {"ShiftDel", E + "[3;2~", ext(83)},
    {"PgUp", E + "[5~", ext(73)},
    {"PgDn", E + "[6~", ext(81)},
    {"CtrlPgDnRxvt", E + "[6^", ext(81)},
    {"ShiftPgUpRxvt", E + "[5$", ext(73)},
    {"F1Ss3", E + "OP", ext(59)},
    {"F2Ss3", E + "OQ", ext(60)},
    {"F3Ss3", E + "OR", ext(61)},
    {"F4Ss3", E + "OS", ext(62)},
    {"F1Tilde", E + "[11~", ext(59)},
    {"F2Tilde", E + "[12~", ext(60)},
    {"F3Tilde", E + "[13~", ext(61)},
    {"F4Tilde", E + "[14~", ext(62)},
    {"F5", E + "[15~", ext(63)},
    {"F6", E + "[17~", ext(64)},
    {"F7", E + "[18~", ext(65)},
    {"F8", E + "[19~", ext(66)},
    {"F9", E + "[20~", ext(67)},
    {"F10", E + "[21~", ext(68)},
    {"F11", E + "[23~", ext(133)},
    {"F12", E + "[24~", ext(134)},
    {"CtrlF5", E + "[15;5~", ext(63)},
    {"ShiftF12", E + "[24;2~", ext(134)},
    {"ShiftF1Xterm", E + "[1;2P", ext(59)},
    {"CtrlF4Xterm", E + "[1;5S", ext(62)},
    {"ShiftF1OldXterm", E + "O2P", ext(59)},
    {"F1LinuxConsole", E + "[[A", ext(59)},
    {"F5LinuxConsole", E + "[[E", ext(63)},
    {"EnterCr", "\r", chr(13)},
    {"EnterLf", "\n", chr(13)},
    {"LowerA", "a", chr(97)},
    {"UpperA", "A", chr(65)},
    {"Digit", "7", chr(55)},
    {"Space", " ", chr(32)},
    {"Tab", "\t", chr(9)},
    {"Backspace", "\x7f", chr(127)},
    {"CtrlA", "\x01", chr(1)},
    {"NulByte", std::string(1, '\0'), chr(0)},
    {"StrayContinuationByte", "\x80", chr(128)},
    {"ByteFF", "\xff", chr(255)},
    {"TwoByteUtf8", "\xc3\xa9", chr(0xc3)},
    {"ThreeByteUtf8", "\xe2\x82\xac", chr(0xe2)},
    {"FourByteUtf8", "\xf0\x9f\x98\x80", chr(0xf0)},
    {"UnknownCsiFinal", E + "[Z", ext(0)},
    {"UnknownTildeNumber", E + "[99~", ext(0)},
    {"PrivateCsi", E + "[?1;2c", ext(0)},
    {"CsiWithIntermediate", E + "[1 q", ext(0)},
    {"UnknownSs3", E + "Ox", ext(0)},
    {"TildeWithoutNumber", E + "[~", ext(0)},
    {"HugeTildeNumber", E + "[99999999999~", ext(0)},
    // Alt with a key: ESC and the character, as a PC keyboard reports it.
    {"AltQ", E + "q", ext(16)},
    {"AltP", E + "p", ext(25)},
    {"AltA", E + "a", ext(30)},
    {"AltL", E + "l", ext(38)},
    {"AltZ", E + "z", ext(44)},
    {"AltX", E + "x", ext(45)},
    {"AltM", E + "m", ext(50)},
    {"AltShiftX", E + "X", ext(45)},
    {"Alt1", E + "1", ext(120)},
    {"Alt9", E + "9", ext(128)},
    {"Alt0", E + "0", ext(129)},
    {"AltShift1", E + "!", ext(120)},
    {"AltMinus", E + "-", ext(130)},
    {"AltEquals", E + "=", ext(131)},
    {"AltRightBracket", E + "]", ext(27)},
    {"AltSemicolon", E + ";", ext(39)},
    {"AltBackslash", E + "\\", ext(43)},
    {"AltSlash", E + "/", ext(53)},
    {"AltQuestionMark", E + "?", ext(53)},
    {"AltSpace", E + " ", ext(57)},
};

class CompleteKeyTest : public ::testing::TestWithParam<Case> {};

TEST_P(CompleteKeyTest, DecodesWholeSequenceAsItsKey) {
  const Case& c = GetParam();
  expectKey(decodeKey(c.bytes, false), c.bytes.size(), c.key);
}

// The added x is a key of its own. The length must stop short of it, or a caller that removes that
// many bytes would lose a key typed ahead.
TEST_P(CompleteKeyTest, LeavesTheFollowingKeyUnconsumed) {
  const Case& c = GetParam();
  expectKey(decodeKey(c.bytes + "x", false), c.bytes.size(), c.key);
}

// With ESC [ 1 5 ~ the prefixes are ESC, ESC [, ESC [ 1 and ESC [ 1 5, and none may be taken for a
// key while more bytes may come. One-byte keys have no such prefix and pass without a check.
TEST_P(CompleteKeyTest, AsksForMoreOnEveryProperPrefix) {
  const Case& c = GetParam();
  for (std::size_t n = 1; n < c.bytes.size(); ++n)
    EXPECT_FALSE(decodeKey(std::string_view(c.bytes).substr(0, n), false).complete) << n;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(KeyDecoder, CompleteKeyTest, ::testing::ValuesIn(kCompleteKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes after which no more arrive in time.
struct Cutoff {
  const char* name;
  std::string bytes;
  std::size_t length;
  Key key;
};

// Each entry is also a proper prefix of a sequence in kCompleteKeys, where the decoder must ask
// for more. Only the flag makes the difference: a lone ESC becomes the Escape key, ESC [ becomes
// Alt with the bracket, and a sequence already past its introducer is unknown.
const std::vector<Cutoff> kCutoffs = {
    {"LoneEscIsEscapeKey", E, 1, chr(27)},
    {"LoneCsiIntroducerIsAltBracket", E + "[", 2, ext(26)},
    {"CutCsiParametersAreUnknown", E + "[1;5", 5, ext(0)},
    {"LoneSs3IntroducerIsAltShiftO", E + "O", 2, ext(24)},
    {"CutSs3DigitsAreUnknown", E + "O2", 3, ext(0)},
    {"CutLinuxConsoleIsUnknown", E + "[[", 3, ext(0)},
    {"CutUtf8IsItsLeadByte", "\xe2\x82", 2, chr(0xe2)},
};

std::ostream& operator<<(std::ostream& os, const Cutoff& c) {
  return os << c.name;
}

class CutoffTest : public ::testing::TestWithParam<Cutoff> {};

TEST_P(CutoffTest, ResolvesUnfinishedSequenceWhenNoMoreBytesCome) {
  const Cutoff& c = GetParam();
  expectKey(decodeKey(c.bytes, true), c.length, c.key);
}

INSTANTIATE_TEST_SUITE_P(KeyDecoder, CutoffTest, ::testing::ValuesIn(kCutoffs),
                         [](const auto& info) { return std::string(info.param.name); });

// A sequence interrupted by a byte it cannot hold.
const std::vector<Cutoff> kBroken = {
    {"EscEscIsEscapeThenEsc", E + E, 1, chr(27)},
    {"EscControlByteIsEscapeThenIt", E + "\x01", 1, chr(27)},
    {"EscDelIsEscapeThenDel", E + "\x7f", 1, chr(27)},
    {"EscUtf8IsEscapeThenIt", E + "\xc3\xa9", 1, chr(27)},
    {"CsiIntroducerBrokenByEscIsAltBracket", E + "[" + E, 2, ext(26)},
    {"CsiBrokenByEscStopsBeforeIt", E + "[1" + E + "[A", 3, ext(0)},
    {"CsiBrokenByControlByte", E + "[2\r", 3, ext(0)},
    {"Ss3IntroducerBrokenByEscIsAltShiftO", E + "O" + E, 2, ext(24)},
    {"LinuxConsoleOtherFinal", E + "[[Z", 4, ext(0)},
    {"Utf8BrokenByAscii",
     "\xc3"
     "a",
     1, chr(0xc3)},
    {"RunawayCsiIsTakenWhole", E + "[" + std::string(100, '1'), 102, ext(0)},
};

class BrokenSequenceTest : public ::testing::TestWithParam<Cutoff> {};

// The flag is false here because the byte that does not fit already settles where the key ends.
// ESC [ 1 ESC [ A gives an unknown key of 3 bytes, which leaves ESC [ A to be decoded as Up.
TEST_P(BrokenSequenceTest, EndsKeyBeforeTheOffendingByte) {
  const Cutoff& c = GetParam();
  expectKey(decodeKey(c.bytes, false), c.length, c.key);
}

INSTANTIATE_TEST_SUITE_P(KeyDecoder, BrokenSequenceTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTest, EmptyInputAsksForMore) {
  EXPECT_FALSE(decodeKey("", true).complete);
}

TEST(KeyDecoderTest, DecodesATypedAheadRunKeyByKey) {
  std::string run = E + "[A" + "a" + E + "[24~" + "\r" + E + "x" + "N" + E + "OP";
  std::vector<Key> keys;
  std::string_view rest = run;
  // The loop ends only because each complete key has a length above zero, and the ASSERT leaves
  // the test if a key is incomplete.
  while (!rest.empty()) {
    DecodedKey d = decodeKey(rest, false);
    ASSERT_TRUE(d.complete);
    keys.push_back(d.key);
    rest.remove_prefix(d.length);
  }
  EXPECT_EQ(keys,
            (std::vector<Key>{ext(72), chr(97), ext(134), chr(13), ext(45), chr(78), ext(59)}));
}

// A sequence past kMaxSequenceLength is unknown and takes every byte that
// can go on with it, its final byte included; one whose end has not come
// yet says that the bytes still to come belong to it.
TEST(KeyDecoder, ARunawaySequenceTakesItsBytesToItsEnd) {
  struct Case {
    std::string bytes;
    std::size_t length;
    bool runsOn;
  } cases[] = {
      {"\x1b[" + std::string(5000, '1') + "~N", 5003, false},
      {"\x1b[" + std::string(5000, '1'), 5002, true},
      {"\x1b[" + std::string(40, '1') + " \x01", 43, false},
      {"\x1bO" + std::string(40, '1') + "Px", 43, false},
      {"\x1bO" + std::string(40, '1'), 42, true},
  };
  for (const auto& c : cases) {
    // The answer must not depend on the flag: past the length limit the decoder reports the key at
    // once, and runsOn tells whether its end is still to come.
    for (bool noMoreSoon : {false, true}) {
      const DecodedKey d = decodeKey(c.bytes, noMoreSoon);
      EXPECT_TRUE(d.complete);
      EXPECT_EQ(d.key, kUnknownKey);
      EXPECT_EQ(d.length, c.length) << c.bytes.size();
      EXPECT_EQ(d.runsOn, c.runsOn) << c.bytes.size();
    }
  }
  EXPECT_FALSE(decodeKey("\x1b[12~", false).runsOn);
  // These strings have no introducer, like the rest of a sequence that was cut. A final byte
  // counts towards the length, so 123;4~ is 6. The newline cannot belong to the sequence, so it
  // ends it without being counted, which gives 2. With 12 ! nothing has ended it yet, and 4 bytes
  // are taken.
  const RunawayEnd ends[] = {runawayEnd("123;4~N"), runawayEnd("12 !"), runawayEnd("12\nN"),
                             runawayEnd("")};
  EXPECT_EQ(ends[0].length, 6u);
  EXPECT_TRUE(ends[0].ended);
  EXPECT_EQ(ends[1].length, 4u);
  EXPECT_FALSE(ends[1].ended);
  EXPECT_EQ(ends[2].length, 2u);
  EXPECT_TRUE(ends[2].ended);
  EXPECT_FALSE(ends[3].ended);
}

}  // namespace
}  // namespace rl::host
