// List-directed reads of arbitrary console lines. The first byte picks a
// mix of items, the second the length of the array section or character
// field in it; the statement is repeated until the lines run out.
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "console_rig.h"
#include "targets.h"

namespace rl::fuzz {

namespace listed {

using textio::InItem;
using textio::kConsole;

constexpr int kMaxStatements = 16;

void checkReals(std::span<const float> v) {
  for (float x : v)
    if (!std::isfinite(x)) std::abort();
}

// Every real a read completes is finite: a value beyond the range fails.
void run(std::uint8_t mix, std::size_t length, std::string_view text) {
  ConsoleRig rig(text);
  std::int16_t i = 0, j = 0;
  float f = 0, g = 0, h = 0;
  std::vector<float> reals(length, 0.0f);
  std::vector<std::int16_t> ints(length, 0);
  std::vector<char> chars(length == 0 ? 1 : length, '\0');
  std::array<char, 1> answer{};
  std::array<float, 2> pair{};
  std::vector<InItem> items;
  switch (mix % 8) {
    case 0:  // a count or a form answer
      items = {i};
      break;
    case 1:  // initial gain, increment, multiplier
      items = {f, g, h};
      break;
    case 2:  // an order and its coefficients
      items = {i, std::span<float>(reals)};
      break;
    case 3:  // a character field alone
      items = {std::span<char>(chars)};
      break;
    case 4:  // everything at once
      items = {i, f, std::span<char>(chars), std::span<std::int16_t>(ints), j};
      break;
    case 5:  // a complex pair as two reals, then a count
      items = {std::span<float>(pair), i};
      break;
    case 6:  // mixed kinds back to back
      items = {std::span<char>(answer), f, std::span<std::int16_t>(ints), std::span<char>(chars)};
      break;
    default:  // empty sections between values
      items = {std::span<float>(reals.data(), 0), f, std::span<std::int16_t>(ints.data(), 0), i};
      break;
  }
  for (int s = 0; s < kMaxStatements; ++s) {
    if (!completes([&] { rig.io.readListDirected(kConsole, items); })) return;
    checkReals(reals);
    checkReals(pair);
    checkReals(std::array{f, g, h});
  }
}

}  // namespace listed

int fuzzListDirected(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  listed::run(data[0], data[1] % 102, text);
  return 0;
}

}  // namespace rl::fuzz
