#include "terminal/key_decoder.h"

#include <optional>
#include <string_view>

namespace rl::host {
namespace {

constexpr unsigned char kEsc = 0x1b;

DecodedKey done(std::size_t length, Key key) {
  return {true, length, key};
}
DecodedKey needMore() {
  return {false, 0, {}};
}
Key extended(std::int16_t code) {
  return {0, code};
}

bool isParameterByte(unsigned char b) {
  return b >= 0x30 && b <= 0x3f;
}
bool isIntermediateByte(unsigned char b) {
  return b >= 0x20 && b <= 0x2f;
}
bool isFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7e;
}
bool isDigit(unsigned char b) {
  return b >= '0' && b <= '9';
}

// The PC scan code of Alt with the key that types `c` on a US keyboard,
// shifted or not (Alt-Shift-X is Alt-X): the letter rows 16..25, 30..38 and
// 44..50, the digits 120..129, and the enhanced keyboard's codes for the
// other keys that type a printable character.
std::int16_t altScanCode(unsigned char c) {
  constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  if (auto at = kShifted.find(static_cast<char>(c)); at != std::string_view::npos)
    c = static_cast<unsigned char>(kUnshifted[at]);
  struct Row {
    std::string_view keys;
    std::int16_t first;
  };
  constexpr Row kRows[] = {{"qwertyuiop[]", 16},
                           {"asdfghjkl;'`", 30},
                           {"\\zxcvbnm,./", 43},
                           {"1234567890-=", 120},
                           {" ", 57}};
  for (const Row& row : kRows)
    if (auto at = row.keys.find(static_cast<char>(c)); at != std::string_view::npos)
      return static_cast<std::int16_t>(row.first + static_cast<std::int16_t>(at));
  return 0;
}

bool isPrintable(unsigned char b) {
  return b >= 0x20 && b <= 0x7e;
}

Key altKey(unsigned char c) {
  return extended(altScanCode(c));
}

// Final letters shared by the CSI and SS3 forms.
std::optional<std::int16_t> letterKey(unsigned char f) {
  switch (f) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'P':
      return scan::kF1;
    case 'Q':
      return scan::kF1 + 1;
    case 'R':
      return scan::kF1 + 2;
    case 'S':
      return scan::kF1 + 3;
    default:
      return std::nullopt;
  }
}

// The number n of ESC [ n ~.
std::optional<std::int16_t> numberedKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return scan::kHome;
    case 2:
      return scan::kIns;
    case 3:
      return scan::kDel;
    case 4:
    case 8:
      return scan::kEnd;
    case 5:
      return scan::kPgUp;
    case 6:
      return scan::kPgDn;
    case 23:
      return scan::kF11;
    case 24:
      return scan::kF12;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return static_cast<std::int16_t>(scan::kF1 + (n - 11));
  if (n >= 17 && n <= 21) return static_cast<std::int16_t>(scan::kF1 + 5 + (n - 17));
  return std::nullopt;
}

// The first number of a parameter string of digits and semicolons; nullopt
// when the string holds anything else (private forms such as ESC [ ? or the
// mouse's ESC [ <) or the number is absent or absurdly large.
std::optional<int> firstParameter(std::string_view params) {
  int n = 0;
  bool any = false;
  for (std::size_t i = 0; i < params.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(params[i]);
    if (b == ';') {
      for (std::size_t j = i + 1; j < params.size(); ++j)
        if (!isDigit(static_cast<unsigned char>(params[j])) && params[j] != ';')
          return std::nullopt;
      break;
    }
    if (!isDigit(b) || n > 999) return std::nullopt;
    n = n * 10 + (b - '0');
    any = true;
  }
  if (!any) return std::nullopt;
  return n;
}

bool onlyDigitsAndSemicolons(std::string_view params) {
  for (char c : params)
    if (!isDigit(static_cast<unsigned char>(c)) && c != ';') return false;
  return true;
}

Key csiKey(std::string_view params, bool intermediates, unsigned char final) {
  if (intermediates || !onlyDigitsAndSemicolons(params)) return kUnknownKey;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    auto n = firstParameter(params);
    if (!n) return kUnknownKey;
    auto code = numberedKey(*n);
    return code ? extended(*code) : kUnknownKey;
  }
  auto code = letterKey(final);
  return code ? extended(*code) : kUnknownKey;
}

