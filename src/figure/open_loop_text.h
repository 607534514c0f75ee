// The open loop as a line of text for a caption: each polynomial in
// descending powers of s, e.g. "G(s)H(s) = (-s + 2) / (s^2 + 3 s)". A
// coefficient of 1 is left out before a power of s, a zero term is left out,
// and each number is written with up to six significant digits.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rl::figure {

// num and den hold their coefficients highest power first.
std::string openLoopText(std::span<const float> num, std::span<const float> den);

// Any transfer function the same way, except that a denominator of 1 is
// left out: "H(s) = 1", "G(s) = 10 / (s^2 + s)".
std::string transferText(std::string_view name, std::span<const float> num,
                         std::span<const float> den);

}  // namespace rl::figure
