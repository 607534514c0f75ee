/*
 * Copies text in one left-to-right pass, testing at each position for an ASCII control, plain
 * ASCII, then a UTF-8 sequence, and escaping bytes that fit none or form a C1 control.
 */
#include "textio/visible_text.h"

namespace rl::textio {
namespace {

// Three digits every time, so a digit that follows in the text stays apart from the escape: 0x1B
// gives \033.
void appendOctal(std::string& out, unsigned char byte) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of a non-ASCII character
// starting at `at` (no overlong form, no surrogate, nothing past U+10FFFF),
// or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they yield 0.
  std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (n == 0 || at + n > text.size()) return 0;
  for (std::size_t i = 1; i < n; ++i)
    if (!isContinuation(byte(i))) return 0;
  const unsigned char second = byte(1);
  // E0 80 to 9F and F0 80 to 8F would be overlong, ED A0 to BF surrogates.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return n;
}

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      appendOctal(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t n = sequenceLength(text, i);
    // U+0080 to U+009F: C2 followed by 80 to 9F.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    // A malformed sequence consumes one byte only, so the next is judged afresh: C3 41 becomes
    // \303 followed by A.
    if (n == 0 || c1) {
      for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k)
        appendOctal(out, static_cast<unsigned char>(text[i + k]));
      i += n == 0 ? 1 : n;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace rl::textio