// ESC [ [ A .. ESC [ [ E.
DecodedKey decodeLinuxConsoleF(std::string_view s, bool noMoreSoon) {
  if (s.size() < 4) return noMoreSoon ? done(s.size(), kUnknownKey) : needMore();
  unsigned char b = static_cast<unsigned char>(s[3]);
  if (b >= 'A' && b <= 'E')
    return done(4, extended(static_cast<std::int16_t>(scan::kF1 + (b - 'A'))));
  if (isFinalByte(b)) return done(4, kUnknownKey);
  return done(3, kUnknownKey);
}

// A sequence that runs past kMaxSequenceLength: unknown, and dropped up to
// its end, as far as the bytes at hand reach.
DecodedKey runaway(std::string_view s) {
  const RunawayEnd end = runawayEnd(s.substr(kMaxSequenceLength));
  DecodedKey d = done(kMaxSequenceLength + end.length, kUnknownKey);
  d.runsOn = !end.ended;
  return d;
}

DecodedKey decodeCsi(std::string_view s, bool noMoreSoon) {
  if (s.size() >= 3 && s[2] == '[') return decodeLinuxConsoleF(s, noMoreSoon);
  std::size_t i = 2;
  while (i < s.size() && isParameterByte(static_cast<unsigned char>(s[i]))) ++i;
  std::size_t paramsEnd = i;
  // rxvt ends its shifted editing keys with '$', otherwise an intermediate.
  if (i < s.size() && s[i] == '$' && i > 2)
    return done(i + 1, csiKey(s.substr(2, i - 2), false, '$'));
  while (i < s.size() && isIntermediateByte(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= kMaxSequenceLength) return runaway(s);
  // Nothing that can go on after ESC [ : the bytes are Alt-[.
  const Key cut = i == 2 ? altKey('[') : kUnknownKey;
  if (i == s.size()) return noMoreSoon ? done(i, cut) : needMore();
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (!isFinalByte(b)) return done(i, cut);
  return done(i + 1, csiKey(s.substr(2, paramsEnd - 2), i != paramsEnd, b));
}

DecodedKey decodeSs3(std::string_view s, bool noMoreSoon) {
  std::size_t i = 2;
  while (i < s.size() && isDigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i >= kMaxSequenceLength) return runaway(s);
  // Nothing that can go on after ESC O : the bytes are Alt-Shift-O.
  const Key cut = i == 2 ? altKey('O') : kUnknownKey;
  if (i == s.size()) return noMoreSoon ? done(i, cut) : needMore();
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (!isFinalByte(b)) return done(i, cut);
  auto code = letterKey(b);
  return done(i + 1, code ? extended(*code) : kUnknownKey);
}

DecodedKey decodeEscape(std::string_view s, bool noMoreSoon) {
  if (s.size() == 1) return noMoreSoon ? done(1, kEscapeKey) : needMore();
  if (s[1] == '[') return decodeCsi(s, noMoreSoon);
  if (s[1] == 'O') return decodeSs3(s, noMoreSoon);
  const auto next = static_cast<unsigned char>(s[1]);
  if (isPrintable(next)) return done(2, altKey(next));
  return done(1, kEscapeKey);
}

// Length a UTF-8 lead byte announces; 1 for anything that is not a lead byte.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 1;
}

DecodedKey decodeUtf8(std::string_view s, std::size_t expected, bool noMoreSoon) {
  Key key{1, static_cast<std::int16_t>(static_cast<unsigned char>(s[0]))};
  std::size_t i = 1;
  while (i < expected && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) ++i;
  if (i == expected || i < s.size() || noMoreSoon) return done(i, key);
  return needMore();
}

}  // namespace

RunawayEnd runawayEnd(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (isFinalByte(b)) return {i + 1, true};
    if (!isParameterByte(b) && !isIntermediateByte(b)) return {i, true};
    ++i;
  }
  return {i, false};
}

DecodedKey decodeKey(std::string_view pending, bool noMoreSoon) {
  if (pending.empty()) return needMore();
  unsigned char b = static_cast<unsigned char>(pending[0]);
  if (b == kEsc) return decodeEscape(pending, noMoreSoon);
  if (b == '\r' || b == '\n') return done(1, kEnterKey);
  std::size_t expected = utf8Length(b);
  if (expected > 1) return decodeUtf8(pending, expected, noMoreSoon);
  return done(1, Key{1, static_cast<std::int16_t>(b)});
}

}  // namespace rl::host
