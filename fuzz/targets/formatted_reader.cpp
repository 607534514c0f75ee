// Formatted reads of arbitrary console lines. The first byte picks one of
// the layouts the program reads with (or, for one value, a layout given on
// the first line); the statement is repeated until the lines run out, so
// line-to-line behaviour is covered too.
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console_rig.h"
#include "targets.h"
#include "textio/walk.h"

namespace rl::fuzz {

namespace formatted {

using textio::FieldKind;
using textio::InItem;
using textio::kConsole;
using textio::Layout;

constexpr int kMaxStatements = 16;

// Iw input takes at most w characters: for w up to 4 that bounds the value.
void checkIntegerWidth(std::int16_t v, int w) {
  if (w < 1 || w > 4) return;
  int hi = 1;
  for (int k = 0; k < w; ++k) hi *= 10;
  int lo = -(hi / 10 - 1);
  if (v < lo || v > hi - 1) std::abort();
}

void checkReal(float v) {
  if (!std::isfinite(v)) std::abort();
}

// Items matching the data fields a parsed layout walks through; nullopt when
// the walk is too long to be worth reading (a runtime layout can ask for
// billions of skips).
struct MatchedItems {
  std::vector<std::int16_t> ints;
  std::vector<float> reals;
  std::vector<std::vector<char>> texts;
  std::vector<InItem> items;
  std::vector<int> intWidths;  // parallel to ints; 0 when unknown
};

std::optional<MatchedItems> matchItems(const Layout& layout, int extra) {
  constexpr int kMaxItems = 40;
  constexpr int kMaxSteps = 5000;
  std::vector<const textio::Field*> data;
  textio::LayoutWalk walk(layout);
  int steps = 0;
  for (const textio::Field* f = walk.next(); f; f = walk.next()) {
    if (++steps > kMaxSteps) return std::nullopt;
    if (!textio::isDataField(f->kind)) continue;
    if (static_cast<int>(data.size()) == kMaxItems) break;
    data.push_back(f);
  }
  MatchedItems m;
  // Extra items go on past the last field, through the reversion point, so
  // they meet fields of other widths (or kinds) than the one they copy.
  std::size_t matched = data.size();
  if (!data.empty()) {
    for (int k = 0; k < extra; ++k) data.push_back(data.front());
  }
  m.ints.reserve(data.size());
  m.reals.reserve(data.size());
  m.texts.reserve(data.size());
  for (std::size_t k = 0; k < data.size(); ++k) {
    const textio::Field* f = data[k];
    if (f->kind == FieldKind::Integer) {
      m.ints.push_back(0);
      m.intWidths.push_back(k < matched ? f->a : 0);
      m.items.emplace_back(m.ints.back());
    } else if (f->kind == FieldKind::Real) {
      m.reals.push_back(0);
      m.items.emplace_back(m.reals.back());
    } else {
      std::size_t len = f->a == 0 ? 8 : std::min<std::size_t>(f->a, 200);
      m.texts.emplace_back(len, '\0');
      m.items.emplace_back(std::span<char>(m.texts.back()));
    }
  }
  return m;
}

// The layout is the first line of the text; the console reads the rest.
void parsedLayout(std::string_view text, int extra) {
  std::size_t nl = text.find('\n');
  std::string layoutText(text.substr(0, nl));
  std::string_view lines = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  auto parsed = Layout::parse(layoutText);
  if (!parsed.layout) return;
  auto m = matchItems(*parsed.layout, extra);
  if (!m) return;
  ConsoleRig rig(lines);
  for (int s = 0; s < kMaxStatements; ++s) {
    if (!completes([&] { rig.io.readFormatted(kConsole, *parsed.layout, m->items); })) return;
    for (std::size_t k = 0; k < m->ints.size(); ++k) checkIntegerWidth(m->ints[k], m->intWidths[k]);
    for (float r : m->reals) checkReal(r);
  }
}

// The problem-file record: the order, then as many coefficients as it
// announces, in the same statement.
void problemRecords(textio::TextIO& io) {
  constexpr Layout kRecord = "I4,101(E12.4)";
  std::array<float, 101> c{};
  for (int s = 0; s < kMaxStatements; ++s) {
    std::int16_t order = 0;
    bool ok = completes([&] {
      auto rd = io.beginRead(kConsole, kRecord);
      rd.take({order});
      checkIntegerWidth(order, 4);
      std::size_t n = order < 0 ? 0 : std::min<std::size_t>(order + 1, c.size());
      rd.take({std::span<float>(c.data(), n)});
      rd.end();
    });
    if (!ok) return;
    for (float v : c) checkReal(v);
  }
}

template <class Read>
void repeat(Read&& read) {
  for (int s = 0; s < kMaxStatements; ++s)
    if (!completes(read)) return;
}

void run(std::uint8_t selector, std::string_view text) {
  if (selector % 10 == 9) {
    parsedLayout(text, selector / 10 % 4);
    return;
  }
  ConsoleRig rig(text);
  textio::TextIO& io = rig.io;
  switch (selector % 10) {
    case 0: {  // start-up menu answers
      std::int16_t v = 0;
      repeat([&] {
        io.readFormatted(kConsole, "BN,I2", {v});
        checkIntegerWidth(v, 2);
      });
      break;
    }
    case 1: {  // yes/no answers
      std::array<char, 1> a{};
      repeat([&] { io.readFormatted(kConsole, "A", {std::span<char>(a)}); });
      break;
    }
    case 2: {  // the problem-file name
      std::array<char, 60> name{};
      repeat([&] { io.readFormatted(kConsole, "A", {std::span<char>(name)}); });
      break;
    }
    case 3: {  // the listing-file name, wider than its field and narrower
      std::array<char, 20> name{};
      std::array<char, 12> shorter{};
      repeat([&] {
        io.readFormatted(kConsole, "A20", {std::span<char>(name)});
        io.readFormatted(kConsole, "A20", {std::span<char>(shorter)});
      });
      break;
    }
    case 4:
      problemRecords(io);
      break;
    case 5: {
      float v = 0;
      repeat([&] {
        io.readFormatted(kConsole, "E11.4", {v});
        checkReal(v);
      });
      break;
    }
    case 6: {
      std::array<char, 1> a{};
      repeat([&] { io.readFormatted(kConsole, "BN,A", {std::span<char>(a)}); });
      break;
    }
    case 7: {
      std::int16_t i = 0;
      float f = 0;
      std::array<char, 3> c{};
      std::array<std::int16_t, 2> pair{};
      std::array<char, 5> tail{};
      repeat([&] {
        io.readFormatted(
            kConsole, R"(BN,I2,1X,E12.4,A3,2(I4),/,A)",
            {i, f, std::span<char>(c), std::span<std::int16_t>(pair), std::span<char>(tail)});
        checkIntegerWidth(i, 2);
        checkReal(f);
      });
      break;
    }
    default: {  // more items than the layout has fields: reversion
      std::array<float, 7> v{};
      repeat([&] {
        io.readFormatted(kConsole, "E14.7,2(E11.4)", {std::span<float>(v)});
        for (float x : v) checkReal(x);
      });
      break;
    }
  }
}

}  // namespace formatted

int fuzzFormattedReader(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  formatted::run(data[0], text);
  return 0;
}

}  // namespace rl::fuzz
