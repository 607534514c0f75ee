// Turns the bytes a terminal sends for one key press into the (kind, code)
// pair of the key wait: kind 1 with the character for an ordinary key, kind 0
// with the PC scan code for a function, cursor or editing key.
//
// Understood forms (modifier parameters such as the 5 of ESC [ 1 ; 5 A are
// accepted and ignored, so Ctrl-Up reports Up):
//   CSI  ESC [ A B C D H F          arrows, Home, End
//        ESC [ P Q R S              F1-F4 (xterm with modifiers: ESC [ 1 ; 2 P)
//        ESC [ n ~  (also ^ $ @)    1/7 Home, 2 Ins, 3 Del, 4/8 End, 5 PgUp,
//                                   6 PgDn, 11-15 F1-F5, 17-21 F6-F10,
//                                   23 F11, 24 F12
//        ESC [ [ A..E               F1-F5 of the Linux console
//   SS3  ESC O A B C D H F P Q R S  (optionally with digits before the letter)
//
//   Alt  ESC c, c a printable character other than [ and O: Alt with the
//        key that types c, as one extended key with its PC scan code
//        (Alt-Q..P 16..25, Alt-A..L 30..38, Alt-Z..M 44..50, Alt-1..0
//        120..129; Alt-X and Alt-Shift-X alike). ESC [ and ESC O are Alt-[
//        and Alt-Shift-O only when nothing that can continue them follows.
//
// Decisions for the bytes that are not one of those keys:
// - ESC followed by anything else (a control byte, ESC, DEL, a byte above
//   127) is the Escape key alone; the next byte is the next key.
// - A CSI or SS3 sequence that is complete but not listed above, or that
//   stops after its first parameter or intermediate byte and before its
//   final byte when no more bytes come, or that holds a byte no such
//   sequence can hold, is consumed whole (up to, not including, the
//   offending byte) and gives kind 0, code 0.
// - CR and LF are each Enter (kind 1, code 13).
// - A UTF-8 multi-byte character is consumed whole and reported by its first
//   byte (kind 1, 194..244), so it never collides with an ASCII key.
//   Any other byte, including stray continuation bytes, is its own key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "seams/keyboard.h"

namespace rl::host {

using seams::kEnterKey;
using seams::kEscapeKey;
using seams::Key;
using seams::kUnknownKey;
namespace scan = seams::scan;

// An escape sequence longer than this is reported as unknown once it is
// this long, so a runaway sequence cannot make the wait collect bytes for
// ever; it is still dropped whole, its bytes past this length taken as they
// come (see runsOn), so none of them is left to be read as an answer.
inline constexpr std::size_t kMaxSequenceLength = 32;

struct DecodedKey {
  // false: the bytes so far begin a longer sequence; wait for more bytes.
  bool complete = false;
  // Bytes at the front of the input that make up the key (when complete).
  std::size_t length = 0;
  Key key;
  // The key is a sequence cut off at kMaxSequenceLength whose end has not
  // come yet: the bytes that arrive next belong to it as far as runawayEnd
  // says.
  bool runsOn = false;
};

// How much of `bytes` still belongs to a runaway sequence: parameter and
// intermediate bytes, then the final byte that ends it. `ended` when the
// end is among these bytes (a final byte, counted, or a byte no sequence
// holds, not counted).
struct RunawayEnd {
  std::size_t length = 0;
  bool ended = false;
};
RunawayEnd runawayEnd(std::string_view bytes);

// Decodes the key at the front of `pending`, which must not be empty. When
// `noMoreSoon` is set (no further byte arrived in time, or input ended), a
// sequence still unfinished is resolved now instead of asking for more:
// a lone ESC is the Escape key, a lone ESC [ or ESC O the Alt key, a CSI or
// SS3 cut off later unknown.
DecodedKey decodeKey(std::string_view pending, bool noMoreSoon);

}  // namespace rl::host
